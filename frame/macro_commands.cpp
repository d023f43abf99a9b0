#include "frame/macro_commands.h"

#include <cstdio>
#include <string>

#include "frame/choice_box.h"
#include "frame/dispatcher.h"
#include "frame/file_menu_commands.h"
#include "frame/macro_runtime.h"
#include "frame/modules/command_codes.h"
#include "frame/modules/editor/macro_editor.h"
#include "frame/prompts.h"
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

void InstallMacroEditorEntry(Program& program) {
  editor::EditorHooks hooks;
  hooks.ask_text = [&program](std::string_view prompt, std::string_view default_text, int max_length,
                              std::string& text) {
    return StringPrompt(program, prompt, default_text, max_length, text);
  };
  hooks.ask_number = [&program](std::string_view prompt, long default_value, long minimum, long maximum,
                                long& number) {
    return NumberPrompt(program, prompt, default_value, minimum, maximum, number);
  };
  hooks.choose = [&program](std::string_view question, const std::array<std::string_view, 3>& choices,
                            int cancel_value) {
    ChoiceBoxRequest request;
    request.question = question;
    request.choices = {choices[0], choices[1], choices[2], {}};
    request.cancel_value = cancel_value;
    return ChoiceBox(program, request);
  };
  hooks.insert_mode = [&program] { return program.keys.InsertMode(); };
  editor::InstallMacroEditor(program.state, std::move(hooks));
}

}  // namespace frame
