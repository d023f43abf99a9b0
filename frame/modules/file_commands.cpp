#include "frame/modules/file_commands.h"

#include "display/error_box.h"
#include "formula/recalc.h"
#include "frame/modules/worksheet_file.h"
#include "platform/file_services.h"
#include "setup/config_record.h"

namespace modules {
namespace {

WorksheetExtras ExtrasOf(const ProgramState& state) {
  return WorksheetExtras{state.description, state.print, state.search};
}

bool IsWholeWorksheet(model::Block block) {
  return model::Normalised(block) == formula::kWholeWorksheet;
}

}  // namespace

void NewWorksheet(ProgramState& state, int /*caller*/) {
  model::Worksheet& ws = state.worksheet;
  ws.cells.EraseAll();
  const int selected = ws.names.SelectedList();
  for (int list = 0; list < model::RangeNames::kListCount; ++list) {
    ws.names.SelectList(list);
    ws.names.DeleteAllRangeNames();
  }
  ws.names.SelectList(selected);
  ws.settings = model::WorksheetSettings{};
  ws.cells.SetDefaultSetupIndex(ws.settings.defaultSetupIndex);
  state.description.clear();
  state.print = PrintSettings{};
  state.search = SearchSettings{};
  state.file_password = false;
  state.recalc.ResetCalcBlock();
  state.last_file_name.clear();
  ws.modified = false;
}

bool RetrieveWorksheet(ProgramState& state, std::string_view name, int option) {
  const std::string path = WorksheetFileName(name);
  if (option == kRetrieveQuiet && !platform::FindExisting(path)) return false;
  WorksheetFileContents contents;
  if (int error = ReadWorksheetFile(path, contents); error != 0) {
    state.ReportError(error);
    return false;
  }
  WorksheetExtras extras;
  const bool stored = ApplyWorksheetFile(contents, state.worksheet, extras);
  state.description = extras.description;
  state.print = extras.print;
  state.search = extras.search;
  state.file_password = false;
  state.recalc.ResetCalcBlock();
  state.last_file_name = std::string(name).substr(0, 64);
  return stored;
}

bool SaveWorksheet(ProgramState& state, std::string_view name, model::CellAddress first, model::CellAddress last) {
  const model::Block block{first, last};
  const bool whole = IsWholeWorksheet(block);
  const int error = WriteWorksheetFile(WorksheetFileName(name), state.worksheet, ExtrasOf(state),
                                       whole ? std::nullopt : std::optional<model::Block>(block));
  if (error != 0) {
    state.ReportError(error);
    return false;
  }
  if (whole) {
    state.worksheet.modified = false;
    state.last_file_name = std::string(name).substr(0, 64);
  }
  return true;
}

bool CombineWorksheet(ProgramState& state, std::string_view name, const std::optional<model::Block>& source) {
  WorksheetFileContents contents;
  if (int error = ReadWorksheetFile(WorksheetFileName(name), contents); error != 0) {
    state.ReportError(error);
    return false;
  }
  return CombineWorksheetFile(contents, state.worksheet, source, state.CurrentCell());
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
  e.retrieve = [&state](std::string_view name, int option) { RetrieveWorksheet(state, name, option); };
  e.save = [&state](std::string_view name, model::CellAddress first, model::CellAddress last) {
    SaveWorksheet(state, name, first, last);
  };
  // The entry combines the entire file (the menu's first item and the file
  // list). A block from the file is chosen by the combine command's block
  // prompt, which hands it to CombineWorksheet; the entry alone has no block
  // and combines nothing for that mode.
  e.combine = [&state](std::string_view name, int mode) {
    if (mode == kCombineEntireFile || mode == kCombineFromFileList) CombineWorksheet(state, name, std::nullopt);
  };
  e.write_configuration = [&state] { WriteConfiguration(state); };
}

}  // namespace modules
