#include "frame/program.h"

#include "display/grid.h"
#include "formula/formula_text.h"
#include "frame/data_entries.h"
#include "frame/file_menu_commands.h"
#include "frame/macro_commands.h"
#include "frame/graph_entries.h"
#include "frame/macro_runtime.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/menu_tree.h"
#include "frame/modules/mouse_click.h"
#include "frame/modules/quit_command.h"
#include "frame/modules/status_window.h"
#include "frame/modules/print/print_module.h"
#include "frame/print_commands.h"
#include "frame/prompts.h"
#include "frame/undo_commands.h"

namespace frame {

Program::Program(platform::Console& screen)
    : gate(screen), console(gate), state(gate), keys(gate, state.mouse_table) {
  gate.SetKeysWaiting([this] { return keys.KeysWaiting(); });
  // Someone watches the screen unless the keys come from a script.
  gate.SetTimedRefresh(true);
  keys.SetPresentGate(&gate);
  state.read_key = [this](platform::KeyPair& key) { return keys.ReadKey(key); };
  state.menu_keys = [this](std::uint8_t& code) { return keys.ReadMenuKey(code); };
  state.set_playback = [this](bool on) { return keys.SetMacroSource(on); };
  macros = std::make_unique<MacroRuntime>(*this);
  keys.SetMacroKeys(macros.get());
  // The worksheet-file entries: new worksheet, retrieve, save, combine and
  // the configuration writer.
  modules::InstallFileCommands(state);
  // The main menu tree, built once the configuration is read.
  modules::InstallMenuTree(state);
  // Quit asks through the choice box of the frame: "No" first, Esc is "No".
  modules::InstallQuitCommand(state, [this](std::string_view question) { return AskNoYes(*this, question); });
  modules::InstallStatusWindow(state);
  modules::InstallMouseClick(state);
  // The file entries that ask through the frame's prompts.
  InstallFileEntries(*this);
  // The macro editor, asking through the same prompts.
  InstallMacroEditorEntry(*this);
  InstallGraphEntries(*this);
  // The print module: the print entries and the macros' printer device.
  InstallPrintModule(*this);
  // The undo history's budget and the program's side of each step.
  InstallUndo(*this);
  // The sort and query commands of group 16h.
  InstallDataEntries(*this);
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
  // A drawing put off draws this program's window: it goes with it (the
  // screen outlives the program).
  Screen().Defer(nullptr);
  print.reset();
  keys.SetMacroKeys(nullptr);
  state.grid = nullptr;
}

}  // namespace frame
