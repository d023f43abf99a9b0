/*
 * Collects a print as a flat list of text rows and lets the user scroll through it in a window
 * over the whole screen. Line and EndPage fill two parallel lists, the rows and the page each
 * belongs to, while the printing code runs. Show only reads them, so it is called once the pages
 * are in. It redraws the visible part for each key until the user leaves or no key can be read.
 */
#include "frame/modules/print/screen_preview.h"

#include <algorithm>

#include "frame/modules/file_dialog_box.h"
#include "ui/menu_keys.h"

namespace print {
namespace {

constexpr int kSideStep = 8;

}  // namespace

void ScreenPreview::Line(std::string_view text) {
  lines_.emplace_back(text);
  // pages_ counts ended pages, so a row of the page still being filled belongs to the next number.
  page_of_line_.push_back(pages_ + 1);
}

void ScreenPreview::EndPage() {
  ++pages_;
  // The mark row comes after the count has gone up, so it carries the number of the page it
  // closes: 1 for the first.
  lines_.emplace_back(platform::ScreenGrid::kColumns - 2, kPageEndMark);
  page_of_line_.push_back(pages_);
}

void ScreenPreview::Show(modules::ProgramState& state) const {
  platform::ScreenGrid& screen = state.console.Grid();
  const int rows = screen.Lines();
  modules::DialogBox box(state, platform::Rect{1, 1, screen.Columns(), rows}, title_);
  if (!box.IsOpen()) return;
  const ui::MenuColours colours = state.config.GetMenuColours();
  const int height = rows - 2;
  const int width = screen.Columns() - 2;
  const int count = static_cast<int>(lines_.size());
  // With 100 rows and a height of 23 the last top is 77; a print shorter than the window cannot
  // scroll.
  const int last_top = std::max(0, count - height);
  std::size_t widest = 0;
  for (const std::string& line : lines_) widest = std::max(widest, line.size());
  const int last_left = std::max(0, static_cast<int>(widest) - width);
  int top = 0, left = 0;
  for (;;) {
    for (int row = 0; row < height; ++row) {
      std::string text;
      if (top + row < count) {
        const std::string& line = lines_[static_cast<std::size_t>(top + row)];
        // A row that ends left of the window stays blank; substr would throw for a start beyond
        // the end.
        if (static_cast<int>(line.size()) > left) text = line.substr(static_cast<std::size_t>(left));
      }
      // Padding wipes what the previous draw left, and cutting keeps the row inside the frame.
      text.resize(static_cast<std::size_t>(width), ' ');
      screen.PutText(2, 2 + row, text.data(), width, colours[ui::kMenuTextColour]);
    }
    const int page = count == 0 ? 0 : page_of_line_[static_cast<std::size_t>(top)];
    std::string status = std::string(kPreviewPageWord) + std::to_string(page) + std::string(kPreviewOfWord) +
                         std::to_string(pages_) + " " + std::string(kPreviewKeys);
    screen.PutText(3, rows, status.data(), static_cast<int>(status.size()), colours[ui::kMenuFrameColour]);
    state.console.Present();
    platform::KeyPair key;
    if (!state.read_key || !state.read_key(key)) {
      box.Keep();
      return;
    }
    switch (ui::FoldKeyCode(key)) {
      case ui::kKeyCodeEsc:
      case ui::kKeyCodeEnter: return;
      case ui::kKeyCodeUp: top = std::max(0, top - 1); break;
      case ui::kKeyCodeDown: top = std::min(last_top, top + 1); break;
      case ui::kKeyCodePgUp: top = std::max(0, top - height); break;
      case ui::kKeyCodePgDn: top = std::min(last_top, top + height); break;
      case ui::kKeyCodeHome: top = 0; break;
      case ui::kKeyCodeEnd: top = last_top; break;
      case ui::kKeyCodeLeft: left = std::max(0, left - kSideStep); break;
      case ui::kKeyCodeRight: left = std::min(last_left, left + kSideStep); break;
      default: break;
    }
  }
}

}  // namespace print
