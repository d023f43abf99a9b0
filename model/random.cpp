#include "model/random.h"

#include <chrono>
#include <ctime>

namespace model {

namespace {

constexpr std::uint32_t kMultiplier = 134775813u;

std::uint32_t& State() {
  static std::uint32_t state = 0;
  return state;
}

TimeOfDaySource& Source() {
  static TimeOfDaySource source;
  return source;
}

std::uint32_t ClockTimeOfDay() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
  return static_cast<std::uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + hundredths);
}

}  // namespace

std::uint32_t RandomState() { return State(); }

void SetRandomState(std::uint32_t state) { State() = state; }

std::uint32_t NextRandomState() {
  State() = State() * kMultiplier + 1u;
  return State();
}

double NextRandom() { return static_cast<double>(NextRandomState()) / 4294967296.0; }

void SetTimeOfDaySource(TimeOfDaySource source) { Source() = std::move(source); }

std::uint32_t TimeOfDay() { return Source() ? Source()() : ClockTimeOfDay(); }

void ReseedFromTimeOfDay() { State() = TimeOfDay(); }

}  // namespace model
