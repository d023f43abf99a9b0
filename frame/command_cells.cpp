// Erasing the worksheet and blocks of cells.
#include "frame/choice_box.h"
#include "frame/commands.h"

namespace frame {

namespace {

constexpr int kChoiceYes = 2;
constexpr int kChoiceCancelled = 0;

}  // namespace

// A modified worksheet is emptied only after "Yes"; "No" ends the command,
// Esc keeps the menu.
std::uint8_t EraseWorksheet(Program& program) {
  modules::ProgramState& state = program.state;
  if (program.Worksheet().modified) {
    ChoiceBoxRequest request;
    request.question = "Erase modified worksheet?";
    request.choices = {"No", "Yes", "", ""};
    request.cancel_value = kChoiceCancelled;
    const int choice = ChoiceBox(program, request);
    if (choice == kChoiceCancelled) return kStayInMenu;
    if (choice != kChoiceYes) return kCommandDone;
  }
  if (state.entries.new_worksheet) state.entries.new_worksheet(modules::kNewWorksheetFromErase);
  return kCommandDone;
}

}  // namespace frame
