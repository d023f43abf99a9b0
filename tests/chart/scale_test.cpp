/*
 * Checks how MakeScale turns a range and a wished number of ticks into axis ends and a step. With
 * round_ends the ends move outwards to multiples of the step, as 0 to 93 becomes 0 to 100 by 20;
 * without it they stay as given. Ticks then lists the values to label between those ends.
 */
#include "chart/scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace chart {
namespace {

struct ScaleCase {
  double low, high;
  int ticks;
  bool round_ends;
  double want_low, want_high, want_step;
};

TEST(AxisScale, EndsAndStepsOnRoundNumbers) {
  const ScaleCase cases[] = {
      {0, 100, 5, true, 0, 100, 20},
      {0, 93, 5, true, 0, 100, 20},
      {-12, 47, 4, true, -20, 60, 20},
      {0, 0.7, 7, true, 0, 0.7, 0.1},
      {3, 3, 4, true, 2.6, 3.4, 0.2},     // equal ends are widened
      {0, 0, 4, true, -1, 1, 0.5},
      {-10, 35, 4, false, -10, 35, 20},   // a manual scale keeps its ends
      {1e6, 5e6, 4, true, 1e6, 5e6, 1e6},
  };
  for (const ScaleCase& c : cases) {
    const AxisScale scale = MakeScale(c.low, c.high, c.ticks, c.round_ends);
    EXPECT_DOUBLE_EQ(scale.low, c.want_low) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(scale.high, c.want_high) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(scale.step, c.want_step) << c.low << ".." << c.high;
  }
}

TEST(AxisScale, TicksRunFromLowToHighWithoutNegativeZero) {
  const AxisScale scale = MakeScale(-0.3, 0.3, 6, true);
  const std::vector<double> ticks = scale.Ticks();
  ASSERT_FALSE(ticks.empty());
  EXPECT_DOUBLE_EQ(ticks.front(), scale.low);
  EXPECT_NEAR(ticks.back(), scale.high, 1e-12);
  for (double tick : ticks) {
    // -0.0 compares equal to 0, so only the sign bit tells the two apart.
    if (tick == 0) {
      EXPECT_FALSE(std::signbit(tick));
    }
  }
  // A manual scale that does not start on a step labels the steps inside.
  const std::vector<double> inside = MakeScale(-10, 35, 4, false).Ticks();
  // Multiples of 20 between -10 and 35: -20 and 40 fall outside.
  EXPECT_EQ(inside, (std::vector<double>{0, 20}));
}

}  // namespace
}  // namespace chart
