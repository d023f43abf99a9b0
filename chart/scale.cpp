#include "chart/scale.h"

#include <algorithm>
#include <cmath>

namespace chart {
namespace {

double RoundStep(double raw) {
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double mantissa = raw / power;
  const double nice = mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10;
  return nice * power;
}

}  // namespace

std::vector<double> AxisScale::Ticks() const {
  std::vector<double> ticks;
  if (!(step > 0) || !(high > low)) return ticks;
  const double first = std::ceil(low / step - 1e-9) * step;
  for (int i = 0; i < 1000; ++i) {
    double value = first + i * step;
    if (value > high + step * 1e-9) break;
    if (std::abs(value) < step * 1e-9) value = 0;  // no "-0" from rounding
    ticks.push_back(value);
  }
  return ticks;
}

AxisScale MakeScale(double low, double high, int ticks, bool round_ends) {
  if (!std::isfinite(low) || !std::isfinite(high)) low = 0, high = 1;
  if (high < low) std::swap(low, high);
  if (high == low) {
    const double widen = low == 0 ? 1 : std::abs(low) * 0.1;
    low -= widen;
    high += widen;
  }
  AxisScale scale;
  scale.step = RoundStep((high - low) / std::max(1, ticks));
  if (round_ends) {
    scale.low = std::floor(low / scale.step + 1e-9) * scale.step;
    scale.high = std::ceil(high / scale.step - 1e-9) * scale.step;
    if (scale.high <= scale.low) scale.high = scale.low + scale.step;
  } else {
    scale.low = low;
    scale.high = high;
  }
  return scale;
}

}  // namespace chart
