/*
 * Points the blocks to print and passes the print commands on to the entries of the print module.
 * PrintBlock and PrintBorders share one helper that edits a block kept in the print settings,
 * while PrintCommand brackets a run between begin and end. InstallPrintModule gives the module its
 * way to ask, edit text and notice a request to stop.
 */
#include "frame/print_commands.h"

#include "frame/commands.h"
#include "frame/file_menu_commands.h"
#include "frame/modules/command_codes.h"
#include "frame/modules/print/print_module.h"
#include "frame/pointing.h"
#include "frame/prompts.h"
#include "platform/file_services.h"
#include "platform/signal_watch.h"

namespace frame {
namespace {

// A block prompt on a kept block: anchored on it when it is defined, from
// the current cell when not. Defined afterwards unless cancelled.
std::uint8_t PointKeptBlock(Program& program, std::string_view prompt, model::Block& block, bool& defined) {
  // Pointing works on a copy, so a cancelled prompt leaves the kept block and its defined flag
  // unchanged.
  model::Block pointed = defined ? block : CurrentCellBlock(program);
  if (BlockPrompt(program, defined, prompt, pointed.first, pointed.last)) return kStayInMenu;
  block = pointed;
  defined = true;
  return kStayInMenu;
}

}  // namespace

std::uint8_t PrintBlock(Program& program) {
  modules::PrintSettings& print = program.state.print;
  program.state.SetHelpTopic(modules::CommandTopicOf(modules::kPrintBlock));
  return PointKeptBlock(program, kPrintBlockPrompt, print.block, print.block_defined);
}

std::uint8_t PrintBorders(Program& program, std::uint8_t item) {
  if (item < 1 || item > 3) return kCommandDone;
  modules::PrintSettings& print = program.state.print;
  program.state.SetHelpTopic(modules::CommandTopicOf(modules::kPrintBorders));
  // Items count from 1 and the arrays from 0: item 2 gives kind 1 and the prompt "Border rows: ".
  const std::size_t kind = item - 1u;
  const std::string prompt =
      std::string(kBorderPromptStart) + std::string(kBorderWords[kind]) + std::string(kBorderPromptEnd);
  return PointKeptBlock(program, prompt, print.borders[kind], print.border_defined[kind]);
}

std::uint8_t PrintCommand(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  modules::ModuleEntries& entries = state.entries;
  platform::TakeIoResult();  // only what the print itself leaves counts
  switch (CommandGroup(code)) {
    case modules::kPrintGo:
    case modules::kPrintScreen:
      // When begin fails neither run nor end is called; once it succeeds, end is called even if no
      // run entry is set.
      if (entries.print_begin && entries.print_begin()) {
        const auto& run = CommandGroup(code) == modules::kPrintGo ? entries.print_run_25 : entries.print_run_26;
        if (run) run();
        if (entries.print_end) entries.print_end();
      }
      break;
    case modules::kPrintAction:
      if (entries.print_action_27) entries.print_action_27(CommandItem(code));
      break;
    default:
      return kCommandDone;
  }
  return state.error_box.ReportIoResult() ? kCommandDone : kStayInMenu;
}

void InstallPrintModule(Program& program) {
  print::PrintHooks hooks;
  // A true result means cancelled, and name then keeps its value.
  hooks.ask_file_name = [&program](std::string& name) {
    std::string answer;
    const bool cancelled = StringPrompt(program, print::kPrintFilePrompt, name, kFileNameLength, answer);
    if (!cancelled) name = answer;
    return cancelled;
  };
  hooks.edit_text = [&program](int column, int row, int width, int max_length, std::string& text) {
    return EditDialogText(program, column, row, width, max_length, text);
  };
  // A pending end signal counts as Esc, so a print can stop for it without a key being typed.
  hooks.esc_typed = [&program] { return program.keys.EscTyped() || platform::PendingEndSignal() != 0; };
  program.print = std::make_unique<print::PrintModule>(program.state, std::move(hooks));
}

}  // namespace frame
