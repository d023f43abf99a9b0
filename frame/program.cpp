#include "frame/program.h"

#include "display/grid.h"

namespace frame {

Program::Program(platform::Console& screen) : console(screen), state(screen), keys(screen, state.mouse_table) {
  state.read_key = [this](platform::KeyPair& key) { return keys.ReadKey(key); };
  state.menu_keys = [this](std::uint8_t& code) { return keys.ReadMenuKey(code); };
  state.set_playback = [this](bool on) { return keys.SetPlayback(on); };
}

Program::~Program() {
  state.grid = nullptr;
}

}  // namespace frame
