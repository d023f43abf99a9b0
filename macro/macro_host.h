// What the macro interpreter needs from the program around it. The macro
// subsystem declares this interface and the program frame implements it, so
// that the interpreter reaches the worksheet, the line editor, the prompts,
// the help viewer, the printer and the macro editor without knowing them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macro/arguments.h"
#include "platform/console.h"
#include "ui/menu.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace macro {

// A cell named by a macro, as the worksheet reads it.
struct MacroCell {
  int axis1 = 0;
  int axis2 = 0;
  int axis3 = 0;
};

// The attributes the interpreter draws with: the eleven of its commands and
// the one of the debugger's step line.
struct MacroColours {
  ui::MenuColours menu{};  // MENU, in the menu-colour order
  std::uint8_t prompt = 0x0F;
  std::uint8_t output = 0x70;
  std::uint8_t frame = 0x70;
  std::uint8_t title = 0x70;
  std::uint8_t text = 0x70;
  std::uint8_t step = 0x70;  // the debugger's step line
};

// One field typed on the line editor.
struct LineInput {
  int column = 1;
  int row = 1;
  std::string_view prompt;
  std::string_view text;  // the starting text
  int max_length = 1;
  int field_width = 1;
  std::uint8_t prompt_colour = 0x07;
  std::uint8_t text_colour = 0x07;
};

struct LineOutput {
  std::string text;
  bool cancelled = false;
  bool broken = false;  // ended by a pending macro break
  bool input_ended = false;  // the input ended for good: nothing was typed to end it
};

class MacroHost {
 public:
  virtual ~MacroHost() = default;

  // ---- files ----
  // The whole text of a macro file; false when it cannot be read.
  virtual bool ReadMacroFile(const std::string& name, std::string& text) = 0;

  // True when a macro file of that name (extension included) exists.
  virtual bool MacroFileExists(const std::string& name) = 0;

  // ---- keys ----
  // Replaces the key queue with `keys` and switches playback on.
  virtual void PlayKeys(const std::vector<platform::KeyPair>& keys) = 0;
  // A key typed at the keyboard while lines run, taken; false when none
  // waits. Keys given to a headless run are not seen here.
  virtual bool TakeWaitingKey(platform::KeyPair& key) = 0;
  // The next key for a command (the interpreter is active, so it comes from
  // the keyboard); false when the input has ended for good.
  virtual bool ReadKey(platform::KeyPair& key) = 0;
  // The same for a menu, folded into a key code.
  virtual bool ReadMenuKey(std::uint8_t& code) = 0;
  // A key through the key source with the macro keys disabled (F1 shows
  // help and comes back too).
  virtual bool ReadKeyWithoutMacros(platform::KeyPair& key) = 0;

  // ---- screen ----
  virtual ui::ScreenLayer& Layer() = 0;
  virtual ui::WindowStack& Windows() = 0;
  virtual ui::MenuLibrary& Menus() = 0;
  virtual MacroColours Colours() = 0;
  // The mouse table of a macro menu.
  virtual void SetMenuMouse() = 0;
  virtual void Present() = 0;
  // The whole screen drawn again from the worksheet.
  virtual void RedrawScreen() = 0;
  // The worksheet display follows the screen update switch.
  virtual void SetScreenUpdate(bool on) = 0;
  virtual void SetCursor(int column, int row) = 0;
  // A one-turn note on the status line.
  virtual void Note(std::string_view text) = 0;

  // ---- worksheet ----
  virtual bool ReadCell(std::string_view text, MacroCell& cell) = 0;
  // True with `value` set when the cell holds a number (or a formula whose
  // value is a number).
  virtual bool CellNumber(const MacroCell& cell, double& value) = 0;
  // Changes the cell's number as an entry does: modified, recalculated.
  virtual void SetCellNumber(const MacroCell& cell, double value) = 0;
  // Stores a text as the store-text operation does (a text starting with
  // "=" becomes a label), then recalculates for the cell.
  virtual void StoreCellText(const MacroCell& cell, std::string_view text) = 0;
  // Stores a text as cell entry does (a formula is compiled; one that does
  // not compile opens the entry editor at the fault); recalculates.
  virtual void StoreCellEntry(const MacroCell& cell, std::string_view text) = 0;
  // The text that editing the cell starts from; `formula` tells whether the
  // cell holds a formula.
  virtual std::string CellContentsText(const MacroCell& cell, bool& formula) = 0;
  // Moves the cell pointer; the move stops at the worksheet's edges.
  virtual void MovePointer(int columns, int rows, int pages) = 0;
  // An expression argument ("=" put in front), its value formatted for
  // display; nullopt when it does not compile.
  virtual std::optional<Argument> Evaluate(std::string_view expression) = 0;
  // A condition: the truth of the formula's value; `compiled` false when it
  // does not compile.
  virtual bool Condition(std::string_view formula, bool& compiled) = 0;

  // ---- prompts ----
  virtual LineOutput EditLine(const LineInput& input) = 0;
  // The choice box: 1 to 4, or `cancel_value` on Esc.
  virtual int Choose(std::string_view question, const std::array<std::string_view, 4>& choices,
                     int cancel_value) = 0;
  // The string prompt; true when cancelled.
  virtual bool AskString(std::string_view prompt, std::string_view default_text, int max_length,
                         std::string& answer) = 0;

  // ---- messages, help, printer, editor ----
  virtual void ShowError(int number) = 0;
  // Reports the result of the last file operation when it failed.
  virtual void ShowFileError() = 0;
  virtual void ShowHelp() = 0;
  virtual void SetHelpTopic(std::uint16_t topic) = 0;
  // The help file in use: the macro's own (its name with the help
  // extension, when that file exists) or, with an empty name, the main one.
  virtual void UseHelpFile(const std::string& macro_file) = 0;
  // Writes to the printer device; false when it cannot be written.
  virtual bool Print(std::string_view text, bool end_line) = 0;
  virtual void OpenEditor(const std::string& file, int line) = 0;
};

}  // namespace macro
