// The worksheet-file command entries of the command modules: new worksheet,
// retrieve, save (whole worksheet or a block), combine and the
// configuration writer. InstallFileCommands puts them into the entry table;
// the functions are also called directly by tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frame/modules/program_state.h"
#include "frame/modules/worksheet_file.h"
#include "model/cell_types.h"

namespace modules {

// Combine modes: the two items of the combine menu, and the file list's.
inline constexpr int kCombineEntireFile = 1;
inline constexpr int kCombineBlock = 2;

// The mark after a save name that asks for a password-protected file (the
// F8 default shows it while the worksheet has a file password).
inline constexpr std::string_view kPasswordMark = " p";
// `name` without a trailing password mark (" p" or " P", blanks after it
// ignored) when a name stands before it; `marked` says whether it had one.
std::string_view SplitPasswordMark(std::string_view name, bool& marked);

// The hidden-entry questions of password-protected files.
inline constexpr std::string_view kFilePasswordPrompt = "Password";
inline constexpr std::string_view kVerifyPasswordPrompt = "Verify password";

// The question for the password of a protected file being read, through
// state.ask_password; none when the run asks nothing.
PasswordQuestion FilePasswordQuestion(ProgramState& state);

// Asks for a new password and for it again. Returns 0 when `password`
// holds it, kPasswordCancelled, kPasswordNeededError for an empty one (or
// a run that cannot ask), or kPasswordsDifferError.
int AskNewPassword(ProgramState& state, PasswordText& password);

// Sets the file entries of state.entries.
void InstallFileCommands(ProgramState& state);

// Empties the worksheet: cells, both range-name lists, the settings, the
// description, the print and search settings and the file password. Caller
// 0 is the start, 1 the erase command; both end with an unmodified, unnamed
// worksheet.
void NewWorksheet(ProgramState& state, int caller);

// Replaces the worksheet by the file `name` (".TBS" added when the name has
// no extension). Option 0 says nothing when the file does not exist (the
// start-up load, F7, the file list); option 1 reports it. A password-
// protected file asks for its password; Esc there changes nothing. Every
// other error is reported by number and leaves the worksheet, its name and
// its modified flag as they were. True when the worksheet was replaced.
bool RetrieveWorksheet(ProgramState& state, std::string_view name, int option);

// Saves the cells of the block (the whole worksheet when the block is the
// whole worksheet) with every setting. A name followed by the password
// mark saves a password-protected file: the password is asked twice, and
// nothing is written when the question is cancelled, the password is empty
// or the two differ. A whole-worksheet save makes the worksheet unmodified,
// its name (without the mark) the last file name and sets or clears the
// file password flag. True when saved; errors are reported by number.
bool SaveWorksheet(ProgramState& state, std::string_view name, model::CellAddress first, model::CellAddress last);

// The existing file that a save to `name` would replace when it is not the
// file the worksheet was retrieved from or last saved to (the last file
// name); nothing when no file would be replaced or the file is that one.
// Such a file is replaced only after the user's answer to kFileExistsQuestion.
std::optional<std::string> OtherFileReplaced(const ProgramState& state, std::string_view name);

// The question before another file is replaced, and its answers.
inline constexpr std::string_view kFileExistsQuestion = "File exists";
inline constexpr std::string_view kCancelAnswer = "Cancel";
inline constexpr std::string_view kReplaceAnswer = "Replace";
inline constexpr std::string_view kBackupAnswer = "Backup";
inline constexpr std::string_view kBackupExtension = "BAK";

// Renames the file at `path` to the same name with the extension .BAK,
// replacing an older backup of that name. True when renamed; a failure is
// reported by number and leaves the file where it was.
bool BackUpFile(ProgramState& state, std::string_view path);

// Copies the cells of the file (all of them, or those of `source`) in at
// the cell pointer; the worksheet's settings and names stay. True when
// every cell was stored; errors are reported by number.
bool CombineWorksheet(ProgramState& state, std::string_view name, const std::optional<model::Block>& source);

// The block of the file that a block combine takes, from the text the user
// typed: a range name the file defines (case does not matter) or a block of
// addresses, "A1..C3;2" or one address (".." or "." between the corners; a
// corner without a page is on page 1). False when the text names neither.
bool ReadSourceBlock(const WorksheetFileContents& contents, std::string_view text, model::View view,
                     model::Block& block);

// The error shown when the typed source block names no block.
inline constexpr int kInvalidSourceBlockError = 18;

// The combine entry. Modes 1 (the entire file) and 129 (from the file list)
// combine every cell of the file; mode 2 (a block from the file) reads the
// file first, then asks `ask_block` for the block until the answer names one
// (an answer that does not shows error 18 and asks again with it) or the
// question is cancelled (true), and combines that block. Without
// `ask_block` mode 2 does nothing.
void CombineCommand(ProgramState& state, std::string_view name, int mode,
                    const std::function<bool(std::string& text)>& ask_block);

// Writes the configuration record to the configuration path as a whole;
// reports the file error when it fails.
bool WriteConfiguration(ProgramState& state);

}  // namespace modules
