/*
 * Turns the output of a text device into teletype-style writing in one of several windows, each
 * lying over the screen or over a cell buffer of the caller. TtyInstall puts a routine into the
 * device that calls TtyWrite; each character then passes through TtyPut to PutCharacter, and a
 * break is looked for after the whole text. Window 0 takes its position from the screen cursor,
 * while the others keep their own. Calls made before TtyInstall or after TtyRemove do nothing.
 */
#include "display/text_window.h"

#include <algorithm>
#include <utility>

namespace display {

namespace {

constexpr int kMaxBufferSide = 255;  // buffer dimensions are 8-bit fields
constexpr int kTabWidth = 8;
constexpr std::uint8_t kBlank = ' ';

}  // namespace

std::uint8_t TextAttribute(int foreground, int background, bool blink, bool monochrome) {
  int attribute = 0;
  if (!monochrome) {
    // The background gets three bits because the top bit means blinking: foreground 14 on
    // background 1 gives 0x1E, or 0x9E when blinking.
    attribute = ((background & 0x07) << 4) | (foreground & 0x0F);
  } else if (foreground == 0 && background == 0) {
    attribute = 0;
  } else if (foreground == 0) {
    attribute = 0x70;
  } else {
    attribute = foreground & 0x0F;
    // In monochrome, a background other than 0 forces the low three foreground bits on: foreground
    // 2 on background 1 gives 0x17.
    if (background != 0) attribute = (attribute | 0x07) | ((background & 0x07) << 4);
  }
  if (blink) attribute |= 0x80;
  return static_cast<std::uint8_t>(attribute);
}

TextWindowDriver::TextWindowDriver(platform::ScreenGrid& screen, TtyHooks hooks)
    : screen_(screen), hooks_(std::move(hooks)) {}

// The device holds a routine that points to this object, so it must be taken out before the object
// goes. The device therefore has to live at least as long as the installation.
TextWindowDriver::~TextWindowDriver() { TtyRemove(); }

void TextWindowDriver::TtyInstall(TextDevice& device, std::uint8_t attribute) {
  // A second installation would save the driver's own routine as the former one, and TtyRemove
  // could then never restore the real one.
  if (Installed()) return;
  device_ = &device;
  former_routine_ = device.Exchange([this](std::string_view text) { TtyWrite(text); });
  windows_.fill(Window{});
  attribute_ = attribute;
  SetUpScreenWindow(windows_[0]);
  ReadBackCursor(windows_[0]);
  selected_ = 0;
}

void TextWindowDriver::TtyRemove() {
  if (!Installed()) return;
  // Selecting window 0 has to come before device_ is cleared, because TtySelect does nothing once
  // the driver counts as removed.
  TtySelect(0);
  device_->Exchange(std::move(former_routine_));
  former_routine_ = nullptr;
  device_ = nullptr;
}

void TextWindowDriver::TtySelect(int n) {
  if (!Installed() || n < 0 || n >= kWindowCount) return;
  Window& target = windows_[static_cast<std::size_t>(n)];
  if (!target.Defined()) return;
  if (selected_ == 0) {
    // Window 0 follows the screen cursor; the window taking over starts there.
    ReadBackCursor(windows_[0]);
    if (n != 0) {
      // The position is limited to the new window's buffer: screen column index 79 becomes 39 in a
      // buffer 40 wide.
      target.cursor_column = std::clamp(windows_[0].cursor_column, 0, target.buffer_width - 1);
      target.cursor_row = std::clamp(windows_[0].cursor_row, 0, target.buffer_height - 1);
    }
  }
  selected_ = n;
  if (n == 0) ShowCursor(windows_[0]);
}

void TextWindowDriver::TtyDefine(int n, std::span<platform::Cell> cells, int width, int height) {
  if (!Installed() || n < 1 || n >= kWindowCount) return;
  if (width < 1 || width > kMaxBufferSide || height < 1 || height > kMaxBufferSide) return;
  if (cells.size() < static_cast<std::size_t>(width * height)) return;
  Window window;
  // Only the pointer is kept, so the caller's cells must stay in place for as long as the window
  // can be used. They are laid out row by row.
  window.cells = cells.data();
  window.buffer_width = width;
  window.buffer_height = height;
  window.right = width;
  window.bottom = height;
  windows_[static_cast<std::size_t>(n)] = window;
}

void TextWindowDriver::TtyDefineScreen(int n) {
  if (!Installed() || n < 1 || n >= kWindowCount) return;
  Window window;
  SetUpScreenWindow(window);
  windows_[static_cast<std::size_t>(n)] = window;
}

void TextWindowDriver::TtySetWindow(int n, const platform::Rect& area) {
  if (!Installed() || n < 0 || n >= kWindowCount) return;
  Window& window = windows_[static_cast<std::size_t>(n)];
  if (!window.Defined()) return;
  if (area.left < 1 || area.top < 1 || area.right > window.buffer_width ||
      area.bottom > window.buffer_height || area.left > area.right || area.top > area.bottom)
    return;
  // The area counts from 1 with both edges included; the window stores left and top from 0 and
  // right and bottom as the first index outside. Columns 5 to 10 become left 4 and right 10, six
  // columns. An area that doesn't fit is ignored, not clipped.
  window.left = area.left - 1;
  window.top = area.top - 1;
  window.right = area.right;
  window.bottom = area.bottom;
  window.cursor_column = window.left;
  window.cursor_row = window.top;
  if (n == selected_) ShowCursor(window);
}

void TextWindowDriver::TtyWrite(std::string_view text) {
  for (char ch : text) TtyPut(ch);
  CheckBreak();
}

void TextWindowDriver::TtyPut(char ch) {
  if (!Installed()) return;
  Window& window = Current();
  // Window 0 reads the screen cursor before each character because other code may have moved it.
  // ShowCursor then writes the new position back; without that the next character would land on
  // the same cell.
  if (selected_ == 0)
    ReadBackCursor(window);
  else
    FollowScreenSize(window);
  PutCharacter(window, ch);
  ShowCursor(window);
}

void TextWindowDriver::TtyGoto(int column, int row) {
  if (!Installed()) return;
  Window& window = Current();
  FollowScreenSize(window);
  // Positions count from the corner of the buffer, not of the window, so the cursor may be placed
  // outside the window's edges.
  if (column < 1 || column > window.buffer_width || row < 1 || row > window.buffer_height) return;
  window.cursor_column = column - 1;
  window.cursor_row = row - 1;
  ShowCursor(window);
}

void TextWindowDriver::TtyScrollUp(const platform::Rect& area, int lines, std::uint8_t attribute) {
  if (!Installed()) return;
  Window& window = Current();
  FollowScreenSize(window);
  ScrollArea(window, area.left - 1, area.top - 1, area.right, area.bottom, lines, attribute);
}

void TextWindowDriver::TtyClear(const platform::Rect& area, std::uint8_t attribute) {
  if (!Installed()) return;
  Window& window = Current();
  FollowScreenSize(window);
  // A line count of 0 makes ScrollArea blank the whole area.
  ScrollArea(window, area.left - 1, area.top - 1, area.right, area.bottom, 0, attribute);
}

void TextWindowDriver::SetUpScreenWindow(Window& window) {
  window = Window{};
  window.screen = &screen_;
  window.buffer_width = screen_.Columns();
  window.buffer_height = screen_.Lines();
  window.right = window.buffer_width;
  window.bottom = window.buffer_height;
}

// A screen window follows the screen's size: after a change of line count it
// covers the new screen again.
void TextWindowDriver::FollowScreenSize(Window& window) {
  if (window.screen == nullptr) return;
  if (window.buffer_height == screen_.Lines() && window.buffer_width == screen_.Columns()) return;
  // The cursor is saved first because SetUpScreenWindow resets the record, including edges set by
  // TtySetWindow. Going from 50 to 25 lines, row index 49 becomes 24.
  const int column = window.cursor_column;
  const int row = window.cursor_row;
  SetUpScreenWindow(window);
  window.cursor_column = std::min(column, window.buffer_width - 1);
  window.cursor_row = std::min(row, window.buffer_height - 1);
}

void TextWindowDriver::ReadBackCursor(Window& window) {
  FollowScreenSize(window);
  if (&window == &windows_[0]) {
    window.cursor_column = std::clamp(screen_.CursorColumn() - 1, 0, window.buffer_width - 1);
    window.cursor_row = std::clamp(screen_.CursorRow() - 1, 0, window.buffer_height - 1);
  }
}

void TextWindowDriver::ShowCursor(const Window& window) {
  if (window.screen != nullptr) screen_.SetCursor(window.cursor_column + 1, window.cursor_row + 1);
}

void TextWindowDriver::PutCharacter(Window& window, char ch) {
  int& c = window.cursor_column;
  int& r = window.cursor_row;
  switch (ch) {
    case kTtyBell:
      if (hooks_.bell) hooks_.bell();
      return;
    case kTtyBackspace:
      // Backspace only moves and erases nothing. From the left edge it goes to the last column of
      // the line above, and in the top left corner it stays put.
      if (c > window.left) {
        --c;
      } else if (r > window.top) {
        c = window.right - 1;
        --r;
      }
      return;
    case kTtyTab:
      Tab(window);
      return;
    case kTtyLineFeed:
      LineFeed(window);
      return;
    case kTtyCarriageReturn:
      c = window.left;
      return;
    default:
      break;
  }
  // With the cursor outside the window's edges the character is dropped and the cursor doesn't
  // move.
  if (c < window.left || c >= window.right || r < window.top || r >= window.bottom) return;
  Store(window, c, r, static_cast<std::uint8_t>(ch));
  // This is true in the last column: for right 80, index 79 gives 81. The wrap happens at once, so
  // filling the bottom right cell already scrolls the window.
  if (c + 2 > window.right) {
    c = window.left;
    LineFeed(window);
  } else {
    ++c;
  }
}

void TextWindowDriver::LineFeed(Window& window) {
  // On the bottom line the text moves up and the cursor row stays. The column is left alone in
  // both cases.
  if (window.cursor_row + 2 > window.bottom)
    ScrollWindowUp(window);
  else
    ++window.cursor_row;
}

// Tab stops lie every eight columns counted back from the right edge. When
// fewer than eight columns remain the rest of the line is blanked and output
// continues on the next line.
void TextWindowDriver::Tab(Window& window) {
  int& c = window.cursor_column;
  const int r = window.cursor_row;
  if (c >= window.right || r >= window.bottom) return;
  const int remaining = window.right - (c + 1);  // columns to the right of the cursor
  // With right 80, a tab at index 0 has 79 columns remaining and advances 79 % 8 = 7; the next one
  // has 72 remaining and advances 8, to index 15.
  int advance = remaining % kTabWidth;
  // A cursor standing on a stop moves on to the next one. (Counting only
  // "more than eight" here would leave a tab with exactly eight columns to
  // the right doing nothing at all.)
  if (advance == 0 && remaining >= kTabWidth) advance = kTabWidth;
  for (int i = 0; i < advance; ++i) Store(window, c + i, r, kBlank);
  if (remaining < kTabWidth) {
    c = window.left;
    LineFeed(window);
  } else {
    c += advance;
  }
}

void TextWindowDriver::Store(Window& window, int column, int row, std::uint8_t character) {
  if (column < 0 || column >= window.buffer_width || row < 0 || row >= window.buffer_height) return;
  if (window.screen != nullptr) {
    screen_.Put(column + 1, row + 1, character, attribute_);
  } else {
    window.cells[static_cast<std::size_t>(row * window.buffer_width + column)] =
        platform::Cell{character, attribute_};
  }
}

void TextWindowDriver::ScrollWindowUp(Window& window) {
  ScrollArea(window, window.left, window.top, window.right, window.bottom, 1, attribute_);
}

// Scrolls columns left+1..right and rows top+1..bottom (the window record's
// edge convention) up by `lines`; 0 lines, or as many as the area holds,
// blank the whole area. The area is clipped to the buffer.
void TextWindowDriver::ScrollArea(Window& window, int left, int top, int right, int bottom,
                                  int lines, std::uint8_t attribute) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, window.buffer_width);
  bottom = std::min(bottom, window.buffer_height);
  if (left >= right || top >= bottom || lines < 0) return;
  const int height = bottom - top;
  // With `lines` equal to the height, each source row falls outside the area, so the copy loop
  // below writes only blanks.
  if (lines == 0 || lines > height) lines = height;
  auto cell_at = [&](int column, int row) -> platform::Cell {
    if (window.screen != nullptr) return screen_.At(column + 1, row + 1);
    return window.cells[static_cast<std::size_t>(row * window.buffer_width + column)];
  };
  auto put = [&](int column, int row, platform::Cell cell) {
    if (window.screen != nullptr)
      screen_.Put(column + 1, row + 1, cell.character, cell.attribute);
    else
      window.cells[static_cast<std::size_t>(row * window.buffer_width + column)] = cell;
  };
  // Rows are filled from the top down and each source lies further down, so it is read before it
  // is overwritten.
  for (int row = top; row < bottom; ++row) {
    const int source = row + lines;
    for (int column = left; column < right; ++column)
      put(column, row, source < bottom ? cell_at(column, source) : platform::Cell{kBlank, attribute});
  }
}

// Ctrl-Break is noticed after each write: output returns to the whole screen,
// typed-ahead keys are dropped, "^C" is shown and the program's break
// handler runs.
void TextWindowDriver::CheckBreak() {
  if (!break_checking_ || !Installed() || !hooks_.break_pressed || !hooks_.break_pressed()) return;
  TtySelect(0);
  if (hooks_.flush_keyboard) hooks_.flush_keyboard();
  // TtyPut is used because TtyWrite would check for a break again. The handler comes last, when
  // window 0 is selected and "^C" is already on the screen.
  TtyPut('^');
  TtyPut('C');
  if (hooks_.raise_break) hooks_.raise_break();
}

}  // namespace display
