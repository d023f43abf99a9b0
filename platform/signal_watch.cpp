#include "platform/signal_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <iterator>

namespace platform {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kWatchedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGXFSZ};

int g_wake_pipe[2] = {-1, -1};
volatile sig_atomic_t g_end_signal = 0;
volatile sig_atomic_t g_resized = 0;
bool g_watching = false;
std::array<struct sigaction, std::size(kWatchedSignals)> g_old_actions{};

void Wake() {
  if (g_wake_pipe[1] < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_wake_pipe[1], &byte, 1);
}

void OnSignal(int signal_number) {
  const int saved = errno;
  if (signal_number == SIGWINCH) {
    g_resized = 1;
  } else if (g_end_signal == 0) {
    g_end_signal = signal_number;
  }
  Wake();
  errno = saved;
}

}  // namespace

bool WatchSignals() {
  if (g_watching) return true;
  if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
    return false;
  }
  for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = kWatchedSignals[i] == SIGXFSZ ? SIG_IGN : OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int end : kEndSignals) sigaddset(&action.sa_mask, end);
    sigaction(kWatchedSignals[i], &action, &g_old_actions[i]);
  }
  g_watching = true;
  return true;
}

void StopWatchingSignals() {
  if (!g_watching) return;
  for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) sigaction(kWatchedSignals[i], &g_old_actions[i], nullptr);
  close(g_wake_pipe[0]);
  close(g_wake_pipe[1]);
  g_wake_pipe[0] = g_wake_pipe[1] = -1;
  g_watching = false;
}

int PendingEndSignal() { return g_end_signal; }

void RequestEnd(int signal_number) {
  if (g_end_signal == 0) g_end_signal = signal_number;
  Wake();
}

bool TakeResize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

int SignalWakeDescriptor() { return g_wake_pipe[0]; }

void DrainWake() {
  if (g_wake_pipe[0] < 0) return;
  char drain[64];
  while (read(g_wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace platform
