// The text-window output driver: the program's standard text output (start-up
// messages, shell notices, diagnostic lines) is written through it into a
// rectangular window of a character buffer, teletype fashion. It interprets
// bell, backspace, tab, line feed and carriage return, wraps at the right edge
// and scrolls the window when output passes its bottom.
//
// Eleven windows (0 to 10), each with its own buffer, edges and cursor.
// Window 0 is the whole screen grid and follows the screen's cursor: before
// each character its cursor is read back from the grid, after it the grid's
// cursor is set to where output goes next.
//
// Coordinates inside a window record are 0-based except the right and bottom
// edges, which are 1-based (a window covering the whole of an 80 × 25 buffer
// has left 0, top 0, right 80, bottom 25). The operations that take positions
// from callers (`TtyGoto`, the rectangles of scroll and clear) use the 1-based
// screen convention.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/screen_grid.h"

namespace display {

// The standard text device: everything the program writes as text goes to
// its current output routine. The driver takes the routine over while it is
// installed and gives the former one back when it is removed.
class TextDevice {
 public:
  using Routine = std::function<void(std::string_view)>;

  void Write(std::string_view text) const {
    if (routine_) routine_(text);
  }
  // Installs a new routine and returns the one it replaces.
  Routine Exchange(Routine routine) {
    Routine former = std::move(routine_);
    routine_ = std::move(routine);
    return former;
  }

 private:
  Routine routine_;
};

// What the driver asks of the machine besides the character buffers.
struct TtyHooks {
  std::function<void()> bell;            // sound the bell
  std::function<bool()> break_pressed;   // true once per Ctrl-Break press (reading clears it)
  std::function<void()> flush_keyboard;  // empty the keyboard buffer
  std::function<void()> raise_break;     // run the program's Ctrl-Break handler
};

// Text attribute for a requested foreground (0-15), background (0-7) and
// blink. On a monochrome display the request is mapped to what that display
// can show: both 0 give 0; foreground 0 on a background gives reverse video
// (70h); otherwise a requested background forces the foreground to at least
// light grey. Colour displays take the colours unchanged.
std::uint8_t TextAttribute(int foreground, int background, bool blink, bool monochrome);

// Character codes the driver interprets.
inline constexpr char kTtyBell = 7;
inline constexpr char kTtyBackspace = 8;
inline constexpr char kTtyTab = 9;
inline constexpr char kTtyLineFeed = 10;
inline constexpr char kTtyCarriageReturn = 13;

class TextWindowDriver {
 public:
  static constexpr int kWindowCount = 11;

  // One window record.
  struct Window {
    int buffer_width = 0;
    int buffer_height = 0;
    int left = 0;    // 0-based
    int top = 0;     // 0-based
    int right = 0;   // 1-based
    int bottom = 0;  // 1-based
    int cursor_column = 0;  // 0-based, inside the buffer
    int cursor_row = 0;
    platform::ScreenGrid* screen = nullptr;  // set when the buffer is the screen
    platform::Cell* cells = nullptr;         // set when the buffer is a block of memory
    bool Defined() const { return screen != nullptr || cells != nullptr; }
  };

  TextWindowDriver(platform::ScreenGrid& screen, TtyHooks hooks = {});
  ~TextWindowDriver();
  TextWindowDriver(const TextWindowDriver&) = delete;
  TextWindowDriver& operator=(const TextWindowDriver&) = delete;

  // Binds the standard text device to `TtyWrite`, clears the eleven window
  // records, takes `attribute` as the current text attribute, sets window 0
  // up as the whole screen and selects it. A second install is ignored. The
  // device must outlive the installation (the destructor removes the driver).
  void TtyInstall(TextDevice& device, std::uint8_t attribute);
  // Gives the device its former routine back and selects window 0. Does
  // nothing when the driver is not installed.
  void TtyRemove();
  bool Installed() const { return device_ != nullptr; }

  // Makes window n current (ignored unless installed, n is 0 to 10 and the
  // window is defined). Leaving window 0 hands its cursor position to window
  // n; selecting window 0 puts the screen cursor back at window 0's stored
  // position.
  void TtySelect(int n);
  int Selected() const { return selected_; }

  // Sets up window n (1 to 10) on a block of cells, width × height, row by
  // row. Ignored when not installed, n is out of range, a dimension is not 1
  // to 255, or the block is smaller than width × height.
  void TtyDefine(int n, std::span<platform::Cell> cells, int width, int height);
  // Sets up window n (1 to 10) on the screen grid.
  void TtyDefineScreen(int n);
  // Narrows window n to the 1-based, inclusive rectangle `area` of its
  // buffer; ignored when the rectangle is empty or leaves the buffer. The
  // cursor is put at the window's top-left corner.
  void TtySetWindow(int n, const platform::Rect& area);

  // The output routine: every character with `TtyPut`, then a pending
  // Ctrl-Break is handled when break checking is on.
  void TtyWrite(std::string_view text);
  // One character into the current window.
  void TtyPut(char ch);
  // Cursor to the 1-based (column, row) of the current window's buffer;
  // positions outside the buffer are ignored.
  void TtyGoto(int column, int row);
  // Scrolls the 1-based rectangle `area` of the current window's buffer up
  // by `lines` lines, the freed lines blank in `attribute`; `lines` of 0 or
  // at least the rectangle's height blanks all of it.
  void TtyScrollUp(const platform::Rect& area, int lines, std::uint8_t attribute);
  // Fills the 1-based rectangle `area` of the current window's buffer with
  // blanks in `attribute`.
  void TtyClear(const platform::Rect& area, std::uint8_t attribute);

  void SetAttribute(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t Attribute() const { return attribute_; }
  void SetBreakChecking(bool on) { break_checking_ = on; }
  bool BreakChecking() const { return break_checking_; }

  // The record of window n (0 to 10), for inspection.
  const Window& Record(int n) const { return windows_[static_cast<std::size_t>(n)]; }

 private:
  Window& Current() { return windows_[static_cast<std::size_t>(selected_)]; }
  void SetUpScreenWindow(Window& window);
  void FollowScreenSize(Window& window);
  void ReadBackCursor(Window& window);
  void ShowCursor(const Window& window);
  void PutCharacter(Window& window, char ch);
  void LineFeed(Window& window);
  void Tab(Window& window);
  void Store(Window& window, int column, int row, std::uint8_t character);
  void ScrollWindowUp(Window& window);
  void ScrollArea(Window& window, int left, int top, int right, int bottom, int lines,
                  std::uint8_t attribute);
  void CheckBreak();

  platform::ScreenGrid& screen_;
  TtyHooks hooks_;
  std::array<Window, kWindowCount> windows_{};
  TextDevice* device_ = nullptr;  // set while installed
  TextDevice::Routine former_routine_;
  int selected_ = 0;
  std::uint8_t attribute_ = 0x07;
  bool break_checking_ = true;
};

}  // namespace display
