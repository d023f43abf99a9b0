#include "tests/pty/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace ptyharness {
namespace {

using Clock = std::chrono::steady_clock;

int ColourNumber(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -1;  // direct colour: not used by the programs under test
}

// The terminal's colour order and the text attribute's differ in red and
// blue; the mapping is its own inverse.
constexpr int kAttributeColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

long long MillisecondsLeft(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

}  // namespace

struct PtySession::Terminal {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int master = -1;
  int bells = 0;
  bool cursor_visible = true;
  int cursor_shape = 0;
  int mouse_mode = 0;

  static int Bell(void* user) {
    ++static_cast<Terminal*>(user)->bells;
    return 1;
  }

  static int SetProperty(VTermProp property, VTermValue* value, void* user) {
    auto* self = static_cast<Terminal*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean != 0;
    if (property == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
    if (property == VTERM_PROP_MOUSE) self->mouse_mode = value->number;
    return 1;
  }

  static constexpr VTermScreenCallbacks kCallbacks = {
      nullptr, nullptr, nullptr, &Terminal::SetProperty, &Terminal::Bell, nullptr, nullptr, nullptr,
  };

  static void Output(const char* bytes, std::size_t length, void* user) {
    // Answers to the program's queries (cursor position, device attributes).
    auto* self = static_cast<Terminal*>(user);
    while (length > 0 && self->master >= 0) {
      const ssize_t n = write(self->master, bytes, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<std::size_t>(n);
    }
  }
};

PtySession::PtySession() = default;

PtySession::~PtySession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (terminal_ != nullptr) {
    vterm_free(terminal_->vt);
    delete terminal_;
  }
}

bool PtySession::Start(const std::string& program, const std::vector<std::string>& arguments,
                       const PtyOptions& options) {
  if (pid_ > 0 || terminal_ != nullptr) return false;
  columns_ = options.columns;
  lines_ = options.lines;
  terminal_ = new Terminal;
  terminal_->vt = vterm_new(lines_, columns_);
  vterm_set_utf8(terminal_->vt, 1);
  terminal_->screen = vterm_obtain_screen(terminal_->vt);
  vterm_screen_set_callbacks(terminal_->screen, &Terminal::kCallbacks, terminal_);
  vterm_screen_reset(terminal_->screen, 1);
  vterm_output_set_callback(terminal_->vt, &Terminal::Output, terminal_);

  std::vector<std::string> environment = {"TERM=" + options.term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  for (const auto& [name, value] : options.environment) environment.push_back(name + "=" + value);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(lines_);
  size.ws_col = static_cast<unsigned short>(columns_);
  const pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) return false;
  if (pid == 0) {
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  pid_ = pid;
  terminal_->master = master_;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

bool PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      Pump(10);  // let the program drain its input
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PtySession::Pump(int timeout_ms) {
  if (master_ < 0) return false;
  pollfd fd = {master_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return true;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_bytes_ += static_cast<std::size_t>(n);
      vterm_input_write(terminal_->vt, buffer, static_cast<std::size_t>(n));
      FollowBracketedPaste(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // EIO: the program and every holder of the terminal are gone
  }
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (condition()) return true;
    const long long left = MillisecondsLeft(deadline);
    if (left <= 0) return false;
    if (!Pump(static_cast<int>(std::min<long long>(left, 200)))) {
      // No more output will come; the screen is final.
      return condition();
    }
  }
}

bool PtySession::WaitForText(std::string_view text, int timeout_ms) {
  return WaitUntil(
      [&] {
        for (const std::string& line : ScreenLines())
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      timeout_ms);
}

void PtySession::Reap(bool block) {
  if (pid_ <= 0) return;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done != pid_) return;
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  pid_ = -1;
}

bool PtySession::Running() {
  Reap(false);
  return pid_ > 0;
}

bool PtySession::WaitForExit(int timeout_ms, int* exit_code) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Running()) {
    const long long left = MillisecondsLeft(deadline);
    if (left <= 0) return false;
    // Keep reading so that a program blocked on a full terminal can finish;
    // once the output is closed, poll the process itself.
    if (!Pump(static_cast<int>(std::min<long long>(left, 50)))) {
      pollfd none{};
      poll(&none, 0, 5);
    }
  }
  Pump(0);
  if (exit_code != nullptr) *exit_code = exit_code_;
  return true;
}

bool PtySession::Signal(int signal_number) { return Running() && kill(pid_, signal_number) == 0; }

void PtySession::CloseTerminal() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtySession::Resize(int columns, int lines) {
  columns_ = columns;
  lines_ = lines;
  vterm_set_size(terminal_->vt, lines, columns);
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(lines);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

ScreenCell PtySession::CellAt(int column, int row) const {
  ScreenCell out;
  VTermScreenCell cell{};
  VTermPos pos{row - 1, column - 1};
  if (terminal_ == nullptr || !vterm_screen_get_cell(terminal_->screen, pos, &cell)) {
    out.text = " ";
    return out;
  }
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) platform::AppendUtf8(out.text, cell.chars[i]);
  if (out.text.empty()) out.text = " ";
  out.foreground = ColourNumber(cell.fg, true);
  out.background = ColourNumber(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  out.blink = cell.attrs.blink != 0;
  out.reverse = cell.attrs.reverse != 0;
  out.underline = cell.attrs.underline != 0;
  return out;
}

int PtySession::AttributeAt(int column, int row) const {
  const ScreenCell cell = CellAt(column, row);
  int foreground = cell.foreground < 0 ? 7 : cell.foreground;
  int background = cell.background < 0 ? 0 : cell.background;
  if (cell.reverse) std::swap(foreground, background);
  if (cell.bold && foreground < 8) foreground += 8;
  int attribute = (kAttributeColour[foreground & 7] + (foreground & 8)) | (kAttributeColour[background & 7] << 4);
  if (cell.blink || (background & 8)) attribute |= 0x80;
  return attribute;
}

int PtySession::CursorColumn() const {
  VTermPos pos{0, 0};
  if (terminal_ != nullptr) vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &pos);
  return pos.col + 1;
}

int PtySession::CursorRow() const {
  VTermPos pos{0, 0};
  if (terminal_ != nullptr) vterm_state_get_cursorpos(vterm_obtain_state(terminal_->vt), &pos);
  return pos.row + 1;
}

bool PtySession::CursorVisible() const { return terminal_ != nullptr && terminal_->cursor_visible; }

int PtySession::CursorShape() const { return terminal_ != nullptr ? terminal_->cursor_shape : 0; }

void PtySession::FollowBracketedPaste(std::string_view bytes) {
  // The mode's sequence may be split across reads: the last few bytes are
  // kept in front of the next ones.
  constexpr std::string_view kOn = "\x1b[?2004h";
  constexpr std::string_view kOff = "\x1b[?2004l";
  std::string text = paste_mode_tail_ + std::string(bytes);
  const std::size_t on = text.rfind(kOn);
  const std::size_t off = text.rfind(kOff);
  if (on != std::string::npos || off != std::string::npos) {
    bracketed_paste_ = off == std::string::npos || (on != std::string::npos && on > off);
  }
  paste_mode_tail_ = text.substr(text.size() - std::min(text.size(), kOn.size() - 1));
}

int PtySession::MouseMode() const { return terminal_ != nullptr ? terminal_->mouse_mode : 0; }

int PtySession::Bells() const { return terminal_ != nullptr ? terminal_->bells : 0; }

std::vector<std::string> PtySession::ScreenLines() const {
  std::vector<std::string> lines;
  for (int row = 1; row <= lines_; ++row) {
    std::string line;
    for (int column = 1; column <= columns_; ++column) line += CellAt(column, row).text;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string PtySession::ScreenText() const {
  std::string text;
  for (const std::string& line : ScreenLines()) text += line + "\n";
  return text;
}

}  // namespace ptyharness
