#include "frame/modules/mouse_click.h"

namespace modules {

void MouseClick(platform::KeyPair& key) {
  if (key == kRightButtonKey) key = platform::KeyPair{'/', false};
}

void InstallMouseClick(ProgramState& state) { state.entries.mouse_click = [](platform::KeyPair& key) { MouseClick(key); }; }

}  // namespace modules
