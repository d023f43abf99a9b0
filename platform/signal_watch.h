// Requests from outside to end the program, and the terminal's resize, as
// flags that the program reads when it can act on them. A handler only
// notes the signal and wakes the input wait through a pipe; the program
// then winds down by its ordinary paths (the worksheet kept in an emergency
// file, the terminal given back) instead of dying where it stands.
//
// SIGTERM, SIGHUP, SIGINT and SIGQUIT are requests to end; SIGWINCH is a
// resize; SIGXFSZ is ignored, so that a file size limit makes a write fail
// with an error instead of killing the program in the middle of a save.
#pragma once

namespace platform {

// Installs the handlers; false when the wake pipe cannot be made. Watching
// twice is harmless; StopWatchingSignals restores what was there before.
bool WatchSignals();
void StopWatchingSignals();

// The first request to end that arrived (its signal number), or 0.
int PendingEndSignal();
// For tests and the program's own requests: as if `signal_number` arrived.
void RequestEnd(int signal_number);

// True once after each resize.
bool TakeResize();

// Readable after a signal arrived; -1 while not watching. DrainWake empties it.
int SignalWakeDescriptor();
void DrainWake();

}  // namespace platform
