#include "frame/setup_picker.h"

#include <string>
#include <vector>

#include "frame/list_picker.h"

namespace frame {
namespace {

constexpr std::string_view kSetupPickerTitle = "Setup";

}  // namespace

bool SetupPicker(Program& program, int& index) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(kSetupPickerHelpTopic);
  std::vector<std::string> entries;
  for (int k = 1; k <= modules::kSetupNameCount; ++k) entries.emplace_back(state.print_setup.SetupName(k));
  int choice = 0;
  if (ListPicker(program, entries, kSetupPickerTitle, false, choice)) return true;
  index = choice;
  state.worksheet.modified = true;
  return false;
}

}  // namespace frame
