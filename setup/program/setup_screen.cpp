#include "setup/program/setup_screen.h"

namespace setup {

SetupScreen::SetupScreen(platform::Console& console, const ConfigRecord& record)
    : console_(console),
      layer_(console.Grid()),
      windows_(layer_),
      menus_(layer_),
      record_(record),
      colours_(record) {
  layer_.SetBlackAndWhite(true);
}

bool SetupScreen::ReadKey(platform::KeyPair& key) {
  if (ended_) return false;
  console_.Present();
  if (console_.ReadKey(key)) return true;
  ended_ = true;
  if (on_input_end_) on_input_end_();
  return false;
}

ui::KeySource SetupScreen::MenuKeys() {
  return [this](std::uint8_t& code) {
    platform::KeyPair key;
    if (!ReadKey(key)) return false;
    code = ui::FoldKeyCode(key);
    return true;
  };
}

ConfigRecord SetupScreen::RecordToWrite() const {
  ConfigRecord record = record_;
  colours_.StoreInto(record);
  ApplySetupSaveRules(record);
  return record;
}

}  // namespace setup
