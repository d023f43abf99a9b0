#include "frame/modules/exchange/report_window.h"

#include <algorithm>

#include "display/error_box.h"
#include "display/screen_layout.h"
#include "platform/cp437.h"
#include "platform/file_services.h"
#include "platform/scan_codes.h"
#include "ui/text_utils.h"
#include "ui/window.h"

namespace exchange {
namespace {

constexpr int kLeft = 2;
constexpr int kRight = 79;
constexpr int kTop = 4;  // below the prompt rows, which the save question uses
constexpr std::string_view kHint = "S save to a file   \x18\x19 PgUp PgDn scroll   Esc close";
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kEnter = 13;

struct Layout {
  int bottom;
  int visible;  // text rows
};

Layout LayoutFor(const modules::ProgramState& state) {
  const int bottom = std::max(kTop + 4, state.layer.Rows() - 1);
  return Layout{bottom, bottom - kTop - 2};
}

void Draw(modules::ProgramState& state, const Layout& layout, const std::vector<std::string>& lines, int first,
          const display::DialogColours& colours) {
  const int width = kRight - kLeft - 1;
  for (int row = 0; row < layout.visible - 1; ++row) {
    const std::size_t index = static_cast<std::size_t>(first + row);
    const std::string text = index < lines.size() ? lines[index] : std::string();
    state.layer.WriteText(kLeft + 1, kTop + 1 + row, ui::PadRight(std::string_view(text).substr(0, width - 1), width).view(),
                          colours.text);
  }
  state.layer.WriteText(kLeft + 1, layout.bottom - 1, ui::Center(kHint, width).view(), colours.highlight);
  state.console.Present();
}

}  // namespace

int SaveReport(std::string_view path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += platform::Cp437ToUtf8(line);
    text += '\n';
  }
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return display::ErrorNumberForIoResult(platform::WriteFileReplacing(path, bytes));
}

void ShowReportWindow(modules::ProgramState& state, std::string_view title, const std::vector<std::string>& lines,
                      const AskReportFile& ask_file) {
  const display::DialogColours colours = state.DialogColours();
  const Layout layout = LayoutFor(state);
  ui::WindowOptions options;
  options.x1 = kLeft;
  options.x2 = kRight;
  options.y1 = kTop;
  options.y2 = layout.bottom;
  options.framed = true;
  options.clear = true;
  options.text_colour = colours.text;
  options.frame_colour = colours.frame;
  options.title_colour = colours.frame;
  options.title = title;
  ui::Window* window = state.windows.NewWindow(options);
  if (window == nullptr) return;
  if (!state.windows.OpenWindow(window)) {
    state.windows.DisposeWindow(window);
    return;
  }
  const int page = std::max(1, layout.visible - 1);
  const int last_first = std::max(0, static_cast<int>(lines.size()) - page);
  int first = 0;
  for (;;) {
    Draw(state, layout, lines, first, colours);
    platform::KeyPair key;
    // Input that has ended for good stops the run where it is.
    if (!state.read_key || !state.read_key(key)) return;
    if (!key.extended && (key.code == kEsc || key.code == kEnter)) break;
    if (!key.extended && (key.code == 'S' || key.code == 's')) {
      std::string name;
      if (ask_file && !ask_file(name) && !name.empty()) {
        if (const int error = SaveReport(name, lines); error != 0) state.ReportError(error);
      }
      continue;
    }
    if (!key.extended) continue;
    switch (key.code) {
      case platform::scan::kUp: first = std::max(0, first - 1); break;
      case platform::scan::kDown: first = std::min(last_first, first + 1); break;
      case platform::scan::kPgUp: first = std::max(0, first - page); break;
      case platform::scan::kPgDn: first = std::min(last_first, first + page); break;
      case platform::scan::kHome: first = 0; break;
      case platform::scan::kEnd: first = last_first; break;
      default: break;
    }
  }
  state.windows.CloseWindow();
  state.windows.DisposeWindow(window);
}

}  // namespace exchange
