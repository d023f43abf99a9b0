#include "setup/program/setup_program.h"

#include <array>
#include <string_view>

#include "setup/program/colour_presets.h"
#include "setup/program/colour_screen.h"
#include "setup/program/defaults_screen.h"
#include "setup/program/setup_boxes.h"
#include "setup/program/setup_screen.h"

namespace setup {
namespace {

enum MainValue : std::uint32_t {
  kQuitValue = 0,
  kUpdateValue = 1,
  kColoursValue = 2,
  kDefaultsValue = 3,
  kPresetsValue = 4,
  kFirstPresetValue = 100,
};

struct MainItem {
  std::string_view text;
  int position;
  std::uint32_t value;
  std::string_view description;
};

constexpr std::array<MainItem, 5> kMainBar = {{
    {"Colors", 2, kColoursValue, "Select the desired screen colors"},
    {"Defaults", 10, kDefaultsValue, "Select the default settings"},
    {"Update", 20, kUpdateValue, "Update the configuration and exit"},
    {"Quit", 28, kQuitValue, "Exit from setup WITHOUT updating configuration"},
    {"Presets", 34, kPresetsValue, "Choose a ready-made set of screen colors"},
}};
constexpr int kPresetsColumn = 34;
constexpr int kSubMenuRow = 4;

ui::MenuSystem* BuildMainBar(SetupScreen& screen) {
  ui::MenuLibrary& menus = screen.Menus();
  ui::MenuSystem* tree = menus.NewMenuSystem(ui::KeySet{});
  if (tree == nullptr) return nullptr;
  menus.NewMenu(1, 2, 1, ui::MenuKind::HorizontalBar, ui::kDoubleFrame, kSetupProgramMenuColours, "");
  for (const MainItem& item : kMainBar) {
    menus.AddMenuItem(item.text, item.position, 1, item.value, item.description);
    if (item.value != kPresetsValue) continue;
    menus.NewMenu(kPresetsColumn, kSubMenuRow, 1, ui::MenuKind::VerticalList, kJoiningFrame,
                  kSetupProgramMenuColours, "");
    int position = 1;
    for (const ColourPreset& preset : ColourPresets()) {
      menus.AddMenuItem(preset.name, position, 1, kFirstPresetValue + static_cast<std::uint32_t>(position - 1),
                        preset.description);
      ++position;
    }
    menus.EndMenu();
  }
  menus.EndMenu();
  menus.ResetMenus(tree);
  return tree;
}

// "Update": false when the file could not be written; the user has been
// told and nothing is lost.
bool Update(SetupScreen& screen, const SetupRun& run) {
  const platform::IoResult result = WriteConfigFile(run.config_path, screen.RecordToWrite());
  if (result == platform::kIoOk) return true;
  screen.Console().Beep();
  std::string question = "TBLITE.CFG could not be written (error " + std::to_string(result) + ")";
  QuestionBox(screen, question, {"OK", "", "", ""}, 1);
  return false;
}

}  // namespace

int RunSetupProgram(platform::Console& console, const SetupRun& run) {
  SetupScreen screen(console, LoadSetupConfig(run.config_path));
  screen.OnInputEnd(run.on_input_end);
  ui::MenuSystem* tree = BuildMainBar(screen);
  if (tree == nullptr) return 1;
  ui::MenuLibrary& menus = screen.Menus();
  screen.Grid().Clear();
  while (!screen.InputEnded()) {
    std::uint8_t key = 0;
    const std::uint32_t value = menus.RunMenu(tree, screen.MenuKeys(), key);
    menus.CloseMenus(tree, false);
    if (screen.InputEnded()) break;
    if (key == ui::kKeyCodeEsc) continue;
    if (value == kQuitValue || (value == kUpdateValue && Update(screen, run))) {
      screen.Grid().Clear();
      console.Present();
      break;
    }
    if (value == kColoursValue) RunColoursScreen(screen);
    if (value == kDefaultsValue) RunDefaultsScreen(screen);
    if (value >= kFirstPresetValue && value < kFirstPresetValue + ColourPresets().size()) {
      ApplyPreset(ColourPresets()[value - kFirstPresetValue], screen.Colours());
      RunColoursScreen(screen);
    }
  }
  menus.DisposeMenuSystem(tree);
  return 0;
}

}  // namespace setup
