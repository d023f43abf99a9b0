#include "frame/graph_entries.h"

#include "frame/choice_box.h"
#include "frame/commands.h"
#include "frame/file_menu_commands.h"
#include "frame/list_picker.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/file_picker.h"
#include "frame/modules/graph/graph_commands.h"
#include "frame/modules/print/print_module.h"
#include "frame/pointing.h"
#include "frame/prompts.h"

namespace frame {

void InstallGraphEntries(Program& program) {
  graph::GraphHooks hooks;
  hooks.dialog.edit_text = [&program](int column, int row, int width, int max_length, std::string& text) {
    return EditDialogText(program, column, row, width, max_length, text);
  };
  hooks.ask_text = [&program](std::string_view prompt, std::string_view default_text, int max_length,
                              std::string& text) {
    return StringPrompt(program, prompt, default_text, max_length, text);
  };
  hooks.point_block = [&program](std::string_view prompt, model::Block& block) {
    return BlockPrompt(program, false, prompt, block.first, block.last);
  };
  hooks.pick = [&program](const std::vector<std::string>& entries, std::string_view title, int& choice) {
    return ListPicker(program, entries, title, false, choice);
  };
  hooks.ask_file_name = [&program](std::string_view prompt, std::string_view default_text, std::string& name) {
    return AskFileName(program, prompt, default_text, modules::kAllFilesMask, name);
  };
  // "File exists": Cancel (and Esc) keeps the file, Replace writes over it.
  hooks.may_replace = [&program](std::string_view) {
    constexpr int kCancel = 1;
    ChoiceBoxRequest request;
    request.question = modules::kFileExistsQuestion;
    request.choices = {modules::kCancelAnswer, modules::kReplaceAnswer, "", ""};
    request.cancel_value = kCancel;
    return ChoiceBox(program, request) != kCancel;
  };
  hooks.ask_no_yes = [&program](std::string_view question) { return AskNoYes(program, question); };
  // A macro's print stays open on the printer until another print starts.
  hooks.before_printer = [&program] {
    if (program.print) program.print->EndMacroPrint();
  };
  graph::InstallGraphEntries(program.state, std::move(hooks));
}

}  // namespace frame
