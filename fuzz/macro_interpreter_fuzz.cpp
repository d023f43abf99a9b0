// Macro files run by the interpreter against a host of this target's own
// (cells in a map, keys from the front of the input, the real screen layer,
// windows and menus): any file runs to an end, a break or an error without
// touching memory it does not own; its fields keep at least one column on
// the screen; and when the macros have ended no macro window is left open.
//
// Input: one byte for the screen's length, the key text up to the first
// line feed, then the macro file.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/input_reader.h"
#include "fuzz/targets.h"
#include "macro/interpreter.h"
#include "macro/key_names.h"
#include "platform/screen_grid.h"
#include "ui/menu.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace fuzz {
namespace {

// Lines a macro may run before the host types Ctrl+Break, as a user would
// at a macro that loops.
constexpr int kLineBudget = 4000;
constexpr int kScreenLengths[] = {25, 43, 50};

class FuzzHost : public macro::MacroHost {
 public:
  FuzzHost(int lines, std::vector<platform::KeyPair> keys, std::string file)
      : grid_(lines), layer_(grid_), windows_(layer_), menus_(layer_), keys_(std::move(keys)), file_(std::move(file)) {}

  std::size_t OpenWindows() const { return windows_.OpenCount(); }

  bool ReadMacroFile(const std::string& name, std::string& text) override {
    if (name != "FUZZ.TBM") return false;
    text = file_;
    return true;
  }
  bool MacroFileExists(const std::string& name) override { return name == "FUZZ.TBM"; }
  void PlayKeys(const std::vector<platform::KeyPair>&) override {}
  bool TakeWaitingKey(platform::KeyPair& key) override {
    if (++checks_ < kLineBudget) return false;
    key = macro::kKeyCtrlBreak;
    return true;
  }
  bool ReadKey(platform::KeyPair& key) override {
    if (next_key_ >= keys_.size()) return false;
    key = keys_[next_key_++];
    return true;
  }
  bool ReadMenuKey(std::uint8_t& code) override {
    platform::KeyPair key;
    if (!ReadKey(key)) return false;
    code = macro::FoldKey(key);
    return true;
  }
  bool ReadKeyWithoutMacros(platform::KeyPair& key) override { return ReadKey(key); }
  ui::ScreenLayer& Layer() override { return layer_; }
  ui::WindowStack& Windows() override { return windows_; }
  ui::MenuLibrary& Menus() override { return menus_; }
  macro::MacroColours Colours() override { return {}; }
  void SetMenuMouse() override {}
  void Present() override {}
  void RedrawScreen() override {}
  void SetScreenUpdate(bool) override {}
  void SetCursor(int column, int row) override {
    Require(column >= 1 && column <= grid_.Columns() + 1 && row >= 1 && row <= grid_.Lines(),
            "the cursor put off the screen");
  }
  void Note(std::string_view) override {}

  // Cells are a letter and a digit: A1 is (0, 0, 0).
  bool ReadCell(std::string_view text, macro::MacroCell& cell) override {
    if (text.size() != 2 || text[0] < 'A' || text[0] > 'Z' || text[1] < '1' || text[1] > '9') return false;
    cell = macro::MacroCell{text[0] - 'A', text[1] - '1', 0};
    return true;
  }
  bool CellNumber(const macro::MacroCell& cell, double& value) override {
    const auto found = numbers_.find(Key(cell));
    if (found == numbers_.end()) return false;
    value = found->second;
    return true;
  }
  void SetCellNumber(const macro::MacroCell& cell, double value) override { numbers_[Key(cell)] = value; }
  void StoreCellText(const macro::MacroCell& cell, std::string_view text) override {
    double value = 0;
    if (macro::ReadNumber(text, value)) {
      numbers_[Key(cell)] = value;
    } else {
      numbers_.erase(Key(cell));
    }
  }
  void StoreCellEntry(const macro::MacroCell& cell, std::string_view text) override { StoreCellText(cell, text); }
  std::string CellContentsText(const macro::MacroCell& cell, bool& formula) override {
    formula = false;
    const auto found = numbers_.find(Key(cell));
    return found == numbers_.end() ? std::string("'text") : std::to_string(found->second);
  }
  void MovePointer(int, int, int) override {}
  // Numbers and quoted texts are values; anything else does not compile.
  std::optional<macro::Argument> Evaluate(std::string_view expression) override {
    macro::Argument value;
    if (macro::ReadNumber(expression, value.number)) {
      value.kind = macro::Argument::Kind::kNumber;
      value.text = std::string(expression);
      return value;
    }
    if (expression.size() >= 2 && expression.front() == '"' && expression.back() == '"') {
      value.kind = macro::Argument::Kind::kText;
      value.text = std::string(expression.substr(1, expression.size() - 2));
      return value;
    }
    return std::nullopt;
  }
  bool Condition(std::string_view formula, bool& compiled) override {
    double value = 0;
    compiled = macro::ReadNumber(formula, value);
    return compiled && value != 0;
  }
  macro::LineOutput EditLine(const macro::LineInput& input) override {
    Require(input.field_width >= 1, "a field without a column");
    Require(input.column >= 1 && input.row >= 1 && input.row <= grid_.Lines(), "a field off the screen");
    Require(input.column + static_cast<int>(input.prompt.size()) + input.field_width <= grid_.Columns() + 1,
            "a field past the screen's edge");
    Require(input.field_width <= input.max_length || input.field_width == 1, "a field wider than its text");
    macro::LineOutput output;
    platform::KeyPair key;
    while (ReadKey(key) && !(key == macro::kKeyEnter)) {
      if (key == macro::kKeyEsc) {
        output.cancelled = true;
        break;
      }
      if (!key.extended && output.text.size() < static_cast<std::size_t>(input.max_length)) {
        output.text.push_back(static_cast<char>(key.code));
      }
    }
    return output;
  }
  int Choose(std::string_view, const std::array<std::string_view, 4>&, int cancel_value) override {
    platform::KeyPair key;
    if (!ReadKey(key)) return cancel_value;
    return 1 + key.code % 2;
  }
  bool AskString(std::string_view, std::string_view, int max_length, std::string& answer) override {
    answer = "A1";
    Require(max_length > 0, "a prompt without room");
    platform::KeyPair key;
    return !ReadKey(key) || key == macro::kKeyEsc;
  }
  void ShowError(int) override {}
  void ShowFileError() override {}
  void ShowHelp() override {}
  void SetHelpTopic(std::uint16_t) override {}
  void UseHelpFile(const std::string&) override {}
  bool Print(std::string_view, bool) override { return true; }
  void OpenEditor(const std::string&, int line) override { Require(line >= 0, "the editor opened before a line"); }

 private:
  static std::tuple<int, int, int> Key(const macro::MacroCell& cell) { return {cell.axis1, cell.axis2, cell.axis3}; }

  platform::ScreenGrid grid_;
  ui::ScreenLayer layer_;
  ui::WindowStack windows_;
  ui::MenuLibrary menus_;
  std::vector<platform::KeyPair> keys_;
  std::size_t next_key_ = 0;
  std::string file_;
  int checks_ = 0;
  std::map<std::tuple<int, int, int>, double> numbers_;
};

}  // namespace

void MacroInterpreter(Input input) {
  InputReader reader(input);
  const int lines = kScreenLengths[reader.Below(3)];
  const std::string keys = reader.Text(256, '\n');
  const Input rest = reader.Rest();
  FuzzHost host(lines, macro::TextToKeys(keys), std::string(reinterpret_cast<const char*>(rest.data()), rest.size()));
  macro::MacroInterpreter interpreter(host);
  if (!interpreter.StartMacro("FUZZ")) return;
  // Each turn runs lines until they queue keys (played at once here) or
  // the macros end; the line budget ends every macro within it.
  for (int turn = 0; turn <= kLineBudget && interpreter.Running(); ++turn) interpreter.InterpretMacro();
  Require(!interpreter.Running(), "a macro ran on past its break");
  Require(host.OpenWindows() == 0, "a macro window left open after the macros ended");
}

}  // namespace fuzz
