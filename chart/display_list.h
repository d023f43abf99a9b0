// One graph as a list of shapes and texts in the units of a canvas: the one
// description that the text-cell renderer, the SVG writer and cairo all
// draw, so that the screen and the files show the same graph.
//
// Units: x grows to the right, y downwards, (0, 0) is the top-left corner.
// A canvas says how large a character is in its units, so that the layout
// leaves room for texts in cells and in type alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "chart/graph_input.h"

namespace chart {

struct Canvas {
  double width = 0, height = 0;
  double char_width = 0, line_height = 0;  // of the label font
};

struct FilledRect {
  double x0, y0, x1, y1;
  std::uint8_t colour;
  FillPattern pattern;
};

// An axis, a frame or a grid line: horizontal or vertical, thin.
enum class RuleStyle : std::uint8_t { kSolid, kDashed, kDotted };
struct Rule {
  double x0, y0, x1, y1;
  std::uint8_t colour;
  RuleStyle style;
};

// A series drawn as a line through its points.
struct Polyline {
  std::vector<double> xs, ys;
  std::uint8_t colour;
};

// A point of a line or XY graph.
struct Marker {
  double x, y;
  std::uint8_t colour;
};

// A pie slice: angles in degrees, clockwise from twelve o'clock, from < to.
struct Wedge {
  double cx, cy, radius;
  double from, to;
  std::uint8_t colour;
  FillPattern pattern;
};

enum class Anchor : std::uint8_t { kStart, kMiddle, kEnd };
// A text whose base line is at y; anchored at x by its start, middle or end.
struct Text {
  double x, y;
  std::string text;
  std::uint8_t colour;
  Anchor anchor;
  TextRole role;
};

using Shape = std::variant<FilledRect, Rule, Polyline, Marker, Wedge, Text>;

struct Drawing {
  Canvas canvas;
  std::uint8_t background = 0;  // the main colour
  std::array<std::uint8_t, kTextRoleCount> fonts{};
  std::vector<Shape> shapes;    // in drawing order
};

}  // namespace chart
