// The print-setup record editor: the 16 setup names with their setup
// strings, the printer target of LPT1 and LPT2, and the translation table,
// in a framed box. Up and Down (Home, End) move between the lines, Enter
// edits the current one: a setup line its name and then its setup string, a
// port line its command or file name (the space bar switches between
// "Command" and "File"), the translation line the changed entries of the
// table as "from=to" pairs of character codes ("130=101 132=97"; the
// entries not named are sent unchanged). A pair that is not two codes from
// 0 to 255 is refused with a beep and nothing of the line changes.
// Esc ends the editor; when anything changed the record is saved as
// TBLITE.SET in the user directory, written whole in place of the old file
// (a failed write leaves the old file and the file services' result for the
// caller to report; the changes stay in use for this run).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frame/modules/program_state.h"

namespace print {

inline constexpr std::string_view kSetupEditorTitle = "Printer setup";
inline constexpr std::string_view kCommandWord = "Command";
inline constexpr std::string_view kFileWord = "File";
inline constexpr std::string_view kTranslationLabel = "Translate";

struct SetupEditorHooks {
  std::function<bool(int column, int row, int width, int max_length, std::string& text)> edit_text;
};

// The changed entries of the translation table as "from=to" pairs.
std::string TranslationText(const modules::PrintSetupRecord& record);
// Sets the table from such pairs (every other entry the identity); false,
// and the record unchanged, when the text is not such pairs.
bool SetTranslation(modules::PrintSetupRecord& record, std::string_view text);

// The file the record is saved as.
std::string SetupRecordPath(const modules::ProgramState& state);
// Writes the record whole; the file services' result.
platform::IoResult SaveSetupRecord(const modules::ProgramState& state);

// Runs the editor; true when the record changed.
bool RunSetupRecordEditor(modules::ProgramState& state, const SetupEditorHooks& hooks);

}  // namespace print
