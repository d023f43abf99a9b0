// End-to-end harness: runs a program in a pseudo-terminal, types bytes into
// it, and keeps what it draws in a terminal emulator (libvterm), so that a
// test can wait for text to appear and read the rendered screen back as text
// and colours.
//
//   ptyharness::PtySession session;
//   ASSERT_TRUE(session.Start(TBLITE_BIN_DIR "/tblite", {"--keytest"}));
//   ASSERT_TRUE(session.WaitForText("key test"));
//   session.Send("\x1bOP");
//   ASSERT_TRUE(session.WaitForText("<F1>")) << session.ScreenText();
//
// Waits never sleep blindly: they read the program's output until the screen
// shows what is asked for, or the time runs out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ptyharness {

struct PtyOptions {
  std::string term = "xterm-256color";  // TERM for the program ("linux", "screen", ...)
  int columns = 80;
  int lines = 25;
  // Set in the program's environment on top of the test's own; LANG and
  // LC_ALL are C.UTF-8 unless given here.
  std::vector<std::pair<std::string, std::string>> environment;
};

// One rendered cell. Colours are palette numbers 0-15 in the terminal's
// order (0 black, 1 red, 2 green, 3 yellow, 4 blue ...), -1 for the
// terminal's default colour, 16-255 for the extended palette.
struct ScreenCell {
  std::string text;  // UTF-8, " " for an empty cell
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

class PtySession {
 public:
  PtySession();
  // Kills a program still running (SIGKILL: a test that wants the
  // program's own ending, which may keep files, asks for it with Signal).
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts `program` with `arguments` in a new pseudo-terminal.
  bool Start(const std::string& program, const std::vector<std::string>& arguments, const PtyOptions& options = {});

  // Types bytes into the terminal, as a keyboard would.
  bool Send(std::string_view bytes);

  // Reads output until some screen line contains `text`; false on timeout.
  bool WaitForText(std::string_view text, int timeout_ms = 10000);
  // Reads output until `condition` holds; it is checked after every read.
  bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = 10000);
  // Waits for the program to end; its exit status (as waitpid gives it,
  // decoded: the exit code, or 128 + signal) goes to `exit_code`.
  bool WaitForExit(int timeout_ms, int* exit_code = nullptr);
  bool Running();

  // Sends the program a signal; false when it is not running.
  bool Signal(int signal_number);

  // Closes the terminal as a closed window does: the program's input ends
  // and it gets SIGHUP. The screen keeps what was drawn before.
  void CloseTerminal();

  // Resizes the terminal (the program gets SIGWINCH).
  void Resize(int columns, int lines);

  // The screen as rendered: one line per row, every cell (blanks included).
  std::vector<std::string> ScreenLines() const;
  std::string ScreenText() const;  // the lines joined, each ending in '\n'
  // 1-based (column, row).
  ScreenCell CellAt(int column, int row) const;
  // The cell's colours as a text attribute (background * 16 + foreground,
  // blink in bit 7; the default colours count as light grey on black).
  int AttributeAt(int column, int row) const;
  // The cursor: 1-based position, whether it shows, and its shape as the
  // program last set it (0 not set, 1 block, 2 underline, 3 bar).
  int CursorColumn() const;
  int CursorRow() const;
  bool CursorVisible() const;
  int CursorShape() const;
  // The mouse reporting the program asked for: 0 none, 1 clicks, 2 clicks
  // and drags, 3 every movement.
  int MouseMode() const;
  // Bells the program has rung so far.
  int Bells() const;
  // True while the program has bracketed paste on (ESC [ ? 2004 h, until
  // ESC [ ? 2004 l).
  bool BracketedPaste() const { return bracketed_paste_; }
  // Bytes the program has written to the terminal so far.
  std::size_t OutputBytes() const { return output_bytes_; }
  int Columns() const { return columns_; }
  int Lines() const { return lines_; }

 private:
  bool Pump(int timeout_ms);  // reads what is there (waiting up to timeout); false at end of output
  void Reap(bool block);
  void FollowBracketedPaste(std::string_view bytes);

  struct Terminal;
  Terminal* terminal_ = nullptr;
  int master_ = -1;
  int pid_ = -1;
  int exit_code_ = -1;
  std::size_t output_bytes_ = 0;
  bool bracketed_paste_ = false;
  std::string paste_mode_tail_;
  int columns_ = 80;
  int lines_ = 25;
};

}  // namespace ptyharness
