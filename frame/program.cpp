#include "frame/program.h"

#include "display/grid.h"
#include "formula/formula_text.h"
#include "frame/modules/file_commands.h"

namespace frame {

Program::Program(platform::Console& screen) : console(screen), state(screen), keys(screen, state.mouse_table) {
  state.read_key = [this](platform::KeyPair& key) { return keys.ReadKey(key); };
  state.menu_keys = [this](std::uint8_t& code) { return keys.ReadMenuKey(code); };
  state.set_playback = [this](bool on) { return keys.SetPlayback(on); };
  // The worksheet-file entries: new worksheet, retrieve, save, combine and
  // the configuration writer.
  modules::InstallFileCommands(state);
}

void MakeWorksheetWindow(Program& program) {
  modules::ProgramState& state = program.state;
  display::GridTexts texts;
  texts.contents_text = [&state](const std::uint8_t* record, model::CellAddress address) {
    return state.ContentsText(record, address);
  };
  texts.formula_text = [&state](const std::uint8_t* record, model::CellAddress address) {
    std::string text = formula::FormulaText(record, address, state.FormulaTextContext());
    if (!text.empty() && text.front() == '=') text.erase(0, 1);
    return text;
  };
  program.grid = std::make_unique<display::WorksheetGrid>(program.Screen(), state.worksheet, std::move(texts));
  program.grid->SetScreenColours(state.config.GetScreenColours());
  program.grid->SetFormatSettings(state.FormatCharacters());
  state.grid = program.grid.get();
  state.structure.SetShowPage([&program](int page) { program.grid->ShowPage(page); });
}

Program::~Program() {
  state.grid = nullptr;
}

}  // namespace frame
