#include "frame/modules/program_state.h"

#include "display/grid.h"

namespace modules {

namespace {

constexpr int kWaitColumn = 77;
constexpr std::string_view kWaitText = "WAIT";
constexpr std::uint8_t kBlinkBit = 0x80;

}  // namespace

display::ErrorBoxHooks ProgramState::BoxHooks() {
  display::ErrorBoxHooks hooks;
  // The box is drawn into the grid; the screen shows it before its key.
  hooks.read_key = [this](platform::KeyPair& key) {
    console.Present();
    return read_key && read_key(key);
  };
  hooks.set_macro_keys = [this](bool on) { return set_playback ? set_playback(on) : false; };
  hooks.get_mouse_table = [this] { return mouse_table; };
  hooks.set_mouse_table = [this](const display::MouseTable& table) { mouse_table = table; };
  hooks.sound = [this](int duration_ms, int frequency_hz) { display::Beep(console, duration_ms, frequency_hz); };
  return hooks;
}

formula::Recalculation::Hooks ProgramState::RecalcHooks() {
  formula::Recalculation::Hooks hooks;
  hooks.evaluate = [this](const model::CellAddress& own) {
    evaluator.Evaluate(worksheet.cells.FindCell(own), formula::ToFormulaAddress(own), formula::EvaluationMode::kInPlace);
  };
  hooks.wait = [this](bool shown) { ShowWait(shown); };
  hooks.report = [this](int error) { ReportError(error); };
  hooks.pass = [this](bool running) { evaluator.lookups().SetActive(running); };
  return hooks;
}

void ProgramState::ShowWait(bool shown) {
  // A macro that switched the screen update off shows no "WAIT" either,
  // nor does work done while the screen's drawing is put off (the next key
  // is already waiting; the screen is not shown before it).
  if ((grid != nullptr && !grid->ScreenUpdate()) || console.Grid().Deferred()) return;
  platform::ScreenGrid& screen = console.Grid();
  const setup::ScreenColours colours = config.GetScreenColours();
  for (std::size_t i = 0; i < kWaitText.size(); ++i) {
    const int column = kWaitColumn + static_cast<int>(i);
    if (shown) {
      screen.Put(column, 1, static_cast<std::uint8_t>(kWaitText[i]), static_cast<std::uint8_t>(colours[2] | kBlinkBit));
    } else {
      screen.Put(column, 1, ' ', colours[0]);
    }
  }
  console.Present();
}

ProgramState::ProgramState(platform::Console& screen)
    : console(screen),
      layer(screen.Grid()),
      windows(layer),
      menus(layer),
      text_windows(screen.Grid()),
      error_box(windows, BoxHooks()),
      recalc(worksheet.cells, worksheet.settings, worksheet.modified, RecalcHooks()) {
  worksheet.cells.SetErrorReport([this](int error) { ReportError(error); });
  structure.SetErrorReport([this](int error) { ReportError(error); });
  const auto read_clock = [this] { return clock ? clock() : formula::SystemClock(); };
  evaluator.SetClock(read_clock);
  block_formulas.evaluator().SetClock(read_clock);
  block_formulas.reportError = [this](int error) { ReportError(error); };
  block_operations.formulas = &block_formulas;
  block_operations.SetWaitIndicator([this] { ShowWait(true); });
  moved_with_cells.blocks = {&search.block};
  // The print blocks and the blocks of the modules' bytes follow moves and
  // deletions through their modules' adjusters.
  moved_with_cells.follow = [this](const formula::CellsChange& change) { AdjustModuleBlocks(*this, change); };
  structure.SetStoredAddresses(&moved_with_cells);
}

formula::BlockOperations& ProgramState::BlockWalks() {
  block_formulas.separators = FormulaTextContext().separators;
  return block_operations;
}

formula::TextContext ProgramState::FormulaTextContext() {
  formula::TextContext context;
  context.separators.decimal = config.DecimalSeparator() == ',' ? ',' : '.';
  context.separators.argument = config.ArgumentSeparator() == ':' ? ':' : ',';
  context.references = engine_sheet.References();
  return context;
}

formula::CellEntryContext ProgramState::EntryContext() {
  formula::CellEntryContext context;
  const formula::TextContext text = FormulaTextContext();
  context.compile.separators = text.separators;
  context.compile.references = text.references;
  context.compile.report_error = [this](int error) { ReportError(error); };
  context.labelPrefix = worksheet.settings.DefaultLabelPrefix();
  context.clock = [this] {
    const formula::DateTime now = clock ? clock() : formula::SystemClock();
    return model::CalendarDate{now.year, now.month, now.day};
  };
  return context;
}

display::FormatSettings ProgramState::FormatCharacters() const {
  display::FormatSettings characters;
  characters.currency_symbol = config.CurrencySymbol();
  characters.currency_before = config.GetCurrencyPosition() != setup::CurrencyPosition::kSuffix;
  characters.decimal_separator = config.DecimalSeparator() == ',' ? ',' : '.';
  characters.thousands_separator = config.ThousandsSeparator() == '.' ? '.' : ',';
  return characters;
}

display::DialogColours ProgramState::DialogColours() const {
  const setup::ScreenColours colours = config.GetScreenColours();
  return display::DialogColours{colours[5], colours[6], colours[7]};
}

std::string ProgramState::ContentsText(const std::uint8_t* record, model::CellAddress address) {
  return formula::ContentsText(record, address, FormulaTextContext());
}

}  // namespace modules
