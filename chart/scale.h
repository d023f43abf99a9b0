// Axis scales: the range an axis shows and the step of its labels, on round
// numbers (1, 2 or 5 times a power of ten).
#pragma once

#include <vector>

namespace chart {

struct AxisScale {
  double low = 0, high = 1, step = 1;
  // The labelled values from low to high.
  std::vector<double> Ticks() const;
  // Where `value` lies from low (0) to high (1).
  double Fraction(double value) const { return (value - low) / (high - low); }
};

// A scale from `low` to `high` (widened when they are equal) with about
// `ticks` steps; `round_ends` moves the ends out to whole steps (automatic
// scaling), otherwise they stay as given (a manual scale).
AxisScale MakeScale(double low, double high, int ticks, bool round_ends);

}  // namespace chart
