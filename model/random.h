// The program's one random-number generator, a 32-bit linear congruential
// generator shared by @RAND and the password scrambler. The state starts at
// 0, so until the scrambler has reseeded it every run draws the same values.
#pragma once

#include <cstdint>
#include <functional>

namespace model {

std::uint32_t RandomState();
void SetRandomState(std::uint32_t state);
// Advances the state (state * 134775813 + 1 modulo 2^32) and returns it.
std::uint32_t NextRandomState();
// The next value in [0, 1): the new state / 2^32.
double NextRandom();

// The time of day in hundredths of a second since midnight. Tests replace
// the clock; an empty source restores it.
using TimeOfDaySource = std::function<std::uint32_t()>;
void SetTimeOfDaySource(TimeOfDaySource source);
std::uint32_t TimeOfDay();
// Sets the state from the time of day.
void ReseedFromTimeOfDay();

}  // namespace model
