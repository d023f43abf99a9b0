#include "frame/file_menu_commands.h"

#include <optional>

#include "display/error_box.h"
#include "formula/recalc.h"
#include "frame/choice_box.h"
#include "frame/commands.h"
#include "frame/dispatcher.h"
#include "frame/macro_runtime.h"
#include "frame/modules/command_codes.h"
#include "frame/modules/exchange/exchange_commands.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/file_picker.h"
#include "frame/modules/quit_command.h"
#include "frame/modules/search_dialog.h"
#include "frame/modules/worksheet_file.h"
#include "frame/password_prompt.h"
#include "frame/pointing.h"
#include "frame/prompts.h"
#include "platform/directory_services.h"
#include "platform/signal_watch.h"
#include "platform/file_services.h"
#include "ui/path_utils.h"

namespace frame {
namespace {

// Save: item 0 the whole worksheet from the last file name, item 1 a block
// (pointed after the name) from an empty default.
std::uint8_t SaveCommand(Program& program, std::uint8_t item) {
  modules::ProgramState& state = program.state;
  const bool block = item == kSaveBlock;
  std::string name;
  // The whole worksheet's default keeps the password mark of a protected
  // worksheet, as F8 does, so that a save from the menu does not write it
  // without its password unasked.
  std::string default_name = block ? std::string() : state.last_file_name;
  if (!block && state.file_password && !default_name.empty()) default_name += modules::kPasswordMark;
  if (AskFileName(program, kSavePrompt, default_name, kWorksheetMask, name)) return kStayInMenu;
  model::Block saved = formula::kWholeWorksheet;
  if (block) {
    saved = CurrentCellBlock(program);
    if (BlockPrompt(program, false, kSaveBlockPrompt, saved.first, saved.last)) return kStayInMenu;
  }
  return SaveAsking(program, name, saved.first, saved.last) ? kStayInMenu : kCommandDone;
}

// A typed directory becomes the current one; an empty answer opens the
// picker, whose moves between directories are the change (its pick is not
// used).
std::uint8_t NewDirectoryCommand(Program& program) {
  modules::ProgramState& state = program.state;
  std::string directory;
  if (StringPrompt(program, kNewDirectoryPrompt, "", kFileNameLength, directory)) return kStayInMenu;
  directory = ui::ExpandHome(directory);
  if (directory.empty()) {
    bool cancelled = false;
    if (state.entries.file_picker) state.entries.file_picker(modules::kAllFilesMask, modules::kPickName, cancelled);
    return kCommandDone;
  }
  const platform::IoResult result = platform::ChangeDirectory(directory);
  if (result != platform::kIoOk) state.ReportError(display::ErrorNumberForIoResult(result));
  return kCommandDone;
}

// Import: the file name (the picker on the type's files), then the import at
// the cell pointer.
std::uint8_t ImportCommand(Program& program, std::uint8_t type) {
  std::string name;
  if (AskFileName(program, kImportPrompt, "", exchange::ImportMask(type), name)) return kStayInMenu;
  if (program.state.entries.import_file) program.state.entries.import_file(name, type);
  return kCommandDone;
}

// Export: the whole worksheet for our own file type, else the block (Esc at
// its prompt exports the current cell: the command goes on to the file
// name), then the file name; a file of that name is replaced only after
// the "File exists" question of the save (Cancel writes nothing).
std::uint8_t ExportCommand(Program& program, std::uint8_t type) {
  model::Block block = formula::kWholeWorksheet;
  if (type != static_cast<std::uint8_t>(exchange::FileType::kWorksheet)) {
    block = CurrentCellBlock(program);
    if (BlockPrompt(program, false, kExportBlockPrompt, block.first, block.last)) block = CurrentCellBlock(program);
  }
  std::string name;
  if (AskFileName(program, kExportPrompt, "", exchange::ExportMask(type), name)) return kStayInMenu;
  // An existing file is replaced only after the question the save asks.
  if (const std::optional<std::string> existing = platform::FindExisting(exchange::ExportFileName(name, type));
      existing && AskBeforeReplacing(program, *existing)) {
    return kStayInMenu;
  }
  if (program.state.entries.export_file) program.state.entries.export_file(name, type, block.first, block.last);
  return kCommandDone;
}

// The question for the block of the file that a block combine takes.
bool AskSourceBlock(Program& program, std::string& text) {
  return StringPrompt(program, kCombineBlockPrompt, text, kFileNameLength, text);
}

}  // namespace

bool EditDialogText(Program& program, int column, int row, int width, int max_length, std::string& text) {
  const ui::MenuColours colours = program.state.config.GetMenuColours();
  LineEditRequest request;
  request.column = column;
  request.row = row;
  request.max_length = max_length;
  request.field_width = width;
  request.cursor = static_cast<int>(text.size()) + 1;
  request.text = text;
  request.prompt_colour = colours[ui::kMenuTextColour];
  request.text_colour = colours[ui::kMenuSelectBarColour];
  const LineEditResult result = EditLine(program.Screen(), request, PromptEditorHooks(program));
  if (result.cancelled) return true;
  text = result.text;
  return false;
}

bool AskFileName(Program& program, std::string_view prompt, std::string_view default_text, std::string_view mask,
                 std::string& name) {
  modules::ProgramState& state = program.state;
  if (StringPrompt(program, prompt, default_text, kFileNameLength, name)) return true;
  name = ui::ExpandHome(name);
  if (!name.empty()) return false;
  if (!state.entries.file_picker) return true;
  bool cancelled = false;
  name = state.entries.file_picker(mask, modules::kPickName, cancelled);
  return cancelled;
}

void NameNewWorksheet(Program& program, std::string_view name) {
  modules::ProgramState& state = program.state;
  state.last_file_name = std::string(name).substr(0, kFileNameLength);
  state.status_note = std::string(kNewFileNote) + state.last_file_name;
}

void RetrieveAsking(Program& program, std::string_view name, int option) {
  modules::ProgramState& state = program.state;
  if (!state.entries.retrieve) return;
  const modules::YesNoQuestion ask = [&program](std::string_view question) { return AskNoYes(program, question); };
  // A name that names no file changes nothing (the retrieve says so), so
  // there is nothing to ask about.
  const bool exists = platform::FindExisting(modules::WorksheetFileName(name)).has_value();
  if (exists && !modules::MayGiveUpWorksheet(state, ask, modules::kRetrieveQuestion)) return;
  state.entries.retrieve(name, option);
}

bool AskBeforeReplacing(Program& program, const std::string& existing) {
  constexpr int kCancel = 1;
  constexpr int kBackup = 3;
  ChoiceBoxRequest request;
  request.question = modules::kFileExistsQuestion;
  request.choices = {modules::kCancelAnswer, modules::kReplaceAnswer, modules::kBackupAnswer, ""};
  request.cancel_value = kCancel;
  const int choice = ChoiceBox(program, request);
  if (choice == kCancel) return true;
  return choice == kBackup && !modules::BackUpFile(program.state, existing);
}

bool SaveAsking(Program& program, std::string_view name, model::CellAddress first, model::CellAddress last) {
  modules::ProgramState& state = program.state;
  if (!state.entries.save) return false;
  if (const std::optional<std::string> other = modules::OtherFileReplaced(state, name)) {
    if (AskBeforeReplacing(program, *other)) return true;
  }
  state.entries.save(name, first, last);
  return false;
}

bool FileList(Program& program, int retrieve_option) {
  modules::ProgramState& state = program.state;
  modules::ModuleEntries& entries = state.entries;
  std::string mask;
  if (StringPrompt(program, kMaskPrompt, modules::kAllFilesMask, kMaskLength, mask)) return true;
  mask = ui::ExpandHome(mask);
  if (!entries.file_picker) return true;
  bool cancelled = false;
  const std::string name = entries.file_picker(mask, modules::kPickWithAction, cancelled);
  if (cancelled) return true;
  switch (state.picker_end_key) {
    case modules::PickerEndKey(2):
      RetrieveAsking(program, name, retrieve_option);
      break;
    case modules::PickerEndKey(3):
      if (entries.combine) entries.combine(name, modules::kCombineFromFileList);
      break;
    case modules::PickerEndKey(4):
      if (entries.import_file) {
        entries.import_file(name, modules::kImportFromFileList);
        state.recalc.Recalculate(state.CurrentCell(), false);
      }
      break;
    case modules::PickerEndKey(5):
      program.macros->OpenEditor(name, 1);
      break;
    case modules::PickerEndKey(7):
      if (entries.file_list_action) entries.file_list_action(name);
      break;
    default:
      break;
  }
  return false;
}

std::uint8_t RunFileCommand(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  modules::ModuleEntries& entries = state.entries;
  const std::uint8_t item = CommandItem(code);
  std::string name;
  switch (CommandGroup(code)) {
    case modules::kRetrieve:
      state.SetHelpTopic(kFileHelpTopic);
      if (AskFileName(program, kRetrievePrompt, "", kWorksheetMask, name)) return kStayInMenu;
      RetrieveAsking(program, name, modules::kRetrieveCommand);
      return kCommandDone;
    case modules::kCombine:
      state.SetHelpTopic(kCombineHelpTopic);
      if (AskFileName(program, kCombinePrompt, "", kWorksheetMask, name)) return kStayInMenu;
      if (entries.combine) entries.combine(name, item);
      return kCommandDone;
    case modules::kSave:
      state.SetHelpTopic(kFileHelpTopic);
      return SaveCommand(program, item);
    case modules::kDirectory:
      state.SetHelpTopic(kDirectoryHelpTopic);
      return NewDirectoryCommand(program);
    case modules::kFileList:
      state.SetHelpTopic(kDirectoryHelpTopic);
      return FileList(program, modules::kRetrieveCommand) ? kStayInMenu : kCommandDone;
    case modules::kImport:
      state.SetHelpTopic(modules::CommandTopicOf(modules::kImport));
      return ImportCommand(program, item);
    case modules::kExport:
      state.SetHelpTopic(modules::CommandTopicOf(modules::kExport));
      return ExportCommand(program, item);
    default:
      return kCommandDone;
  }
}

void InstallFileEntries(Program& program) {
  modules::ProgramState& state = program.state;
  state.ask_password = [&program](std::string_view prompt, modules::PasswordText& password) {
    return PasswordPrompt(program, prompt, password);
  };
  state.entries.combine = [&program](std::string_view name, int mode) {
    modules::CombineCommand(program.state, name, mode,
                            [&program](std::string& text) { return AskSourceBlock(program, text); });
  };
  state.entries.search_dialog = [&program] {
    modules::SearchDialogHooks hooks;
    hooks.edit_text = [&program](int column, int row, int width, int max_length, std::string& text) {
      return EditDialogText(program, column, row, width, max_length, text);
    };
    // The search block is pointed from the current cell, like the blocks of
    // the commands; a typed address or name gives any other block.
    hooks.point_block = [&program](model::Block& block) {
      block = CurrentCellBlock(program);
      return BlockPrompt(program, false, kSearchBlockPrompt, block.first, block.last);
    };
    return modules::SearchDialog(program.state, hooks);
  };
  exchange::ExchangeHooks exchange_hooks;
  // Esc at the keyboard, or a request from outside to end the program.
  exchange_hooks.esc_typed = [&program] { return program.keys.EscTyped() || platform::PendingEndSignal() != 0; };
  exchange_hooks.ask_report_file = [&program](std::string& name) {
    return StringPrompt(program, kReportFilePrompt, "", kFileNameLength, name);
  };
  exchange::InstallExchangeEntries(state, std::move(exchange_hooks));
}

}  // namespace frame
