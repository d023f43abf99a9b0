#include "platform/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bracketed_paste.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/scan_codes.h"
#include "platform/signal_watch.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultEscDelayMs = 100;
// Whole clicks kept for the key source; more are dropped.
constexpr std::size_t kClicksKept = 16;
// Bytes taken from the terminal at one read.
constexpr std::size_t kReadSize = 64 * 1024;
// While keys typed ahead wait, the screen is sent at most this often: each
// key of a long paste would otherwise draw the screen once.
constexpr auto kTypeAheadPresentInterval = std::chrono::milliseconds(40);  // ESCDELAY in the environment overrides it
// Without a live shift state, a key's modifiers count as held this long.
constexpr auto kDerivedShiftHold = std::chrono::milliseconds(400);

// xterm mouse reporting: button presses and releases and every movement
// (the mouse moves the pointer even with no button down), in the SGR
// encoding (no 223-column limit).
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

// The text colours of the screen (blue = 1, green = 2, ... as the adapter
// numbers them) as the terminal's colour numbers.
constexpr std::array<short, 8> kTerminalColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// One terminal console at a time: there is one terminal.
bool g_open = false;

// What a fatal ending needs to give the terminal back without ncurses and
// without memory: the terminal's modes before the console took it over, and
// the bytes that end mouse reporting, reset the colours, show the cursor and
// leave the alternate screen.
struct termios g_saved_modes {};
bool g_modes_saved = false;
std::array<char, 256> g_restore_bytes{};
std::size_t g_restore_length = 0;

void AppendRestoreBytes(std::string_view bytes) {
  const std::size_t room = g_restore_bytes.size() - g_restore_length;
  const std::size_t n = std::min(room, bytes.size());
  std::memcpy(g_restore_bytes.data() + g_restore_length, bytes.data(), n);
  g_restore_length += n;
}

void WriteRaw(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A string capability of the terminal, empty when it has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// TBLITE_MOUSE=off (or 0, no) leaves mouse reporting off, so that the
// terminal's own text selection works.
bool MouseSwitchedOff() {
  const char* text = std::getenv("TBLITE_MOUSE");
  if (text == nullptr) return false;
  const std::string_view value = text;
  return value == "off" || value == "0" || value == "no";
}

int EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscDelayMs;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 10000) return kDefaultEscDelayMs;
  return static_cast<int>(value);
}

// The Linux console's shift keys and lock lights; false elsewhere.
bool ReadLinuxShiftState(std::uint8_t& bits) {
  char request = TIOCL_GETSHIFTSTATE;
  if (ioctl(STDIN_FILENO, TIOCLINUX, &request) < 0) return false;
  const auto held = static_cast<unsigned char>(request);
  bits = 0;
  const bool sided = held & ((1 << KG_SHIFTL) | (1 << KG_SHIFTR));
  if (sided) {
    if (held & (1 << KG_SHIFTL)) bits |= kShiftLeft;
    if (held & (1 << KG_SHIFTR)) bits |= kShiftRight;
  } else if (held & (1 << KG_SHIFT)) {
    bits |= kShiftLeft;
  }
  if (held & ((1 << KG_CTRL) | (1 << KG_CTRLL) | (1 << KG_CTRLR))) bits |= kShiftCtrl;
  if (held & ((1 << KG_ALT) | (1 << KG_ALTGR))) bits |= kShiftAlt;
  char leds = 0;
  if (ioctl(STDIN_FILENO, KDGKBLED, &leds) == 0) {
    if (leds & LED_SCR) bits |= kShiftScrollLock;
    if (leds & LED_NUM) bits |= kShiftNumLock;
    if (leds & LED_CAP) bits |= kShiftCapsLock;
  }
  return true;
}

}  // namespace

struct TerminalConsole::State {
  SCREEN* screen = nullptr;

  ScreenGrid grid;
  std::vector<Cell> shown;  // what the terminal shows, valid unless full_redraw
  bool full_redraw = true;
  bool showing_message = false;
  std::optional<CursorShape> shown_shape;  // none: unknown, set it next time
  std::string cursor_style;                // the terminal's set-cursor-style string, if any
  std::string cursor_style_reset;

  // Colours: the terminal's colour count, whether it can blink, and the
  // colour pairs made so far, by foreground * 16 + background.
  int colours = 0;
  bool can_blink = false;
  std::array<int, 256> pair_of{};  // 1 + pair number, 0 = none yet
  int next_pair = 1;

  std::string pending;  // bytes read, not yet decoded
  // A bracketed paste under way: its bytes are gathered, not decoded.
  std::optional<PasteCollector> paste;
  // The texts of the paste keys in `keys`, in order, with their bytes in
  // all; and the text of the paste key ReadKey handed out last.
  std::deque<PastedText> pastes;
  std::size_t paste_bytes = 0;
  std::optional<PastedText> handed_out_paste;
  bool present_deferred = false;  // a Present skipped while keys waited
  Clock::time_point last_present{};
  Clock::time_point last_byte{};
  std::deque<KeyPair> keys;
  bool input_ended = false;
  int esc_delay_ms = kDefaultEscDelayMs;

  bool mouse_on = false;
  MouseState mouse;
  MouseClick press;  // the last press, while its button is held
  bool press_held = false;
  std::deque<MouseClick> clicks;  // whole clicks not yet taken

  int refused = 0;  // characters refused since the key source last asked
  char32_t first_refused = 0;

  bool live_shift = false;
  std::uint8_t derived_shift = 0;
  Clock::time_point derived_at{};
  bool insert_on = false;

  explicit State(int lines) : grid(lines) {}

  // ---- output ----
  int PairFor(int foreground, int background) {
    const auto slot = static_cast<std::size_t>(foreground * 16 + background);
    if (pair_of[slot] == 0) {
      if (next_pair >= COLOR_PAIRS) return 0;
      if (init_extended_pair(next_pair, foreground, background) == ERR) return 0;
      pair_of[slot] = 1 + next_pair++;
    }
    return pair_of[slot] - 1;
  }

  // A text attribute as terminal attributes and a colour pair: sixteen
  // colours where the terminal has them, else eight with bold for the bright
  // foregrounds; blink as blink, or as a bright background where the
  // terminal has sixteen colours and no blink.
  void Style(std::uint8_t attribute, attr_t& attrs, int& pair) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const bool blink = (attribute & 0x80) != 0;
    attrs = A_NORMAL;
    pair = 0;
    if (colours >= 16) {
      const int bright_background = blink && !can_blink ? 8 : 0;
      if (blink && can_blink) attrs |= A_BLINK;
      pair = PairFor(kTerminalColour[foreground & 7] + (foreground & 8),
                     kTerminalColour[static_cast<std::size_t>(background)] + bright_background);
    } else if (colours >= 8) {
      if (foreground & 8) attrs |= A_BOLD;
      if (blink) attrs |= A_BLINK;
      pair = PairFor(kTerminalColour[foreground & 7], kTerminalColour[static_cast<std::size_t>(background)]);
    } else {
      // Monochrome: light backgrounds as reverse video, bright as bold, and
      // blue on black as underline, as a monochrome adapter shows them.
      if (background != 0) attrs |= A_REVERSE;
      if (foreground & 8) attrs |= A_BOLD;
      if ((foreground & 7) == 1 && background == 0) attrs |= A_UNDERLINE;
      if (blink) attrs |= A_BLINK;
    }
  }

  void DrawCell(int column, int row, const Cell& cell) {
    attr_t attrs = A_NORMAL;
    int pair = 0;
    Style(cell.attribute, attrs, pair);
    const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, 0, &pair);
    mvadd_wch(row - 1, column - 1, &cc);  // ERR at the very last cell is expected
  }

  // Block and underline as the terminal's cursor styles where it has them
  // (steady block 2, steady underline 4), else as its very visible and
  // normal cursor.
  void ShowCursorShape(CursorShape shape) {
    if (shown_shape == shape) return;
    shown_shape = shape;
    if (shape == CursorShape::Hidden) {
      curs_set(0);
      return;
    }
    if (!cursor_style.empty()) {
      curs_set(1);
      // Straight to the terminal: ncurses would hold it in a stdio buffer.
      WriteRaw(tiparm(cursor_style.c_str(), shape == CursorShape::Block ? 2 : 4));
      return;
    }
    if (curs_set(shape == CursorShape::Block ? 2 : 1) == ERR) curs_set(1);
  }

  void ShowTooSmall(int rows, int columns) {
    if (!showing_message) {
      erase();
      attrset(A_NORMAL);
      const std::string lines[] = {
          "The terminal is too small.",
          "It needs " + std::to_string(ScreenGrid::kColumns) + " columns and " + std::to_string(grid.Lines()) +
              " lines;",
          "it has " + std::to_string(columns) + " columns and " + std::to_string(rows) + " lines.",
          "Make the window larger to go on.",
          "Keys typed until then are ignored.",
      };
      int row = 0;
      for (const std::string& line : lines) {
        for (std::size_t at = 0; at < line.size() && row < rows; at += static_cast<std::size_t>(columns))
          mvaddnstr(row++, 0, line.c_str() + at, columns);
      }
      ShowCursorShape(CursorShape::Hidden);
      showing_message = true;
      full_redraw = true;
    }
    refresh();
  }

  void Present() {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    if (columns < ScreenGrid::kColumns || rows < grid.Lines()) {
      ShowTooSmall(rows, columns);
      return;
    }
    showing_message = false;
    const std::vector<Cell>& cells = grid.Cells();
    if (full_redraw || shown.size() != cells.size()) {
      erase();
      shown.assign(cells.size(), Cell{});
      for (int row = 1; row <= grid.Lines(); ++row)
        for (int column = 1; column <= ScreenGrid::kColumns; ++column) DrawCell(column, row, grid.At(column, row));
      full_redraw = false;
    } else {
      for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == shown[i]) continue;
        const int row = static_cast<int>(i) / ScreenGrid::kColumns + 1;
        const int column = static_cast<int>(i) % ScreenGrid::kColumns + 1;
        DrawCell(column, row, cells[i]);
      }
    }
    shown = cells;
    ShowCursorShape(grid.Shape());
    move(std::clamp(grid.CursorRow(), 1, grid.Lines()) - 1, std::clamp(grid.CursorColumn(), 1, ScreenGrid::kColumns) - 1);
    refresh();
  }

  void Resized() {
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    full_redraw = true;
    showing_message = false;
    Present();
  }

  // ---- input ----
  int EscWaitLeft() const {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_byte).count();
    return static_cast<int>(std::max<long long>(0, esc_delay_ms - waited));
  }

  void DeliverKey(KeyPair key, std::uint8_t shift) {
    // Keys typed while the screen cannot be seen would act blind.
    if (showing_message) {
      beep();
      return;
    }
    std::uint8_t held = 0;
    if (live_shift && ReadLinuxShiftState(held)) {
      if (shift == 0) key = WithHeldModifiers(key, held);
    } else {
      derived_shift = shift;
      derived_at = Clock::now();
    }
    if (key == KeyPair{82, true}) insert_on = !insert_on;  // Ins toggles the Insert bit
    keys.push_back(key);
  }

  void DeliverMouse(const MouseReport& report) {
    // A wheel step is a step up or down, as the cursor keys give it.
    if (report.wheel) {
      if (report.pressed && report.button <= 1) keys.push_back(KeyPair{report.button == 0 ? scan::kUp : scan::kDown, true});
      return;
    }
    mouse.column = report.column;
    mouse.row = report.row;
    if (report.motion) return;
    if (report.button == 3) {
      mouse.left = mouse.middle = mouse.right = false;
      return;
    }
    bool& button = report.button == 0 ? mouse.left : report.button == 1 ? mouse.middle : mouse.right;
    if (report.pressed) {
      press = MouseClick{report.button, report.column, report.row};
      press_held = true;
    } else if (press_held && press.button == report.button && clicks.size() < kClicksKept) {
      clicks.push_back(press);
      press_held = false;
    }
    button = report.pressed;
  }

  // A whole paste: its key joins the keys, its text waits beside them.
  // Pastes waiting unread count against one paste limit together, so that
  // pasting faster than the program reads cannot cost unbounded memory.
  void DeliverPaste(PastedText text) {
    if (showing_message) {
      beep();
      return;
    }
    if (paste_bytes + text.text.size() > kPasteLimit) text = PastedText{"", true, 0, 0};
    paste_bytes += text.text.size();
    pastes.push_back(std::move(text));
    keys.push_back(kPasteKey);
  }

  // The time to wait for more bytes before what has been read is decoded
  // as it stands (the Esc timeout), or -1 to wait without limit: nothing is
  // unread, or a paste waits for the rest of its text.
  int UnfinishedInputWait() const {
    if (pending.empty() || paste) return -1;
    return EscWaitLeft();
  }

  // Decodes what has been read; true when that gave a key or a mouse change.
  bool DecodePending() {
    bool happened = false;
    const bool complete = input_ended || EscWaitLeft() == 0;
    // One pass over what was read, erased once at the end: a paste of a
    // megabyte is read in bulk, not shifted down a key at a time.
    std::size_t used = 0;
    while (used < pending.size() || (paste && input_ended)) {
      if (paste) {
        used += paste->Take(std::string_view(pending).substr(used));
        // The input ending inside a paste ends the paste.
        if (!paste->Done() && !input_ended) break;
        DeliverPaste(paste->Finish());
        paste.reset();
        happened = true;
        continue;
      }
      const DecodedInput in = DecodeInput(std::string_view(pending).substr(used), complete);
      if (in.kind == InputKind::NeedMore) break;
      if (in.kind == InputKind::PasteStart) {
        paste.emplace();
        used += in.length;
        continue;
      }
      used += std::max<std::size_t>(in.length, 1);
      if (in.kind == InputKind::Key) DeliverKey(in.key, in.shift);
      if (in.kind == InputKind::Mouse) DeliverMouse(in.mouse);
      if (in.kind == InputKind::Nothing && in.refused != 0 && !showing_message) {
        if (refused++ == 0) first_refused = in.refused;
        happened = true;
      }
      happened |= in.kind == InputKind::Key || in.kind == InputKind::Mouse;
    }
    pending.erase(0, used);
    return happened;
  }

  // Waits up to `timeout_ms` (-1: no limit) for bytes, a resize or the end;
  // true when something happened.
  bool Pump(int timeout_ms) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    bool happened = false;
    if (ready < 0 && errno != EINTR) input_ended = true;
    if (ready > 0 && (fds[1].revents & POLLIN)) DrainWake();
    if (PendingEndSignal() != 0) input_ended = true;
    if (TakeResize()) {
      Resized();
      happened = true;
    }
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[kReadSize];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n > 0) {
        pending.append(buffer, static_cast<std::size_t>(n));
        last_byte = Clock::now();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        input_ended = true;
      }
    }
    happened |= DecodePending();
    return happened || input_ended;
  }

  void ResetCursorStyle() {
    if (!cursor_style.empty() && !cursor_style_reset.empty()) WriteRaw(cursor_style_reset);
  }

  void MouseReporting(bool on) {
    if (!mouse_on) return;
    WriteRaw(on ? kMouseOn : kMouseOff);
  }

  // Bracketed paste is on while the console has the terminal, so that a
  // paste arrives whole and the shell afterwards gets plain pastes again.
  static void BracketedPaste(bool on) { WriteRaw(on ? kBracketedPasteOn : kBracketedPasteOff); }
};

std::unique_ptr<TerminalConsole> TerminalConsole::Open(int lines) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || g_open) return nullptr;
  // Only the character type follows the user's locale (ncurses needs it for
  // UTF-8); numbers keep the C locale's decimal point everywhere else.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  // Our handlers go in first, so that ncurses leaves SIGWINCH to us.
  if (!WatchSignals()) return nullptr;
  g_modes_saved = tcgetattr(STDIN_FILENO, &g_saved_modes) == 0;
  auto state = std::make_unique<State>(lines);
  state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr) return nullptr;
  g_open = true;
  set_term(state->screen);
  raw();
  noecho();
  nonl();
  if (has_colors()) {
    start_color();
    state->colours = COLORS;
    // Eight colours give 64 combinations and the terminal 64 pairs, one of
    // them (pair 0) its default colours: take those as light grey on black,
    // the screen's usual colour, so that every combination has a pair.
    if (COLORS < 16 && assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK)
      state->pair_of[static_cast<std::size_t>(COLOR_WHITE * 16 + COLOR_BLACK)] = 1;
  }
  state->can_blink = !Capability("blink").empty();
  state->mouse_on = !Capability("kmous").empty() && !MouseSwitchedOff();
  state->cursor_style = Capability("Ss");
  state->cursor_style_reset = Capability("Se");
  state->mouse.present = state->mouse_on;
  state->esc_delay_ms = EscDelayFromEnvironment();
  std::uint8_t probe = 0;
  state->live_shift = ReadLinuxShiftState(probe);
  refresh();  // the terminal's set-up goes out first: what is sent before it is lost
  state->Present();
  state->MouseReporting(true);
  State::BracketedPaste(true);
  g_restore_length = 0;
  if (state->mouse_on) AppendRestoreBytes(kMouseOff);
  AppendRestoreBytes(kBracketedPasteOff);
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) AppendRestoreBytes(Capability(name));
  if (!state->cursor_style_reset.empty()) AppendRestoreBytes(state->cursor_style_reset);
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(state)));
}

TerminalConsole::TerminalConsole(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalConsole::~TerminalConsole() {
  state_->MouseReporting(false);
  State::BracketedPaste(false);
  state_->ResetCursorStyle();
  endwin();
  delscreen(state_->screen);
  g_open = false;
  g_restore_length = 0;
}

void TerminalConsole::RestoreAfterFatalError() {
  if (!g_open) return;
  WriteRaw(std::string_view(g_restore_bytes.data(), g_restore_length));
  WriteRaw("\r\n");
  if (g_modes_saved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved_modes);
  g_open = false;
}

ScreenGrid& TerminalConsole::Grid() { return state_->grid; }

void TerminalConsole::Present() {
  const auto now = Clock::now();
  if (!state_->keys.empty() && now - state_->last_present < kTypeAheadPresentInterval) {
    state_->present_deferred = true;
    return;
  }
  state_->present_deferred = false;
  state_->last_present = now;
  state_->Present();
}

void TerminalConsole::PresentDeferred() {
  if (state_->present_deferred) Present();
}

bool TerminalConsole::KeyAvailable() {
  if (state_->keys.empty() && !state_->input_ended) state_->Pump(0);
  return !state_->keys.empty() || state_->input_ended;
}

bool TerminalConsole::WaitForInput(int milliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  for (;;) {
    if (!state_->keys.empty()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    int wait = static_cast<int>(std::max<long long>(left, 0));
    if (const int unfinished = state_->UnfinishedInputWait(); unfinished >= 0) wait = std::min(wait, unfinished);
    PresentDeferred();
    if (state_->Pump(wait) || state_->input_ended) return true;
    if (Clock::now() >= deadline) return !state_->keys.empty();
  }
}

bool TerminalConsole::ReadKey(KeyPair& key) {
  for (;;) {
    if (!state_->keys.empty()) {
      key = state_->keys.front();
      state_->keys.pop_front();
      if (key == kPasteKey && !state_->pastes.empty()) {
        state_->paste_bytes -= state_->pastes.front().text.size();
        state_->handed_out_paste = std::move(state_->pastes.front());
        state_->pastes.pop_front();
      }
      return true;
    }
    if (state_->input_ended) {
      state_->DecodePending();
      if (state_->keys.empty()) return false;
      continue;
    }
    PresentDeferred();
    state_->Pump(state_->UnfinishedInputWait());
  }
}

std::uint8_t TerminalConsole::ShiftState() {
  std::uint8_t bits = 0;
  if (!(state_->live_shift && ReadLinuxShiftState(bits))) {
    if (Clock::now() - state_->derived_at < kDerivedShiftHold) bits = state_->derived_shift;
  }
  if (state_->insert_on) bits |= kShiftInsert;
  return bits;
}

MouseState TerminalConsole::Mouse() {
  if (state_->keys.empty()) state_->Pump(0);
  return state_->mouse;
}

bool TerminalConsole::TakeMouseClick(MouseClick& click) {
  if (state_->clicks.empty()) state_->Pump(0);
  if (state_->clicks.empty()) return false;
  click = state_->clicks.front();
  state_->clicks.pop_front();
  return true;
}

int TerminalConsole::TakeRefusedCharacters(char32_t& first) {
  first = state_->first_refused;
  const int count = state_->refused;
  state_->refused = 0;
  state_->first_refused = 0;
  return count;
}

bool TerminalConsole::TakePaste(PastedText& paste) {
  if (!state_->handed_out_paste) return false;
  paste = std::move(*state_->handed_out_paste);
  state_->handed_out_paste.reset();
  return true;
}

void TerminalConsole::Beep() { beep(); }

bool TerminalConsole::SetLines(int lines) {
  if (lines != 25 && lines != 43 && lines != 50) return false;
  if (lines != 25 && LINES < lines) return false;
  state_->grid.SetLines(lines);
  state_->full_redraw = true;
  return true;
}

void TerminalConsole::Suspend() {
  state_->MouseReporting(false);
  State::BracketedPaste(false);
  state_->ResetCursorStyle();
  endwin();
}

void TerminalConsole::Resume() {
  reset_prog_mode();
  // The terminal may have been resized while another program had it.
  TakeResize();
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  // The modes first: the screen drawn next is the sign that the terminal
  // is the program's again, mouse and paste included.
  state_->MouseReporting(true);
  State::BracketedPaste(true);
  clearok(curscr, TRUE);
  refresh();
  state_->full_redraw = true;
  state_->showing_message = false;
  state_->shown_shape.reset();
  state_->Present();
}

bool TerminalConsole::HandOver() {
  Suspend();
  return true;
}

void TerminalConsole::TakeBack() { Resume(); }

bool TerminalConsole::LiveShiftState() const { return state_->live_shift; }

}  // namespace platform
