// The macro editor module: a full-screen editor for macro files, opened on
// a file at a given line from the file list, the "Macro to edit" command,
// the recorder and a macro that stopped with an error. It reads its keys
// through the program's key source with the macro side switched off (no
// macro plays into it, starts from it or records it), asks through the
// frame's prompts, and saves through the replacing-file writer, so that the
// file on the disk is always the old one or the new one whole.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "frame/modules/program_state.h"

namespace editor {

// Help pages of the editor.
inline constexpr std::uint16_t kEditorHelpTopic = 210;

// Error numbers of files the editor cannot open.
inline constexpr int kTooManyLinesError = 145;
inline constexpr int kLineTooLongError = 146;
inline constexpr int kNotTextError = 147;

// Changes not saved when the input ends for good are kept in a file of the
// edited file's name with this added ("AltA.TBM.SAV").
inline constexpr std::string_view kKeptExtension = ".SAV";

// What the editor asks through the frame. Each returns true when the user
// cancelled.
struct EditorHooks {
  // `prompt`: followed by the answer, at most `max_length` characters,
  // starting from `default_text`.
  std::function<bool(std::string_view prompt, std::string_view default_text, int max_length, std::string& text)>
      ask_text;
  // A whole number from `minimum` to `maximum`.
  std::function<bool(std::string_view prompt, long default_value, long minimum, long maximum, long& number)>
      ask_number;
  // The choice box: 1 to 3 for the answer picked, `cancel_value` for Esc.
  std::function<int(std::string_view question, const std::array<std::string_view, 3>& choices, int cancel_value)>
      choose;
  // The insert mode of the key source (Ins switches it).
  std::function<bool()> insert_mode;
};

// Edits `file` with the cursor on `line` (1-based; clamped to the file).
// `note` is shown on the bottom row at first (the error a macro stopped
// with), and the line is marked until the text changes.
void RunMacroEditor(modules::ProgramState& state, const EditorHooks& hooks, std::string_view file, int line,
                    std::string_view note = {}, bool error_line = false);

// Sets state.entries.macro_editor. A note waiting for the status line when
// the entry is called (a macro error names its line) is shown in the editor
// instead, with the line marked.
void InstallMacroEditor(modules::ProgramState& state, EditorHooks hooks);

}  // namespace editor
