#include "frame/data_entries.h"

#include "frame/choice_box.h"
#include "frame/modules/data/data_commands.h"
#include "frame/pointing.h"
#include "frame/prompts.h"
#include "platform/signal_watch.h"

namespace frame {

void InstallDataEntries(Program& program) {
  data::DataCommandHooks hooks;
  hooks.point_block = [&program](std::string_view prompt, bool anchored, model::Block& block) {
    return BlockPrompt(program, anchored, prompt, block.first, block.last);
  };
  hooks.ask_text = [&program](std::string_view prompt, std::string_view default_text, int max_length,
                              std::string& text) { return StringPrompt(program, prompt, default_text, max_length, text); };
  hooks.choose = [&program](std::string_view question, const std::array<std::string_view, 4>& choices) {
    ChoiceBoxRequest request;
    request.question = question;
    request.choices = choices;
    request.cancel_value = 0;
    return ChoiceBox(program, request);
  };
  hooks.stop = [&program] { return program.keys.EscTyped() || platform::PendingEndSignal() != 0; };
  data::InstallDataCommands(program.state, std::move(hooks));
}

}  // namespace frame
