#include "frame/modules/editor/macro_editor.h"

#include <optional>
#include <span>
#include <vector>

#include "display/error_box.h"
#include "frame/modules/editor/edit_buffer.h"
#include "frame/modules/editor/editor_screen.h"
#include "frame/modules/editor/editor_words.h"
#include "macro/key_names.h"
#include "macro/macro_file.h"
#include "platform/file_services.h"
#include "ui/window.h"

namespace editor {
namespace {

// A word with its "#" replaced by `name` and its "%" by `number`.
std::string Filled(std::string_view words, std::string_view name, std::size_t number = 0) {
  std::string text;
  for (const char c : words) {
    if (c == '#') {
      text += name;
    } else if (c == '%') {
      text += std::to_string(number);
    } else {
      text += c;
    }
  }
  return text;
}

enum class Opened { kRead, kNew, kRefused };

// Reads the file into `text`. A file that does not exist is a new, empty
// one; one that cannot be read or edited is reported and left alone.
Opened OpenFile(modules::ProgramState& state, const std::string& path, MacroText& text) {
  platform::InputFile input;
  const platform::IoResult opened = input.Open(path);
  if (opened == platform::kIoFileNotFound || opened == platform::kIoPathNotFound) return Opened::kNew;
  std::vector<std::uint8_t> bytes;
  platform::IoResult result = opened;
  if (result == platform::kIoOk) {
    if (input.Size() > kEditorFileMax) {
      state.ReportError(kTooManyLinesError);
      state.status_note = Filled(kTooLargeNote, path);
      return Opened::kRefused;
    }
    result = input.ReadAt(0, static_cast<std::size_t>(input.Size()), bytes);
  }
  if (result != platform::kIoOk) {
    state.ReportError(display::ErrorNumberForIoResult(result));
    return Opened::kRefused;
  }
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const TextRead read = ReadMacroText(view, text);
  switch (read.fault) {
    case TextFault::kNone: return Opened::kRead;
    case TextFault::kTooManyLines:
      state.ReportError(kTooManyLinesError);
      state.status_note = Filled(kTooManyLinesNote, path);
      break;
    case TextFault::kLineTooLong:
      state.ReportError(kLineTooLongError);
      state.status_note = Filled(kLineTooLongNote, path, static_cast<std::size_t>(read.line));
      break;
    case TextFault::kNotText:
      state.ReportError(kNotTextError);
      state.status_note = Filled(kNotTextNote, path, static_cast<std::size_t>(read.line));
      break;
  }
  return Opened::kRefused;
}

// The text written whole in place of the file at `path`.
platform::IoResult WriteText(const std::string& path, const MacroText& text) {
  const std::string bytes = WriteMacroText(text);
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return platform::WriteFileReplacing(path, data);
}

std::string_view RefusalNote(Refusal refusal) {
  switch (refusal) {
    case Refusal::kLineFull: return kLineFullNote;
    case Refusal::kFileFull: return kFileFullNote;
    case Refusal::kNoBlock: return kNoBlockNote;
    case Refusal::kInsideBlock: return kInsideBlockNote;
    case Refusal::kNone: break;
  }
  return {};
}

class MacroEditor {
 public:
  MacroEditor(modules::ProgramState& state, const EditorHooks& hooks, std::string path, MacroText text)
      : state_(state), hooks_(hooks), path_(std::move(path)), buffer_(std::move(text)) {
    const setup::ScreenColours screen = state.config.GetScreenColours();
    colours_ = MakeEditorColours(state.layer, screen[6], screen[7], screen[2]);
  }

  void GoToLine(int line) {
    const std::size_t index = line > 0 ? static_cast<std::size_t>(line - 1) : 0;
    buffer_.MoveTo(index, 0);
  }
  void SetNote(std::string note) { note_ = std::move(note); }
  void MarkErrorLine() {
    error_line_ = buffer_.GetCursor().line;
    error_changes_ = buffer_.Changes();
  }

  // The key loop; false when the input ended for good.
  bool Run();
  // The input ended with changes not saved (the terminal closed, the
  // program asked to end): they are written beside the file, under its
  // name with kKeptExtension added, so that they are not lost.
  void KeepChanges();

 private:
  enum class Step { kGoOn, kClose };

  void Draw();
  bool Insert() const { return !hooks_.insert_mode || hooks_.insert_mode(); }
  void Refused(Refusal refusal);
  Step OnKey(platform::KeyPair key);
  Step OnExtendedKey(std::uint8_t scan);
  void Search(bool ask);
  void AskLine();
  // True when saved.
  bool Save();
  void SavedNote();
  Step Close();

  modules::ProgramState& state_;
  const EditorHooks& hooks_;
  std::string path_;
  EditBuffer buffer_;
  EditorView view_;
  EditorColours colours_;
  std::string note_;
  std::string search_;
  std::optional<std::size_t> error_line_;
  std::uint64_t error_changes_ = 0;
};

void MacroEditor::Draw() {
  if (error_line_ && buffer_.Changes() != error_changes_) error_line_.reset();
  EditorFrame frame;
  frame.file = path_;
  frame.note = note_;
  frame.insert = Insert();
  frame.error_line = error_line_;
  DrawEditor(state_.layer, buffer_, view_, frame, colours_);
  state_.console.Present();
}

void MacroEditor::Refused(Refusal refusal) {
  if (refusal == Refusal::kNone) return;
  state_.console.Beep();
  note_ = std::string(RefusalNote(refusal));
}

bool MacroEditor::Run() {
  for (;;) {
    Draw();
    platform::KeyPair key;
    if (!state_.read_key || !state_.read_key(key)) return false;
    // A note stays until the next key.
    note_.clear();
    if ((key.extended ? OnExtendedKey(key.code) : OnKey(key)) == Step::kClose) return true;
  }
}

MacroEditor::Step MacroEditor::OnKey(platform::KeyPair key) {
  switch (key.code) {
    case macro::kCodeEsc: return Close();
    case macro::kCodeEnter: Refused(buffer_.SplitLine()); break;
    case macro::kCodeBkSp: Refused(buffer_.Backspace()); break;
    case macro::kCodeTab: Refused(buffer_.Tab(Insert())); break;
    case macro::FoldKey(macro::ControlKeyNamed("CtrlY")): buffer_.DeleteLine(); break;
    default:
      // Characters of code 32 and above are typed; other control keys are
      // not part of a macro line's text (the loader trims them off).
      if (key.code >= 32 && key.code != macro::kDeleteChar) Refused(buffer_.Type(static_cast<char>(key.code), Insert()));
      break;
  }
  return Step::kGoOn;
}

MacroEditor::Step MacroEditor::OnExtendedKey(std::uint8_t scan) {
  const auto rows = static_cast<std::size_t>(std::max(1, TextRows(state_.layer) - 1));
  switch (scan) {
    case macro::kKeyLeft.code: buffer_.Left(); break;
    case macro::kKeyRight.code: buffer_.Right(); break;
    case macro::kKeyUp.code: buffer_.Up(); break;
    case macro::kKeyDown.code: buffer_.Down(); break;
    case macro::kKeyHome.code: buffer_.Home(); break;
    case macro::kKeyEnd.code: buffer_.End(); break;
    case macro::kKeyPgUp.code: buffer_.PageUp(rows); break;
    case macro::kKeyPgDn.code: buffer_.PageDown(rows); break;
    case macro::kKeyCtrlHome.code: buffer_.Top(); break;
    case macro::kKeyCtrlEnd.code: buffer_.Bottom(); break;
    case macro::kKeyCtrlLeft.code: buffer_.WordLeft(); break;
    case macro::kKeyCtrlRight.code: buffer_.WordRight(); break;
    case macro::kKeyDel.code: Refused(buffer_.Delete()); break;
    case macro::kKeyF2.code:
      if (Save()) SavedNote();
      break;
    case macro::kKeyF5.code: AskLine(); break;
    case macro::kKeyF6.code: Search(true); break;
    case macro::ExtendedKeyNamed("ShF6").code: Search(search_.empty()); break;
    case macro::kKeyF7.code: buffer_.Mark(); break;
    case macro::kKeyF8.code: Refused(buffer_.CopyBlock()); break;
    case macro::kKeyF9.code: Refused(buffer_.MoveBlock()); break;
    case macro::kKeyF10.code: Refused(buffer_.DeleteBlock()); break;
    default: break;
  }
  return Step::kGoOn;
}

void MacroEditor::Search(bool ask) {
  if (ask) {
    std::string text;
    if (!hooks_.ask_text || hooks_.ask_text(kSearchPrompt, search_, kSearchLength, text) || text.empty()) return;
    search_ = text;
  }
  // A new search starts at the cursor; searching again starts after it.
  if (!buffer_.Find(search_, !ask)) {
    state_.console.Beep();
    note_ = Filled(kNotFoundNote, search_);
  }
}

void MacroEditor::AskLine() {
  long number = 0;
  const auto current = static_cast<long>(buffer_.GetCursor().line + 1);
  if (!hooks_.ask_number ||
      hooks_.ask_number(kLinePrompt, current, 1, static_cast<long>(buffer_.LineCount()), number)) {
    return;
  }
  buffer_.MoveTo(static_cast<std::size_t>(number - 1), 0);
}

void MacroEditor::KeepChanges() {
  if (buffer_.Modified()) WriteText(path_ + std::string(kKeptExtension), buffer_.Text());
}

// The file as the macro loader will read it: a block it cannot pair is
// named, and its line marked, as a macro error's line is.
void MacroEditor::SavedNote() {
  std::vector<macro::MacroLine> lines;
  const macro::LoadResult loaded = macro::LoadMacroLines(WriteMacroText(buffer_.Text()), lines);
  switch (loaded.fault) {
    case macro::LoadFault::kNone: note_ = Filled(kSavedNote, path_); return;
    case macro::LoadFault::kUnbalanced:
      note_ = Filled(kSavedUnpairedNote, path_, static_cast<std::size_t>(loaded.line_number));
      break;
    case macro::LoadFault::kTooManyBlocks:
      note_ = Filled(kSavedTooDeepNote, path_, static_cast<std::size_t>(loaded.line_number));
      break;
  }
  error_line_ = static_cast<std::size_t>(loaded.line_number - 1);
  error_changes_ = buffer_.Changes();
}

bool MacroEditor::Save() {
  const platform::IoResult result = WriteText(path_, buffer_.Text());
  if (result != platform::kIoOk) {
    // The error box, then the editor again with the text as it was typed.
    state_.ReportError(display::ErrorNumberForIoResult(result));
    note_ = Filled(kNotSavedNote, path_);
    return false;
  }
  buffer_.MarkSaved();
  return true;
}

MacroEditor::Step MacroEditor::Close() {
  if (!buffer_.Modified()) return Step::kClose;
  constexpr int kYes = 1;
  constexpr int kNo = 2;
  constexpr int kCancel = 3;
  const int choice = hooks_.choose ? hooks_.choose(kSaveQuestion, {kSaveYes, kSaveNo, kSaveCancel}, kCancel) : kCancel;
  if (choice == kNo) return Step::kClose;
  if (choice == kYes) return Save() ? Step::kClose : Step::kGoOn;
  // Cancel or Esc: back to the text (when the input has ended, the next
  // read ends the editor where it is).
  return Step::kGoOn;
}

}  // namespace

void RunMacroEditor(modules::ProgramState& state, const EditorHooks& hooks, std::string_view file, int line,
                    std::string_view note, bool error_line) {
  if (file.empty()) return;
  // An existing file is edited under the name it has; a new one gets the
  // name as given.
  const std::optional<std::string> existing = platform::FindExisting(file);
  const std::string path = existing ? *existing : std::string(file);
  MacroText text;
  const Opened opened = OpenFile(state, path, text);
  if (opened == Opened::kRefused) return;

  const std::uint32_t help_context = state.help_context;
  state.SetHelpTopic(kEditorHelpTopic);
  // The editor's keys come from the keyboard: a macro neither plays into
  // it nor starts from its keys, and a recording does not take them.
  const bool macro_side = state.set_playback ? state.set_playback(false) : false;

  ui::WindowOptions options;
  options.x1 = 1;
  options.y1 = 1;
  options.x2 = state.layer.Columns();
  options.y2 = state.layer.Rows();
  options.text_colour = 0x07;
  {
    ui::ScopedWindow window(state.windows, options);
    if (!window.IsOpen()) {
      state.ReportError(1);
    } else {
      MacroEditor editor(state, hooks, path, std::move(text));
      editor.GoToLine(line);
      if (!note.empty()) {
        editor.SetNote(std::string(note));
      } else if (opened == Opened::kNew) {
        editor.SetNote(Filled(kNewFileNote, path));
      }
      if (error_line) editor.MarkErrorLine();
      if (!editor.Run()) editor.KeepChanges();
    }
  }
  state.console.Present();
  if (state.set_playback) state.set_playback(macro_side);
  state.help_context = help_context;
}

void InstallMacroEditor(modules::ProgramState& state, EditorHooks hooks) {
  state.entries.macro_editor = [&state, hooks = std::move(hooks)](std::string_view file, int line) {
    std::string note = std::move(state.status_note);
    state.status_note.clear();
    const bool error_line = !note.empty();
    RunMacroEditor(state, hooks, file, line, note, error_line);
  };
}

}  // namespace editor
