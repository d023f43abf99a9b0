/*
 * Carries out the worksheet-file commands on the ProgramState it is given: clearing, retrieving,
 * saving, backing up and combining worksheets, and writing the configuration. A file is first read
 * into a separate WorksheetFileContents, and the worksheet is touched only after that read has
 * succeeded. Clearing, retrieving and saving the whole worksheet also keep last_file_name and
 * file_password in step with what is in memory. In the password and read steps only codes above
 * zero are reported; other nonzero codes end the command silently. InstallFileCommands binds the
 * commands to the entry table by reference, so the state must outlive its entries.
 */
#include "frame/modules/file_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "display/error_box.h"
#include "display/grid.h"
#include "formula/recalc.h"
#include "frame/modules/file_list_action.h"
#include "frame/modules/file_picker.h"
#include "frame/modules/worksheet_file.h"
#include "model/address_text.h"
#include "platform/file_services.h"
#include "setup/config_record.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace modules {
namespace {

bool IsWholeWorksheet(model::Block block) {
  // The corners may arrive in either order, so the block is normalised before it is compared.
  return model::Normalised(block) == formula::kWholeWorksheet;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ui::UpperChar(x) == ui::UpperChar(y); });
}

// One corner at the start of `text`; `used` receives its length.
bool ReadCorner(std::string_view text, model::View view, model::CellAddress& corner, std::size_t& used) {
  model::AddressReading reading;
  if (!model::ReadAddress(text, view, model::CellAddress{}, reading)) return false;
  corner = reading.address;
  // Text after the address is no error here: the caller uses this length to decide what may
  // follow.
  used = static_cast<std::size_t>(reading.length);
  return true;
}

// A worksheet that replaces the one in memory brings its own settings and
// column widths: the column positions of the current page are rebuilt from
// them.
void ShowReplacedPage(ProgramState& state) {
  if (state.grid == nullptr) return;
  const model::WorksheetSettings& settings = state.worksheet.settings;
  state.grid->ShowPage(model::PageOf(settings.currentCell, settings.view));
}

}  // namespace

std::string_view SplitPasswordMark(std::string_view name, bool& marked) {
  std::string_view trimmed = name;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // "Sales p" has a blank before its last letter and gives "Sales", marked. A bare " p" is no
  // longer than the mark itself and stays a name.
  marked = trimmed.size() > kPasswordMark.size() && trimmed[trimmed.size() - 2] == ' ' &&
           ui::UpperChar(trimmed.back()) == 'P';
  if (!marked) return name;
  trimmed.remove_suffix(kPasswordMark.size());
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  // A name such as "  p" has only blanks before the mark, so it counts as unmarked and comes back
  // whole.
  marked = !trimmed.empty();
  return marked ? trimmed : name;
}

PasswordQuestion FilePasswordQuestion(ProgramState& state) {
  if (!state.ask_password) return {};
  // The question keeps a reference to `state` and must not be used after the state is gone.
  return [&state](PasswordText& password) { return state.ask_password(kFilePasswordPrompt, password); };
}

int AskNewPassword(ProgramState& state, PasswordText& password) {
  // Cleared first, so that a run that cannot ask does not hand back what the caller had in it.
  password.Clear();
  if (!state.ask_password) return kPasswordNeededError;
  if (state.ask_password(kFilePasswordPrompt, password)) return kPasswordCancelled;
  if (password.Empty()) return kPasswordNeededError;
  PasswordText again;
  if (state.ask_password(kVerifyPasswordPrompt, again)) return kPasswordCancelled;
  // After a mismatch `password` still holds the first entry, so callers must go by the return
  // value.
  if (!password.Equals(again)) return kPasswordsDifferError;
  return 0;
}

void NewWorksheet(ProgramState& state, int /*caller*/) {
  model::Worksheet& ws = state.worksheet;
  ws.cells.EraseAll();
  // Names are deleted from the selected list, so each list is selected in turn and the former
  // selection is put back afterwards.
  const int selected = ws.names.SelectedList();
  for (int list = 0; list < model::RangeNames::kListCount; ++list) {
    ws.names.SelectList(list);
    ws.names.DeleteAllRangeNames();
  }
  ws.names.SelectList(selected);
  ws.settings = model::WorksheetSettings{};
  // The cell store is given the default setup index separately; replacing the settings alone would
  // leave it with the old one.
  ws.cells.SetDefaultSetupIndex(ws.settings.defaultSetupIndex);
  state.description.clear();
  state.print = PrintSettings{};
  state.search = SearchSettings{};
  state.module_data.clear();
  state.file_password = false;
  state.recalc.ResetCalcBlock();
  state.last_file_name.clear();
  // Cleared after the cells and names are emptied, so the blank worksheet counts as unmodified
  // whatever those steps did to the flag.
  ws.modified = false;
  ShowReplacedPage(state);
}

bool RetrieveWorksheet(ProgramState& state, std::string_view name, int option) {
  const std::string path = WorksheetFileName(name);
  // Only the quiet option looks for the file beforehand; otherwise a missing file surfaces as a
  // read error below.
  if (option == kRetrieveQuiet && !platform::FindExisting(path)) return false;
  WorksheetFileContents contents;
  if (int error = ReadWorksheetFile(path, contents, FilePasswordQuestion(state)); error != 0) {
    if (error > 0) state.ReportError(error);
    return false;
  }
  WorksheetExtras extras;
  // The steps after this run even when `stored` is false, so that the extras, name and page follow
  // the contents applied; the caller learns of it from the return value.
  const bool stored = ApplyWorksheetFile(contents, state.worksheet, extras);
  TakeExtras(state, std::move(extras));
  state.file_password = contents.password_protected;
  state.recalc.ResetCalcBlock();
  state.last_file_name = std::string(name).substr(0, 64);
  ShowReplacedPage(state);
  return stored;
}

bool SaveWorksheet(ProgramState& state, std::string_view name, model::CellAddress first, model::CellAddress last) {
  const model::Block block{first, last};
  const bool whole = IsWholeWorksheet(block);
  bool protect = false;
  // The mark must come off before the name is used, or it would become part of the path and of the
  // last file name.
  name = SplitPasswordMark(name, protect);
  PasswordText password;
  if (protect) {
    if (const int error = AskNewPassword(state, password); error != 0) {
      if (error > 0) state.ReportError(error);
      return false;
    }
  }
  // No block means the whole worksheet, and a null password means an unprotected file.
  const int error = WriteWorksheetFile(WorksheetFileName(name), state.worksheet, ExtrasOf(state),
                                       whole ? std::nullopt : std::optional<model::Block>(block),
                                       protect ? &password : nullptr);
  if (error != 0) {
    state.ReportError(error);
    return false;
  }
  // A block save leaves the rest of the worksheet unsaved, so the modified flag, name and password
  // flag stay as they were.
  if (whole) {
    state.worksheet.modified = false;
    state.last_file_name = std::string(name).substr(0, 64);
    state.file_password = protect;
  }
  return true;
}

std::optional<std::string> OtherFileReplaced(const ProgramState& state, std::string_view name) {
  bool marked = false;
  name = SplitPasswordMark(name, marked);
  std::optional<std::string> target = platform::FindExisting(WorksheetFileName(name));
  // A worksheet without a name has no file of its own, so an existing target always counts as
  // another file.
  if (!target || state.last_file_name.empty()) return target;
  const std::optional<std::string> own = platform::FindExisting(WorksheetFileName(state.last_file_name));
  std::error_code error;
  // The files themselves are compared, so two spellings of one path count as the same file. A
  // comparison that fails yields false, and the target is then treated as another file.
  if (own && std::filesystem::equivalent(*target, *own, error)) return std::nullopt;
  return target;
}

bool BackUpFile(ProgramState& state, std::string_view path) {
  // rename needs zero-terminated names, which a string_view does not promise.
  const std::string file(path);
  const ui::ShortString backup = ui::ForceExtension(file, kBackupExtension);
  const std::string backup_path(backup.data(), backup.size());
  if (std::rename(file.c_str(), backup_path.c_str()) == 0) return true;
  // errno has to be read straight after the failed rename, before another call can change it.
  state.ReportError(display::ErrorNumberForIoResult(platform::IoResultFromErrno(errno, true)));
  return false;
}

bool CombineWorksheet(ProgramState& state, std::string_view name, const std::optional<model::Block>& source) {
  WorksheetFileContents contents;
  if (int error = ReadWorksheetFile(WorksheetFileName(name), contents, FilePasswordQuestion(state)); error != 0) {
    if (error > 0) state.ReportError(error);
    return false;
  }
  return CombineWorksheetFile(contents, state.worksheet, source, state.CurrentCell());
}

bool ReadSourceBlock(const WorksheetFileContents& contents, std::string_view text, model::View view,
                     model::Block& block) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  // Range names are tried before addresses, so a name that could also be read as an address wins.
  // `block` is written only on success.
  for (const SavedRangeName& name : contents.names) {
    if (SameNameIgnoringCase(name.name, text)) {
      block = model::Normalised(name.block);
      return true;
    }
  }
  model::CellAddress first, last;
  std::size_t used = 0;
  if (!ReadCorner(text, view, first, used)) return false;
  text.remove_prefix(used);
  if (text.empty()) {
    block = model::Block{first, first};
    return true;
  }
  if (text.front() != '.') return false;
  // For "A1..C3" the first corner uses two characters, both points are dropped here and "C3"
  // remains; "A1.C3" loses one point and ends the same. Anything left after the second corner
  // makes the text invalid.
  text.remove_prefix(text.substr(0, 2) == ".." ? 2 : 1);
  if (!ReadCorner(text, view, last, used) || used != text.size()) return false;
  block = model::Normalised(model::Block{first, last});
  return true;
}

void CombineCommand(ProgramState& state, std::string_view name, int mode,
                    const std::function<bool(std::string& text)>& ask_block) {
  if (mode == kCombineEntireFile || mode == kCombineFromFileList) {
    CombineWorksheet(state, name, std::nullopt);
    return;
  }
  if (mode != kCombineBlock || !ask_block) return;
  // The file is read once, before the question, because its range names are needed to understand
  // the answer. Asking again therefore neither reads the file nor asks for its password a second
  // time.
  WorksheetFileContents contents;
  if (int error = ReadWorksheetFile(WorksheetFileName(name), contents, FilePasswordQuestion(state)); error != 0) {
    if (error > 0) state.ReportError(error);
    return;
  }
  std::string text;
  model::Block source;
  for (;;) {
    // Cancelling here changes nothing, as no cell has been combined yet.
    if (ask_block(text)) return;
    if (ReadSourceBlock(contents, text, state.Settings().view, source)) break;
    state.ReportError(kInvalidSourceBlockError);
  }
  CombineWorksheetFile(contents, state.worksheet, source, state.CurrentCell());
}

bool WriteConfiguration(ProgramState& state) {
  platform::IoResult io = setup::WriteConfigFile(state.directories.configuration_path, state.config);
  if (io == platform::kIoOk) return true;
  state.ReportError(display::ErrorNumberForIoResult(io));
  return false;
}

void InstallFileCommands(ProgramState& state) {
  ModuleEntries& e = state.entries;
  e.new_worksheet = [&state](int caller) { NewWorksheet(state, caller); };
  // The entry has no result, so the command's bool is dropped.
  e.retrieve = [&state](std::string_view name, int option) { RetrieveWorksheet(state, name, option); };
  e.save = [&state](std::string_view name, model::CellAddress first, model::CellAddress last) {
    SaveWorksheet(state, name, first, last);
  };
  // The entire file (the menu's first item and the file list). The program
  // frame installs the entry again with the question for a block of the
  // file, which only it can ask.
  e.combine = [&state](std::string_view name, int mode) { CombineCommand(state, name, mode, {}); };
  e.write_configuration = [&state] { WriteConfiguration(state); };
  e.file_picker = [&state](std::string_view mask, int mode, bool& cancelled) {
    return FilePicker(state, mask, mode, cancelled);
  };
  e.file_list_action = [&state](std::string_view name) { FileListAction(state, name); };
}

}  // namespace modules
