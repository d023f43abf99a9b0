#include "frame/macro_commands.h"

#include <cstdio>
#include <string>

#include "frame/dispatcher.h"
#include "frame/file_menu_commands.h"
#include "frame/macro_runtime.h"
#include "frame/modules/command_codes.h"
#include "macro/macro_file.h"
#include "platform/file_services.h"
#include "ui/path_utils.h"

namespace frame {

namespace {

constexpr std::string_view kEditPrompt = "Macro to edit";
constexpr std::string_view kDeletePrompt = "Macro to delete";
constexpr std::string_view kRunPrompt = "Macro to run";

std::string MacroFile(std::string_view name) {
  return std::string(ui::ForceExtension(name, macro::kMacroExtension).view());
}

}  // namespace

std::uint8_t RunMacroCommand(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(kMacroHelpTopic);
  std::string name;
  switch (CommandGroup(code)) {
    case modules::kMacroEdit:
      if (AskFileName(program, kEditPrompt, "", kMacroMask, name) || name.empty()) return kStayInMenu;
      program.macros->OpenEditor(MacroFile(name), 1);
      return kCommandDone;
    case modules::kMacroDelete: {
      if (AskFileName(program, kDeletePrompt, "", kMacroMask, name) || name.empty()) return kStayInMenu;
      // Deleted without a question, as the command says; a missing file is
      // no error.
      if (const std::optional<std::string> path = platform::FindExisting(MacroFile(name))) std::remove(path->c_str());
      return kCommandDone;
    }
    case modules::kMacroList:
      if (state.entries.file_picker) {
        bool cancelled = false;
        state.entries.file_picker(kMacroMask, modules::kPickName, cancelled);
      }
      return kCommandDone;
    case modules::kMacroRun:
      if (AskFileName(program, kRunPrompt, "", kMacroMask, name) || name.empty()) return kStayInMenu;
      program.macros->StartMacro(name);
      return kCommandDone;
    default:
      return kCommandDone;
  }
}

}  // namespace frame
