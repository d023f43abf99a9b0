// What a graph is drawn from: its type, the X labels or values, up to six
// data series (A to F) and the settings that change the drawing (titles,
// legends, grids, scaling, value labels, colours, fill patterns, fonts).
// The caller collects the values; this folder only draws them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chart {

enum class GraphType : std::uint8_t { kLine, kBar, kStackedBar, kXY, kPie };
inline constexpr int kGraphTypeCount = 5;

inline constexpr int kSeriesCount = 6;  // ranges A to F

// One position of a range: a number, nothing (an empty or text cell) or a
// cell whose formula failed.
enum class PointKind : std::uint8_t { kEmpty, kNumber, kError };
struct Point {
  PointKind kind = PointKind::kEmpty;
  double value = 0;
};

struct Series {
  bool defined = false;
  std::vector<Point> points;
  std::string legend;
};

// What a value label shows: the share of the series' total, the value as
// money, the value, or nothing.
enum class ValueLabels : std::uint8_t { kPercent, kCurrency, kValue, kNone };
inline constexpr int kValueLabelCount = 4;
enum class Grids : std::uint8_t { kNone, kHorizontal, kVertical, kBoth };
inline constexpr int kGridCount = 4;
enum class FillPattern : std::uint8_t { kSolid, kDithered, kHatch, kBackSlash, kSlash };
inline constexpr int kFillPatternCount = 5;
enum class LinePattern : std::uint8_t { kDashed, kDotted };
inline constexpr int kLinePatternCount = 2;

// The parts of a graph that take a colour, in the order of their words.
enum ColourPart : int {
  kTitleColour, kSubtitleColour, kXLabelColour, kYLabelColour, kValuesColour, kOutlineColour, kGridColour,
  kMainColour, kFirstRangeColour,
  kFirstSliceColour = kFirstRangeColour + kSeriesCount,
};
inline constexpr int kSliceCount = 8;
inline constexpr int kColourPartCount = kFirstSliceColour + kSliceCount;
static_assert(kColourPartCount == 22);
// The parts that take a fill pattern: ranges A to F, then the pie slices.
inline constexpr int kFillPartCount = kSeriesCount + kSliceCount;

// The texts that take a font, in the order of their words.
enum TextRole : std::uint8_t { kTitleText, kSubtitleText, kXLabelText, kYLabelText, kLegendText, kValueText };
inline constexpr int kTextRoleCount = 6;
inline constexpr int kFontCount = 16;

struct GraphStyle {
  std::string title, subtitle, x_title, y_title;
  ValueLabels value_labels = ValueLabels::kNone;
  ValueLabels pie_format = ValueLabels::kPercent;
  Grids grids = Grids::kNone;
  LinePattern grid_pattern = LinePattern::kDotted;
  int label_spacing = 1;        // every n-th X label is written
  bool alternate_tic = false;   // X labels on two rows, alternately
  bool manual_scale = false;    // the Y axis from y_low to y_high
  double y_low = 0, y_high = 0;
  bool manual_x_scale = false;  // an XY graph's X axis from x_low to x_high
  double x_low = 0, x_high = 0;
  std::array<std::uint8_t, kColourPartCount> colours{};  // text colours 0 to 15
  std::array<FillPattern, kFillPartCount> fills{};
  std::array<std::uint8_t, kTextRoleCount> fonts{};      // font numbers 0 to 15
};

// The standard colours and patterns of a new graph.
GraphStyle DefaultStyle();

struct GraphInput {
  GraphType type = GraphType::kLine;
  // The X range: labels along the X axis, and for an XY graph its numbers.
  std::vector<std::string> x_labels;
  std::vector<Point> x_values;
  std::array<Series, kSeriesCount> series;
  GraphStyle style;
};

// How a number is written on the graph: an axis label, a value label as a
// value or as money, a share as a percentage (the number is the share, 0.25
// for a quarter).
enum class NumberUse : std::uint8_t { kAxis, kValue, kCurrency, kPercent };
using NumberText = std::function<std::string(double value, NumberUse use)>;

// Why a graph cannot be drawn.
enum class GraphError : std::uint8_t {
  kNone,
  kNoData,          // no range holds a number
  kNoPositiveSlice, // a pie whose A range holds no number above zero
  kNoXValues,       // an XY graph whose X range holds no number
  kBadScale,        // a manual scale whose low end is not below its high end
};

}  // namespace chart
