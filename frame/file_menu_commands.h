// The file commands of the menus: retrieve (19h), combine (57h), save (1Ah),
// new directory (1Bh), the file list (1Ch), import (1Dh) and export (1Eh), and the pieces of them that
// the ready-state keys F7, F8 and Ctrl-F6 share: the file-name question that
// falls back on the file picker, and the file list's action by the key that
// ended the pick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/modules/command_codes.h"
#include "frame/program.h"

namespace frame {

// Items of the save group.
inline constexpr std::uint8_t kSaveWorksheet = 0;
inline constexpr std::uint8_t kSaveBlock = 1;

inline constexpr std::uint16_t kFileHelpTopic = modules::CommandTopicOf(modules::kRetrieve);
inline constexpr std::uint16_t kSearchHelpTopic = 84;
inline constexpr std::uint16_t kCombineHelpTopic = modules::CommandTopicOf(modules::kCombine);
inline constexpr std::uint16_t kDirectoryHelpTopic = modules::CommandTopicOf(modules::kDirectory);

inline constexpr int kFileNameLength = 64;
inline constexpr int kMaskLength = 12;
inline constexpr std::string_view kWorksheetMask = "*.TBS";

inline constexpr std::string_view kRetrievePrompt = "File to retrieve";
inline constexpr std::string_view kCombinePrompt = "File to combine";
inline constexpr std::string_view kSavePrompt = "File to save";
inline constexpr std::string_view kSaveBlockPrompt = "Block to save?:";
inline constexpr std::string_view kSearchBlockPrompt = "Search which block?:";
inline constexpr std::string_view kNewDirectoryPrompt = "New directory";
inline constexpr std::string_view kMaskPrompt = "Mask";
inline constexpr std::string_view kCombineBlockPrompt = "Block to combine";
inline constexpr std::string_view kImportPrompt = "File to import";
inline constexpr std::string_view kExportBlockPrompt = "Range to export?:";
inline constexpr std::string_view kExportPrompt = "File to export to";
inline constexpr std::string_view kReportFilePrompt = "Save the report as";

// The start with a file named on the command line that does not exist: the
// worksheet stays new, takes `name` as its last file name (the default of
// the first save) and the status line says "New file NAME".
inline constexpr std::string_view kNewFileNote = "New file ";
void NameNewWorksheet(Program& program, std::string_view name);

// Edits a text of a dialog box in place (the search and graph dialogs), in
// the menu colours. True when cancelled; the text is then as it was.
bool EditDialogText(Program& program, int column, int row, int width, int max_length, std::string& text);

// Carries out a command of the file groups; kStayInMenu when a question was
// cancelled.
std::uint8_t RunFileCommand(Program& program, std::uint16_t code);

// The file-name question: the string prompt (at most 64 characters) from
// `default_text`; a leading "~/" is the home directory; an answer left
// empty (not cancelled) opens the file picker on `mask`, whose pick is the
// answer. True when cancelled at either step.
bool AskFileName(Program& program, std::string_view prompt, std::string_view default_text, std::string_view mask,
                 std::string& name);

// Retrieves `name` with `option` through the retrieve entry; a modified
// worksheet is given up for a file that exists only after "Yes" to
// "Worksheet modified. Retrieve anyway?".
void RetrieveAsking(Program& program, std::string_view name, int option);

// The "File exists" question before the existing file `existing` is
// replaced: Cancel (and Esc) gives true; Replace gives false; Backup renames
// the file to its .BAK name first and gives false, or true when that
// failed (the failure is reported).
bool AskBeforeReplacing(Program& program, const std::string& existing);

// Saves the block `first`..`last` (the whole worksheet: formula::
// kWholeWorksheet) to `name` through the save entry. When that would
// replace an existing file other than the worksheet's own, asks "File
// exists": Cancel (and Esc) saves nothing, Replace saves over it, Backup
// first renames it to the .BAK name. True when cancelled.
bool SaveAsking(Program& program, std::string_view name, model::CellAddress first, model::CellAddress last);

// The file list: the "Mask" question (default "*.*", at most 12 characters),
// the picker in mode 1, then the action of the key that ended it: F2
// retrieves (with `retrieve_option`), F3 combines (mode 129), F4 imports
// (the type from the file's extension; a full recalculation follows), F5
// opens the macro editor on the file at line 1 (the status line says when
// the editor is not part of the program), F7 shows the file's details; any
// other key does nothing. True when cancelled.
bool FileList(Program& program, int retrieve_option);

// Installs the command-module entries that ask through the frame's prompts:
// the combine entry (its block mode asks for the block of the file), the
// search dialog, and import and export (Esc from the keyboard stops them;
// their report is saved under a name asked for).
void InstallFileEntries(Program& program);

// Edits a text of a dialog (the search dialog, the print dialogs) in place,
// in the dialog's colours; true when cancelled.
bool EditDialogText(Program& program, int column, int row, int width, int max_length, std::string& text);

}  // namespace frame
