// The macro machinery of one run: the interpreter and the recorder, and the
// program services they reach through the macro host interface (worksheet
// cells, the line editor and prompts, windows and menus, help, the printer
// device and the macro editor entry). The key source calls on it for the
// lines of a running macro, for recording and for the macro keys.
#pragma once

#include <memory>
#include <string>

#include "frame/key_source.h"
#include "macro/interpreter.h"
#include "macro/macro_host.h"
#include "macro/recorder.h"

namespace frame {

struct Program;

// An answer to a prompt that starts with "[": the expression up to the next
// "]" is evaluated and its text replaces the answer. False when it does not
// compile. Any other answer stays as it is.
bool ExpandBracketedAnswer(Program& program, std::string& answer);

class MacroRuntime : public macro::MacroHost, public MacroKeys {
 public:
  explicit MacroRuntime(Program& program);

  macro::MacroInterpreter& Interpreter() { return interpreter_; }
  macro::MacroRecorder& Recorder() { return recorder_; }

  // Starts the macro file as the next level (the macro extension forced
  // onto the name); false when nothing was started.
  bool StartMacro(std::string_view name) { return interpreter_.StartMacro(name); }

  // ---- MacroKeys ----
  bool Running() override { return interpreter_.Running(); }
  bool WantsLines() override { return interpreter_.Running() && !interpreter_.Interpreting(); }
  void RunLines() override;
  bool Recording() override { return recorder_.Recording(); }
  void BeforeRecordedKey() override;
  void Recorded(platform::KeyPair key) override { recorder_.Record(key); }
  void KeyboardKey(platform::KeyPair key, bool macro_keys) override;
  bool InputClosed() override { return end_with_macros_ && !interpreter_.Running(); }
  // The input ends when the macros have ended (a macro run from the
  // command line).
  void EndInputWithMacros() { end_with_macros_ = true; }

  // ---- MacroHost ----
  bool ReadMacroFile(const std::string& name, std::string& text) override;
  bool MacroFileExists(const std::string& name) override;
  void PlayKeys(const std::vector<platform::KeyPair>& keys) override;
  bool TakeWaitingKey(platform::KeyPair& key) override;
  bool ReadKey(platform::KeyPair& key) override;
  bool ReadMenuKey(std::uint8_t& code) override;
  bool ReadKeyWithoutMacros(platform::KeyPair& key) override;
  ui::ScreenLayer& Layer() override;
  ui::WindowStack& Windows() override;
  ui::MenuLibrary& Menus() override;
  macro::MacroColours Colours() override;
  void SetMenuMouse() override;
  void Present() override;
  void RedrawScreen() override;
  void SetScreenUpdate(bool on) override;
  void SetCursor(int column, int row) override;
  void Note(std::string_view text) override;
  bool ReadCell(std::string_view text, macro::MacroCell& cell) override;
  bool CellNumber(const macro::MacroCell& cell, double& value) override;
  void SetCellNumber(const macro::MacroCell& cell, double value) override;
  void StoreCellText(const macro::MacroCell& cell, std::string_view text) override;
  void StoreCellEntry(const macro::MacroCell& cell, std::string_view text) override;
  std::string CellContentsText(const macro::MacroCell& cell, bool& formula) override;
  void MovePointer(int columns, int rows, int pages) override;
  std::optional<macro::Argument> Evaluate(std::string_view expression) override;
  bool Condition(std::string_view formula, bool& compiled) override;
  macro::LineOutput EditLine(const macro::LineInput& input) override;
  int Choose(std::string_view question, const std::array<std::string_view, 4>& choices, int cancel_value) override;
  bool AskString(std::string_view prompt, std::string_view default_text, int max_length,
                 std::string& answer) override;
  void ShowError(int number) override;
  void ShowFileError() override;
  void ShowHelp() override;
  void SetHelpTopic(std::uint16_t topic) override;
  void UseHelpFile(const std::string& macro_file) override;
  bool Print(std::string_view text, bool end_line) override;
  void OpenEditor(const std::string& file, int line) override;

 private:
  // Compiles and evaluates "=" + `expression` as a formula of the cell at
  // A1 of page 1; false when it does not compile. `record` receives the
  // evaluated record.
  bool EvaluateFormula(std::string_view expression, std::vector<std::uint8_t>& record);

  Program& program_;
  macro::MacroInterpreter interpreter_;
  macro::MacroRecorder recorder_;
  bool end_with_macros_ = false;
};

}  // namespace frame
