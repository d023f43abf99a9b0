// The scales of an XY graph: automatic, or manual on either axis. With a
// manual scale, points outside it get no marker and no label, and the lines
// towards them end at the edge of the plot: nothing is drawn past the axes,
// on the page and in text cells alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/layout.h"

namespace chart {
namespace {

// X 1, 2, 4, 8, 10 against 3, -1, 5, 2, 7.
GraphInput XYInput() {
  GraphInput input;
  input.type = GraphType::kXY;
  const double xs[] = {1, 2, 4, 8, 10};
  const double ys[] = {3, -1, 5, 2, 7};
  input.series[0].defined = true;
  for (std::size_t i = 0; i < 5; ++i) {
    input.x_values.push_back(Point{PointKind::kNumber, xs[i]});
    input.x_labels.push_back(std::to_string(static_cast<int>(xs[i])));
    input.series[0].points.push_back(Point{PointKind::kNumber, ys[i]});
  }
  input.style = DefaultStyle();
  input.style.value_labels = ValueLabels::kValue;
  return input;
}

std::string Plain(double value, NumberUse) { return std::to_string(value); }

struct Plot {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The plot's edges, from the axes: the vertical solid rule is the Y axis,
// the lowest horizontal solid rule the X axis.
Plot PlotOf(const Drawing& drawing) {
  Plot plot;
  plot.y1 = -1;
  for (const Shape& shape : drawing.shapes) {
    const auto* rule = std::get_if<Rule>(&shape);
    if (rule == nullptr || rule->style != RuleStyle::kSolid) continue;
    if (rule->x0 == rule->x1) {
      plot.x0 = rule->x0;
      plot.y0 = std::min(rule->y0, rule->y1);
    } else if (rule->y0 > plot.y1) {
      plot.y1 = rule->y0;
      plot.x1 = std::max(rule->x0, rule->x1);
    }
  }
  return plot;
}

bool Inside(const Plot& plot, double x, double y) {
  constexpr double kSlack = 1e-6;
  return x >= plot.x0 - kSlack && x <= plot.x1 + kSlack && y >= plot.y0 - kSlack && y <= plot.y1 + kSlack;
}

TEST(XYScale, PointsOutsideAManualScaleAreClippedAtTheAxes) {
  struct Case {
    const char* what;
    bool manual_x, manual_y;
    double x_low, x_high, y_low, y_high;
    std::size_t markers;     // points inside the scales
    std::size_t lines;       // pieces of the line left inside
    bool ends_on_x_edge;     // a line is cut at the right edge
  };
  const Case cases[] = {
      {"automatic", false, false, 0, 0, 0, 0, 5, 1, false},
      {"X from 2 to 6", true, false, 2, 6, 0, 0, 2, 1, true},
      {"X from 3 to 9", true, false, 3, 9, 0, 0, 2, 1, false},
      {"Y from 0 to 4", false, true, 0, 0, 0, 4, 2, 3, false},
      {"X and Y", true, true, 1.5, 9, 0, 4, 1, 3, false},
      {"X beyond every point", true, false, 20, 30, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    GraphInput input = XYInput();
    input.style.manual_x_scale = c.manual_x;
    input.style.x_low = c.x_low;
    input.style.x_high = c.x_high;
    input.style.manual_scale = c.manual_y;
    input.style.y_low = c.y_low;
    input.style.y_high = c.y_high;
    for (const Canvas& canvas : {PageCanvas(), CellCanvas(80, 25)}) {
      Drawing drawing;
      ASSERT_EQ(LayOutGraph(input, canvas, Plain, drawing), GraphError::kNone) << c.what;
      const Plot plot = PlotOf(drawing);
      ASSERT_GT(plot.x1, plot.x0) << c.what;
      std::size_t markers = 0, lines = 0;
      bool on_x_edge = false;
      for (const Shape& shape : drawing.shapes) {
        if (const auto* marker = std::get_if<Marker>(&shape)) {
          ++markers;
          EXPECT_TRUE(Inside(plot, marker->x, marker->y)) << c.what;
        }
        if (const auto* line = std::get_if<Polyline>(&shape)) {
          ++lines;
          for (std::size_t i = 0; i < line->xs.size(); ++i) {
            EXPECT_TRUE(Inside(plot, line->xs[i], line->ys[i])) << c.what << " point " << i;
            on_x_edge = on_x_edge || std::abs(line->xs[i] - plot.x1) < 1e-6;
          }
        }
      }
      EXPECT_EQ(markers, c.markers) << c.what;
      EXPECT_EQ(lines, c.lines) << c.what;
      if (c.ends_on_x_edge) {
        EXPECT_TRUE(on_x_edge) << c.what;
      }
    }
  }
}

TEST(XYScale, AManualXScaleNeedsItsLowEndBelowItsHighEnd) {
  for (const double high : {2.0, 1.0}) {
    GraphInput input = XYInput();
    input.style.manual_x_scale = true;
    input.style.x_low = 2;
    input.style.x_high = high;
    Drawing drawing;
    EXPECT_EQ(LayOutGraph(input, PageCanvas(), Plain, drawing), GraphError::kBadScale) << high;
    // Other types write the X range's labels: the X scale takes no part.
    input.type = GraphType::kLine;
    EXPECT_EQ(LayOutGraph(input, PageCanvas(), Plain, drawing), GraphError::kNone) << high;
  }
}

}  // namespace
}  // namespace chart
