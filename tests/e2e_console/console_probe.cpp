// A test program for the terminal console: draws every character and every
// colour in known places and acts on a few keys, so that a test in a
// pseudo-terminal can check what reaches the terminal.
//
// Screen: rows 1-8 hold the 256 characters, 32 a row, in colour 07h;
// rows 10-17 hold an "X" in every colour, background 0-7 by row and
// foreground 0-15 by column; row 18 holds blinking cells 8Fh and C1h at
// columns 1 and 2; the last row shows the last action.
// Keys: l / m / n switch to 43 / 50 / 25 lines, b beeps, c cycles the
// cursor shape, s hands the terminal to the line-mode world until a line is
// typed, q quits.
#include <cstdio>
#include <string>

#include "platform/terminal_console.h"

namespace {

void Draw(platform::ScreenGrid& grid, const std::string& status) {
  grid.Clear(0x07);
  for (int byte = 0; byte < 256; ++byte)
    grid.Put(byte % 32 + 1, byte / 32 + 1, static_cast<std::uint8_t>(byte), 0x07);
  for (int background = 0; background < 8; ++background)
    for (int foreground = 0; foreground < 16; ++foreground)
      grid.Put(foreground + 1, 10 + background, 'X', static_cast<std::uint8_t>(background << 4 | foreground));
  grid.Put(1, 18, 'B', 0x8F);
  grid.Put(2, 18, 'B', 0xC1);
  const std::string line = status + " lines=" + std::to_string(grid.Lines());
  grid.PutText(1, grid.Lines(), line.data(), static_cast<int>(line.size()), 0x70);
}

}  // namespace

int main() {
  auto console = platform::TerminalConsole::Open();
  if (!console) return 2;
  std::string status = "ready";
  platform::CursorShape shape = platform::CursorShape::Underline;
  for (;;) {
    platform::ScreenGrid& grid = console->Grid();
    Draw(grid, status);
    grid.SetCursorShape(shape);
    grid.SetCursor(5, 20);
    console->Present();
    platform::KeyPair key;
    if (!console->ReadKey(key)) return 0;
    switch (key.extended ? 0 : key.code) {
      case 'l': status = console->SetLines(43) ? "long" : "refused"; break;
      case 'm': status = console->SetLines(50) ? "longer" : "refused"; break;
      case 'n': status = console->SetLines(25) ? "short" : "refused"; break;
      case 'b':
        console->Beep();
        status = "beeped";
        break;
      case 'c':
        shape = shape == platform::CursorShape::Underline ? platform::CursorShape::Block
                : shape == platform::CursorShape::Block   ? platform::CursorShape::Hidden
                                                          : platform::CursorShape::Underline;
        status = shape == platform::CursorShape::Block ? "block" : shape == platform::CursorShape::Hidden ? "hidden" : "underline";
        break;
      case 's': {
        console->Suspend();
        std::printf("line mode: type a line\n");
        std::fflush(stdout);
        char line[128];
        const bool got = std::fgets(line, sizeof line, stdin) != nullptr;
        console->Resume();
        status = got ? "resumed" : "no line";
        break;
      }
      case 'q': return 0;
      default: status = "key"; break;
    }
  }
}
