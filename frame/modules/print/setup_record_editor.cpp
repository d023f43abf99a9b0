/*
 * Edits a private copy of the print-setup record in a box of setup, port and translation lines.
 * Run reads keys and moves between the lines, and Act passes the current line's text to the edit
 * hook and puts the result into the copy. Only when the user leaves with Esc is the copy compared
 * with the program's record, and a difference is taken over and written to disk. The translation
 * table is edited as text: TranslationText lists the entries that differ from the identity, and
 * SetTranslation rebuilds the whole table from such a list.
 */
#include "frame/modules/print/setup_record_editor.h"

#include <sstream>

#include "frame/modules/file_dialog_box.h"
#include "frame/modules/print/field_keys.h"
#include "frame/modules/print/print_setup_extras.h"
#include "frame/modules/print/print_words.h"
#include "platform/file_services.h"
#include "ui/menu_keys.h"

namespace print {
namespace {

constexpr int kBoxLeft = 1, kBoxTop = 2, kBoxRight = 80;
// The setup lines come first, then two port lines and the translation line; Draw, Act and the
// space bar tell them apart by these limits.
constexpr int kLineCount = modules::kSetupNameCount + 3;
constexpr int kBoxBottom = kBoxTop + kLineCount + 1;
constexpr int kLetterColumn = kBoxLeft + 2;
constexpr int kNameColumn = kLetterColumn + 3;
constexpr int kStringColumn = kNameColumn + static_cast<int>(modules::kSetupNameMax) + 2;
constexpr int kTextWidth = kBoxRight - kStringColumn - 1;
constexpr int kTranslationMax = 240;
constexpr int kLptLine = modules::kSetupNameCount;        // LPT1, then LPT2
constexpr int kTranslationLine = modules::kSetupNameCount + 2;

int RowOf(int line) { return kBoxTop + 1 + line; }

// Pads with blanks or cuts, so that the columns line up and old text is wiped.
std::string Fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

class Editor {
 public:
  Editor(modules::ProgramState& state, const SetupEditorHooks& hooks)
      : state_(state), hooks_(hooks), record_(state.print_setup),
        box_(state, platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxBottom}, kSetupEditorTitle) {}
  bool Run();

 private:
  void Draw();
  void Act();
  // True means cancelled, as with the hook itself; a missing hook counts as cancelled, so nothing
  // is stored.
  bool Edit(int column, int width, int max_length, std::string& text) {
    return !hooks_.edit_text || hooks_.edit_text(column, RowOf(current_), width, max_length, text);
  }

  modules::ProgramState& state_;
  const SetupEditorHooks& hooks_;
  // The working copy; the program's own record stays as it was until Run takes this one over.
  modules::PrintSetupRecord record_;
  modules::DialogBox box_;
  int current_ = 0;
};

void Editor::Draw() {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  platform::ScreenGrid& screen = state_.console.Grid();
  for (int line = 0; line < kLineCount; ++line) {
    const std::uint8_t colour = line == current_ ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuTextColour];
    std::string label, name, text;
    if (line < kLptLine) {
      label = std::string(1, static_cast<char>('A' + line));
      name = std::string(record_.SetupName(line + 1));
      text = SetupString(record_, line + 1);
    } else if (line < kTranslationLine) {
      const int port = line - kLptLine + 1;
      const PrinterTarget target = RecordTarget(record_, port);
      name = std::string(kPortWords[static_cast<std::size_t>(port - 1)]);
      label = " ";
      // An empty target is shown as the default command, while the record keeps the empty text.
      text = std::string(target.kind == TargetKind::kFile ? kFileWord : kCommandWord) + ": " +
             (target.text.empty() ? std::string(kDefaultPrinterCommand) : target.text);
    } else {
      label = " ";
      name = std::string(kTranslationLabel);
      text = TranslationText(record_);
    }
    const std::string whole = Fitted(label, kNameColumn - kLetterColumn) +
                              Fitted(name, static_cast<std::size_t>(kStringColumn - kNameColumn)) +
                              Fitted(text, static_cast<std::size_t>(kTextWidth));
    screen.PutText(kLetterColumn, RowOf(line), whole.data(), static_cast<int>(whole.size()), colour);
  }
}

void Editor::Act() {
  if (current_ < kLptLine) {
    const int k = current_ + 1;
    std::string name(record_.SetupName(k));
    if (Edit(kNameColumn, static_cast<int>(modules::kSetupNameMax), static_cast<int>(modules::kSetupNameMax), name))
      return;
    // The name is stored before the string is asked for, so cancelling the second edit keeps the
    // new name; cancelling the first skips both.
    record_.SetSetupName(k, name);
    std::string text = SetupString(record_, k);
    if (!Edit(kStringColumn, kTextWidth, static_cast<int>(kSetupStringMax), text)) SetSetupString(record_, k, text);
    return;
  }
  if (current_ < kTranslationLine) {
    const int port = current_ - kLptLine + 1;
    // The whole target is read first so that its kind survives when only the text is edited.
    PrinterTarget target = RecordTarget(record_, port);
    if (Edit(kStringColumn, kTextWidth, static_cast<int>(kTargetTextMax), target.text)) return;
    SetRecordTarget(record_, port, target);
    return;
  }
  std::string text = TranslationText(record_);
  if (Edit(kStringColumn, kTextWidth, kTranslationMax, text)) return;
  if (!SetTranslation(record_, text)) state_.console.Beep();
}

bool Editor::Run() {
  if (!box_.IsOpen()) return false;
  for (;;) {
    Draw();
    state_.console.Present();
    platform::KeyPair key;
    // Keys that ran out for good leave the box on the screen and save
    // nothing: the program is ending without the user's word.
    if (!state_.read_key || !state_.read_key(key)) {
      box_.Keep();
      return false;
    }
    const std::uint8_t code = ui::FoldKeyCode(key);
    if (code == ui::kKeyCodeEsc) {
      box_.Close();
      break;
    }
    if (MoveBetweenLines(code, current_, kLineCount)) continue;
    if (code == ui::kKeyCodeEnter) {
      // Act changes only the copy, so any number of lines can be edited before one save.
      Act();
    } else if (code == ' ' && current_ >= kLptLine && current_ < kTranslationLine) {
      const int port = current_ - kLptLine + 1;
      PrinterTarget target = RecordTarget(record_, port);
      // Only the kind is switched; the text stays and is then taken as a file name or as a
      // command.
      target.kind = target.kind == TargetKind::kFile ? TargetKind::kCommand : TargetKind::kFile;
      SetRecordTarget(record_, port, target);
    }
  }
  // The bytes are compared, not the edits, so a value changed and then put back causes no save.
  if (record_.bytes() == state_.print_setup.bytes()) return false;
  // This has to come before the save, which writes the state's record and not the copy.
  state_.print_setup = record_;
  SaveSetupRecord(state_);
  return true;
}

}  // namespace

std::string TranslationText(const modules::PrintSetupRecord& record) {
  std::string text;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t to = record.Translate(static_cast<std::uint8_t>(i));
    // An entry that maps a code to itself is left out, so an unchanged table gives empty text.
    if (to == i) continue;
    if (!text.empty()) text.push_back(' ');
    text += std::to_string(i) + "=" + std::to_string(to);
  }
  return text;
}

bool SetTranslation(modules::PrintSetupRecord& record, std::string_view text) {
  // Everything is built in a copy, so a bad pair late in the text cannot leave half a table
  // behind.
  modules::PrintSetupRecord changed = record;
  // Starting from the identity makes a pair the user deleted go back to unchanged, and makes empty
  // text reset the table. When a code is named twice, the later pair wins.
  for (std::size_t i = 0; i < modules::kTranslationEntries; ++i)
    changed.bytes()[modules::kTranslationOffset + i] = static_cast<std::uint8_t>(i);
  std::size_t at = 0;
  // Reads digits from the current place and moves past them. The limit of four keeps the value
  // small, and a fifth digit is left over for the next test to refuse. No digits, or a value such
  // as 256, fails.
  const auto number = [&](int& value) {
    std::size_t digits = 0;
    value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
      value = value * 10 + (text[at] - '0');
    return digits > 0 && value <= 255;
  };
  for (;;) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    int from = 0, to = 0;
    // The tests run from left to right and move through the text: in "130=101" the first number
    // stops at "=", which is stepped over before 101 is read. The end is checked before the
    // character is looked at. Blanks around "=" are refused.
    if (!number(from) || at == text.size() || text[at++] != '=' || !number(to)) return false;
    // A pair must be followed by a blank or the end, so "130=101x" fails.
    if (at < text.size() && text[at] != ' ') return false;
    changed.bytes()[modules::kTranslationOffset + static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(to);
  }
  record = changed;
  return true;
}

// The two parts are joined as they are, so the directory must already end with a separator.
std::string SetupRecordPath(const modules::ProgramState& state) {
  return state.directories.user + std::string(modules::kPrintSetupFileName);
}

platform::IoResult SaveSetupRecord(const modules::ProgramState& state) {
  return platform::WriteFileReplacing(SetupRecordPath(state), state.print_setup.bytes());
}

bool RunSetupRecordEditor(modules::ProgramState& state, const SetupEditorHooks& hooks) {
  state.SetHelpTopic(kSetupFileHelpTopic);
  Editor editor(state, hooks);
  return editor.Run();
}

}  // namespace print
