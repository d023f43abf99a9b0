/*
 * Runs one line edit with its own help topic and with the macro source off, and puts both back
 * before the result is looked at. The password is stored only when the edit was neither cancelled
 * nor broken.
 */
#include "frame/password_prompt.h"

#include <span>
#include <string>

#include "frame/prompts.h"

namespace frame {

bool PasswordPrompt(Program& program, std::string_view prompt, modules::PasswordText& password) {
  password.Clear();
  modules::ProgramState& state = program.state;
  const std::uint32_t help_context = state.help_context;
  state.SetHelpTopic(kPasswordFileHelpTopic);
  const bool macro_source = program.keys.SetMacroSource(false);

  PromptWindow window(program);
  const std::string line = std::string(prompt) + ": ";
  const int max_length = static_cast<int>(modules::kMaxPasswordLength);
  // The field gets what the prompt leaves of the line, at most 64 columns and at least one even
  // when the prompt fills it.
  const int width = std::max(1, std::min(max_length, kPromptLineWidth - static_cast<int>(prompt.size())));
  LineEditRequest request = PromptWindowRequest(window, line, "", max_length, width);
  request.options = kPasswordPromptOptions;
  LineEditorHooks hooks = PromptEditorHooks(program);
  // Neither a range name nor a pointed block belongs in a password.
  hooks.pick_name = nullptr;
  hooks.point = nullptr;
  LineEditResult result = EditLine(program.Screen(), request, hooks);

  program.keys.SetMacroSource(macro_source);
  state.help_context = help_context;
  const bool cancelled = result.cancelled || result.broken;
  if (!cancelled) password.Assign(result.text);
  // Must follow Assign, which reads these bytes; a cancelled entry is wiped too.
  modules::WipeBytes(std::span(reinterpret_cast<std::uint8_t*>(result.text.data()), result.text.size()));
  return cancelled;
}

}  // namespace frame
