#include "frame/ready_screen.h"

#include "display/grid.h"
#include "display/screen_layout.h"
#include "display/value_format.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "ui/text_utils.h"

namespace frame {

namespace {

// Characters only: the colours on screen stay.
void WriteCharacters(platform::ScreenGrid& screen, int column, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = column + static_cast<int>(i);
    screen.Put(x, row, static_cast<std::uint8_t>(text[i]), screen.At(x, row).attribute);
  }
}

void WriteIndicator(Program& program, int column, std::string_view text, bool shown) {
  const setup::ScreenColours colours = program.state.config.GetScreenColours();
  const std::uint8_t attribute = shown ? colours[display::kBlockColour] : colours[display::kWorksheetColour];
  const std::string blanks(text.size(), ' ');
  const std::string_view shown_text = shown ? text : std::string_view(blanks);
  program.Screen().PutText(column, 1, shown_text.data(), static_cast<int>(shown_text.size()), attribute);
}

std::string Fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

}  // namespace

std::string StatusLineText(Program& program) {
  modules::ProgramState& state = program.state;
  const model::WorksheetSettings& settings = state.worksheet.settings;
  const model::CellAddress current = settings.currentCell;
  const std::uint8_t* record = state.worksheet.cells.FindCell(current);
  int width = settings.defaultColumnWidth;
  if (state.grid != nullptr) width = state.grid->Positions().Width(model::ColumnOf(current, settings.view));
  std::string line = "[";
  line += model::ViewName(settings.view);
  line += "] ";
  line += model::AddressText(current, settings.view);
  line += ": (W";
  line += std::to_string(width);
  line += ") ";
  line += model::KindName(model::RecordKindByte(record));
  line += " <";
  line += display::FormatNameText(model::RecordFormat(record), model::RecordDecimals(record));
  line += " ";
  line += state.print_setup.SetupName(model::RecordSetupIndex(record));
  line += ">";
  return Fitted(std::move(line), kStatusLength);
}

void WriteIndicators(Program& program) {
  const model::WorksheetSettings& settings = program.Settings();
  WriteIndicator(program, kCalcColumn, "CALC", settings.recalcPending);
  WriteIndicator(program, kCircColumn, "CIRC", program.state.recalc.Circular());
  WriteIndicator(program, kEndColumn, "END", program.ready.end_mode);
  WriteIndicator(program, kEditColumn, "EDIT", program.ready.editing);
}

void WriteReadyRows(Program& program) {
  modules::ProgramState& state = program.state;
  platform::ScreenGrid& screen = program.Screen();
  std::string status = state.status_note.empty() ? StatusLineText(program) : Fitted(state.status_note, kStatusLength);
  state.status_note.clear();
  WriteCharacters(screen, 1, display::kStatusRow, status);

  const model::CellAddress current = state.worksheet.settings.currentCell;
  const std::string contents = state.ContentsText(state.worksheet.cells.FindCell(current), current);
  WriteCharacters(screen, 1, display::kContentsRow, Fitted(contents, display::kScreenWidth));

  std::string field;
  if (program.ready.enter_move && program.ready.has_direction) {
    field = std::string(macro::ExtendedKeyName(program.ready.last_direction.code));
  }
  WriteCharacters(screen, kEnterMoveColumn, kEnterMoveRow, Fitted(field, kEnterMoveWidth));
  WriteIndicators(program);
}

void WriteKeyBar(Program& program, bool ctrl) {
  const std::string bar = Fitted(std::string(ctrl ? display::kCtrlKeyBarText : display::kKeyBarText), display::kScreenWidth);
  const setup::ScreenColours colours = program.state.config.GetScreenColours();
  platform::ScreenGrid& screen = program.Screen();
  screen.PutText(1, display::KeyBarRow(screen.Lines()), bar.data(), display::kScreenWidth, colours[display::kBlockColour]);
}

}  // namespace frame
