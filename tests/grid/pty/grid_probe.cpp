// A test program for the worksheet window on a real terminal: shows the
// sample worksheet through the terminal console and moves the cell pointer
// with the arrow keys, as the ready state does (hide, go to the cell, show).
// Keys: arrows move, r redraws the whole window, q quits.
#include <memory>

#include "display/grid.h"
#include "model/worksheet.h"
#include "platform/terminal_console.h"
#include "tests/grid/sample_worksheet.h"

namespace {

constexpr std::uint8_t kUp = 0x48;
constexpr std::uint8_t kDown = 0x50;
constexpr std::uint8_t kLeft = 0x4B;
constexpr std::uint8_t kRight = 0x4D;

model::CellAddress Moved(model::CellAddress a, std::uint8_t key) {
  auto step = [](std::int16_t v, int by) {
    int n = v + by;
    return static_cast<std::int16_t>(n < 0 ? 0 : n > model::kMaxCoordinate ? model::kMaxCoordinate : n);
  };
  if (key == kRight) a.axis1 = step(a.axis1, 1);
  if (key == kLeft) a.axis1 = step(a.axis1, -1);
  if (key == kDown) a.axis2 = step(a.axis2, 1);
  if (key == kUp) a.axis2 = step(a.axis2, -1);
  return a;
}

}  // namespace

int main() {
  auto console = platform::TerminalConsole::Open();
  if (!console) return 2;
  auto sheet = std::make_unique<model::Worksheet>();
  if (!display::testing::FillSampleWorksheet(*sheet)) return 3;
  display::WorksheetGrid grid(console->Grid(), *sheet, display::testing::SampleTexts(*sheet));
  grid.SetScreenColours(display::testing::kRoleColours);
  grid.RedrawWindow();
  grid.ShowCellPointer();
  console->Present();
  for (;;) {
    platform::KeyPair key;
    if (!console->ReadKey(key)) return 0;
    if (!key.extended && key.code == 'q') return 0;
    if (!key.extended && key.code == 'r') {
      grid.RedrawWindow();
    } else if (key.extended) {
      grid.HideCellPointer();
      grid.GoToCell(Moved(sheet->settings.currentCell, key.code));
    }
    grid.ShowCellPointer();
    console->Present();
  }
}
