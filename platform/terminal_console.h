// The console on a real terminal, through ncursesw. The grid is drawn in the
// 16 text colours with code page 437 shown as Unicode; keys are decoded from
// the terminal's raw bytes (platform/key_decoder.h); xterm mouse reports feed
// the mouse state; a bracketed paste arrives as one paste key and its text;
// a resize redraws, and while the terminal is smaller than
// the screen a plain message asks for a larger one. No ncurses type leaves
// this back end.
#pragma once

#include <memory>

#include "platform/console.h"

namespace platform {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal on standard input and output. Null when they are
  // not a terminal, the terminal cannot be set up, or a terminal console is
  // already open (there is one terminal). A request to end the program
  // (platform/signal_watch.h) or the terminal going away (end of file or an
  // error on its input) ends the input: ReadKey gives false.
  static std::unique_ptr<TerminalConsole> Open(int lines = 25);
  ~TerminalConsole() override;  // gives the terminal back as it was

  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  ScreenGrid& Grid() override;
  void Present() override;
  bool KeyAvailable() override;
  bool WaitForInput(int milliseconds) override;
  bool ReadKey(KeyPair& key) override;
  // Live from the Linux console; elsewhere the modifiers of the last key,
  // for a moment after it arrived. The Insert bit follows the Ins key.
  std::uint8_t ShiftState() override;
  MouseState Mouse() override;
  bool TakeMouseClick(MouseClick& click) override;
  int TakeRefusedCharacters(char32_t& first) override;
  // Pastes arrive whole (bracketed paste is on while the console has the
  // terminal); a paste over the limit comes as a paste too large.
  bool TakePaste(PastedText& paste) override;
  void Beep() override;
  bool SetLines(int lines) override;

  // Hands the terminal back to the line-mode world (for a shell) and takes
  // it back, redrawing the whole screen.
  void Suspend();
  void Resume();
  bool HandOver() override;
  void TakeBack() override;

  // For an ending that cannot run the destructor (a fatal error): gives
  // the terminal back as it was, without ncurses and without allocating.
  // Nothing when no terminal console is open.
  static void RestoreAfterFatalError();

  // True when the shift state comes from the terminal itself.
  bool LiveShiftState() const;

  struct State;

 private:
  explicit TerminalConsole(std::unique_ptr<State> state);
  void PresentDeferred();  // sends a screen that Present held back
  std::unique_ptr<State> state_;
};

}  // namespace platform
