#include "chart/layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/scale.h"

namespace chart {
namespace {

// Rows of text, in lines of the canvas.
constexpr double kTitleLines = 1.5;
constexpr double kMarginLines = 0.5;
// Bars take this share of their category; the rest is the gap.
constexpr double kBarShare = 0.8;
// Y axis labels about every this many lines.
constexpr double kLinesPerTick = 3;
// Points are marked while they stand at least this many characters apart.
constexpr double kMarkerSpacing = 3;
// The pie's labels stand this far out from its edge, in radii.
constexpr double kPieLabelReach = 1.12;

struct Area {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

double Snap(double value, double unit) { return unit > 0 ? std::floor(value / unit) * unit : value; }

// Cuts the segment from (x0, y0) to (x1, y1) to the part inside `area`
// (Liang and Barsky's method); false when no part is inside. An end inside
// stays exactly as it was.
bool ClipSegment(const Area& area, double& x0, double& y0, double& x1, double& y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  double enter = 0, leave = 1;
  // Each edge as p * t <= q for the points x0 + t dx, y0 + t dy inside it.
  const std::array<double, 4> p{-dx, dx, -dy, dy};
  const std::array<double, 4> q{x0 - area.x0, area.x1 - x0, y0 - area.y0, area.y1 - y0};
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;  // parallel to the edge and outside it
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
  }
  // Nothing inside, or only the point where the segment touches an edge.
  if (enter > leave || (enter == leave && (enter > 0 || leave < 1))) return false;
  const double from_x = x0, from_y = y0;
  if (enter > 0) {
    x0 = from_x + enter * dx;
    y0 = from_y + enter * dy;
  }
  if (leave < 1) {
    x1 = from_x + leave * dx;
    y1 = from_y + leave * dy;
  }
  return true;
}

bool HasNumber(const std::vector<Point>& points) {
  return std::any_of(points.begin(), points.end(), [](const Point& p) { return p.kind == PointKind::kNumber; });
}

double SeriesTotal(const Series& series) {
  double total = 0;
  for (const Point& p : series.points)
    if (p.kind == PointKind::kNumber) total += p.value;
  return total;
}

class Layout {
 public:
  Layout(const GraphInput& input, const Canvas& canvas, const NumberText& number_text, Drawing& drawing)
      : in_(input), style_(input.style), canvas_(canvas), number_text_(number_text), out_(drawing) {}

  GraphError Run();

 private:
  // Each shape is made in place: GCC 12 at -O2 takes a moved-in shape's
  // text for uninitialised (maybe-uninitialized) when the variant is built
  // from a temporary of another alternative.
  template <typename S>
  void Add(S&& shape) {
    out_.shapes.emplace_back(std::in_place_type<std::decay_t<S>>, std::forward<S>(shape));
  }
  std::uint8_t Colour(int part) const { return style_.colours[static_cast<std::size_t>(part)]; }
  double TextWidth(std::string_view text) const { return static_cast<double>(text.size()) * canvas_.char_width; }
  void AddText(double x, double y, std::string text, int colour_part, Anchor anchor, TextRole role) {
    if (text.empty()) return;
    Add(Text{x, y, std::move(text), Colour(colour_part), anchor, role});
  }
  // A text cut to at most `width` units.
  std::string Fitted(std::string text, double width) const {
    const double chars = std::floor(width / canvas_.char_width);
    if (chars < 1) return {};
    if (static_cast<double>(text.size()) > chars) text.resize(static_cast<std::size_t>(chars));
    return text;
  }
  std::string ValueLabel(double value, double total, ValueLabels choice) const;

  std::vector<int> DefinedSeries() const;
  void Titles();
  void Legend();
  void FootTitles();
  GraphError Plot();
  GraphError Pie();
  void YAxis(const AxisScale& scale, Area& area);
  void CategoryLabels(int count, const Area& area);
  void XYLabels(const AxisScale& scale, const Area& area);
  void Axes(const AxisScale& scale, const Area& area);
  void Bars(const AxisScale& scale, const Area& area, int count, const std::vector<int>& series);
  void StackedBars(const AxisScale& scale, const Area& area, int count, const std::vector<int>& series);
  void Lines(const AxisScale& scale, const Area& area, int count, const std::vector<int>& series);
  void XYPoints(const AxisScale& x, const AxisScale& y, const Area& area, const std::vector<int>& series);
  void ErrorMark(double x, const AxisScale& scale, const Area& area);
  // The middle of the line of the `shown`-th X label: the line below the
  // axis (the axis takes a whole line of cells), alternately the one below
  // that.
  double LabelRow(const Area& area, int shown) const {
    return area.y1 + canvas_.line_height * (style_.alternate_tic && shown % 2 == 1 ? 2 : 1);
  }
  // A value label's middle stands this far from its point: in cells, on the
  // line above (or below) the one the point is in.
  double LabelGap() const { return canvas_.line_height * 0.75; }
  double YOf(const AxisScale& scale, const Area& area, double value) const {
    return area.y1 - scale.Fraction(std::clamp(value, scale.low, scale.high)) * area.Height();
  }

  const GraphInput& in_;
  const GraphStyle& style_;
  Canvas canvas_;
  const NumberText& number_text_;
  Drawing& out_;
  double top_ = 0;     // first free line below the titles
  double bottom_ = 0;  // first line used at the foot
};

std::string Layout::ValueLabel(double value, double total, ValueLabels choice) const {
  switch (choice) {
    case ValueLabels::kPercent: return total != 0 ? number_text_(value / total, NumberUse::kPercent) : std::string();
    case ValueLabels::kCurrency: return number_text_(value, NumberUse::kCurrency);
    case ValueLabels::kValue: return number_text_(value, NumberUse::kValue);
    case ValueLabels::kNone: return {};
  }
  return {};
}

std::vector<int> Layout::DefinedSeries() const {
  std::vector<int> defined;
  for (int s = 0; s < kSeriesCount; ++s)
    if (in_.series[static_cast<std::size_t>(s)].defined) defined.push_back(s);
  return defined;
}

void Layout::Titles() {
  const double lh = canvas_.line_height;
  top_ = lh * kMarginLines;
  if (!style_.title.empty()) {
    AddText(canvas_.width / 2, top_ + lh / 2, Fitted(style_.title, canvas_.width), kTitleColour, Anchor::kMiddle,
            kTitleText);
    top_ += lh * kTitleLines;
  }
  if (!style_.subtitle.empty()) {
    AddText(canvas_.width / 2, top_ + lh / 2, Fitted(style_.subtitle, canvas_.width), kSubtitleColour,
            Anchor::kMiddle, kSubtitleText);
    top_ += lh * kTitleLines;
  }
  top_ = Snap(top_ + lh / 2, lh);
  bottom_ = Snap(canvas_.height, lh);
}

// One swatch and text for every range that has a legend, centred on the
// bottom line.
void Layout::Legend() {
  if (in_.type == GraphType::kPie) return;
  struct Entry {
    int series;
    std::string text;
  };
  std::vector<Entry> entries;
  for (int s : DefinedSeries())
    if (!in_.series[static_cast<std::size_t>(s)].legend.empty())
      entries.push_back({s, in_.series[static_cast<std::size_t>(s)].legend});
  if (entries.empty()) return;
  const double cw = canvas_.char_width;
  const double lh = canvas_.line_height;
  const double swatch = 2 * cw;
  double total = 0;
  for (const Entry& e : entries) total += swatch + cw + TextWidth(e.text) + 2 * cw;
  total -= 2 * cw;
  double x = std::max(0.0, (canvas_.width - total) / 2);
  bottom_ -= lh;
  const double y = bottom_;
  for (const Entry& e : entries) {
    const std::size_t part = static_cast<std::size_t>(kFirstRangeColour + e.series);
    Add(FilledRect{x, y + lh * 0.2, x + swatch, y + lh * 0.8, style_.colours[part],
                                     style_.fills[static_cast<std::size_t>(e.series)]});
    x += swatch + cw;
    AddText(x, y + lh / 2, e.text, kFirstRangeColour + e.series, Anchor::kStart, kLegendText);
    x += TextWidth(e.text) + 2 * cw;
  }
}

void Layout::FootTitles() {
  if (in_.type == GraphType::kPie || style_.x_title.empty()) return;
  bottom_ -= canvas_.line_height;
  AddText(canvas_.width / 2, bottom_ + canvas_.line_height / 2, Fitted(style_.x_title, canvas_.width),
          kXLabelColour, Anchor::kMiddle, kXLabelText);
}

// The Y labels take the left margin; the Y title stands above them.
void Layout::YAxis(const AxisScale& scale, Area& area) {
  const double cw = canvas_.char_width;
  const double lh = canvas_.line_height;
  std::vector<std::string> labels;
  double widest = 0;
  for (double tick : scale.Ticks()) {
    labels.push_back(number_text_(tick, NumberUse::kAxis));
    widest = std::max(widest, TextWidth(labels.back()));
  }
  area.x0 = Snap(widest + 2 * cw, cw);
  if (!style_.y_title.empty()) {
    AddText(cw, area.y0 - lh, Fitted(style_.y_title, canvas_.width - cw), kYLabelColour, Anchor::kStart,
            kYLabelText);
  }
  std::size_t i = 0;
  for (double tick : scale.Ticks()) {
    AddText(area.x0 - cw, YOf(scale, area, tick), labels[i++], kYLabelColour, Anchor::kEnd, kYLabelText);
    if (style_.grids == Grids::kHorizontal || style_.grids == Grids::kBoth) {
      const double y = YOf(scale, area, tick);
      Add(Rule{area.x0, y, area.x1, y, Colour(kGridColour),
                                 style_.grid_pattern == LinePattern::kDashed ? RuleStyle::kDashed
                                                                             : RuleStyle::kDotted});
    }
  }
}

// The X labels below the plot, every `label_spacing`-th one, alternately on
// two rows when asked; each cut to the room it has.
void Layout::CategoryLabels(int count, const Area& area) {
  const double slot = area.Width() / count;
  const int spacing = std::max(1, style_.label_spacing);
  const double room = slot * spacing * (style_.alternate_tic ? 2 : 1) - canvas_.char_width;
  int shown = 0;
  for (int i = 0; i < count; i += spacing) {
    const std::size_t index = static_cast<std::size_t>(i);
    const double x = area.x0 + slot * (i + 0.5);
    if (style_.grids == Grids::kVertical || style_.grids == Grids::kBoth) {
      Add(Rule{x, area.y0, x, area.y1, Colour(kGridColour),
                                 style_.grid_pattern == LinePattern::kDashed ? RuleStyle::kDashed
                                                                             : RuleStyle::kDotted});
    }
    if (index < in_.x_labels.size()) {
      AddText(x, LabelRow(area, shown), Fitted(in_.x_labels[index], room), kXLabelColour,
              Anchor::kMiddle, kXLabelText);
    }
    ++shown;
  }
}

void Layout::XYLabels(const AxisScale& scale, const Area& area) {
  int shown = 0;
  for (double tick : scale.Ticks()) {
    const double x = area.x0 + scale.Fraction(tick) * area.Width();
    if (style_.grids == Grids::kVertical || style_.grids == Grids::kBoth) {
      Add(Rule{x, area.y0, x, area.y1, Colour(kGridColour),
                                 style_.grid_pattern == LinePattern::kDashed ? RuleStyle::kDashed
                                                                             : RuleStyle::kDotted});
    }
    AddText(x, LabelRow(area, shown), number_text_(tick, NumberUse::kAxis), kXLabelColour,
            Anchor::kMiddle, kXLabelText);
    ++shown;
  }
}

// The Y axis on the left, the X axis at the foot, and the zero line when
// zero lies inside the scale.
void Layout::Axes(const AxisScale& scale, const Area& area) {
  const std::uint8_t colour = Colour(kOutlineColour);
  Add(Rule{area.x0, area.y0, area.x0, area.y1, colour, RuleStyle::kSolid});
  Add(Rule{area.x0, area.y1, area.x1, area.y1, colour, RuleStyle::kSolid});
  if (scale.low < 0 && scale.high > 0) {
    const double y = YOf(scale, area, 0);
    Add(Rule{area.x0, y, area.x1, y, colour, RuleStyle::kSolid});
  }
}

// A cell whose formula failed is left out of the graph and marked "ERR" on
// the zero line, so that a gap is never mistaken for a value.
void Layout::ErrorMark(double x, const AxisScale& scale, const Area& area) {
  AddText(x, YOf(scale, area, 0) - LabelGap(), "ERR", kValuesColour, Anchor::kMiddle, kValueText);
}

void Layout::Bars(const AxisScale& scale, const Area& area, int count, const std::vector<int>& series) {
  const double slot = area.Width() / count;
  const double bar = slot * kBarShare / static_cast<double>(series.size());
  const double zero = YOf(scale, area, 0);
  for (std::size_t j = 0; j < series.size(); ++j) {
    const Series& s = in_.series[static_cast<std::size_t>(series[j])];
    const double total = SeriesTotal(s);
    const std::uint8_t colour = Colour(kFirstRangeColour + series[j]);
    const FillPattern pattern = style_.fills[static_cast<std::size_t>(series[j])];
    for (int i = 0; i < count && static_cast<std::size_t>(i) < s.points.size(); ++i) {
      const Point& p = s.points[static_cast<std::size_t>(i)];
      const double x0 = area.x0 + slot * i + slot * (1 - kBarShare) / 2 + bar * static_cast<double>(j);
      if (p.kind == PointKind::kError) ErrorMark(x0 + bar / 2, scale, area);
      if (p.kind != PointKind::kNumber) continue;
      const double y = YOf(scale, area, p.value);
      Add(FilledRect{x0, std::min(y, zero), x0 + bar, std::max(y, zero), colour, pattern});
      const double label_y = p.value >= 0 ? y - LabelGap() : y + LabelGap();
      AddText(x0 + bar / 2, label_y, ValueLabel(p.value, total, style_.value_labels), kValuesColour, Anchor::kMiddle,
              kValueText);
    }
  }
}

// One bar a category: the positive values stacked up from zero, the
// negative ones down from it.
void Layout::StackedBars(const AxisScale& scale, const Area& area, int count, const std::vector<int>& series) {
  const double slot = area.Width() / count;
  for (int i = 0; i < count; ++i) {
    const double x0 = area.x0 + slot * i + slot * (1 - kBarShare) / 2;
    const double x1 = x0 + slot * kBarShare;
    double up = 0, down = 0;
    double sum = 0;
    for (int s : series) {
      const Series& data = in_.series[static_cast<std::size_t>(s)];
      if (static_cast<std::size_t>(i) >= data.points.size()) continue;
      const Point& p = data.points[static_cast<std::size_t>(i)];
      if (p.kind == PointKind::kError) ErrorMark((x0 + x1) / 2, scale, area);
      if (p.kind != PointKind::kNumber) continue;
      double& base = p.value >= 0 ? up : down;
      const double from = YOf(scale, area, base);
      base += p.value;
      sum += p.value;
      const double to = YOf(scale, area, base);
      Add(FilledRect{x0, std::min(from, to), x1, std::max(from, to),
                                       Colour(kFirstRangeColour + s), style_.fills[static_cast<std::size_t>(s)]});
    }
    double total = 0;
    for (int s : series) total += SeriesTotal(in_.series[static_cast<std::size_t>(s)]);
    AddText((x0 + x1) / 2, YOf(scale, area, up) - LabelGap(),
            ValueLabel(sum, total, style_.value_labels), kValuesColour, Anchor::kMiddle, kValueText);
  }
}

void Layout::Lines(const AxisScale& scale, const Area& area, int count, const std::vector<int>& series) {
  const double slot = area.Width() / count;
  const bool marked = slot >= kMarkerSpacing * canvas_.char_width;
  for (int s : series) {
    const Series& data = in_.series[static_cast<std::size_t>(s)];
    const std::uint8_t colour = Colour(kFirstRangeColour + s);
    const double total = SeriesTotal(data);
    Polyline line{{}, {}, colour};
    auto flush = [&] {
      if (!line.xs.empty()) Add(std::move(line));
      line = Polyline{{}, {}, colour};
    };
    for (int i = 0; i < count && static_cast<std::size_t>(i) < data.points.size(); ++i) {
      const Point& p = data.points[static_cast<std::size_t>(i)];
      const double x = area.x0 + slot * (i + 0.5);
      if (p.kind == PointKind::kError) ErrorMark(x, scale, area);
      if (p.kind != PointKind::kNumber) {
        flush();  // a gap where there is no number
        continue;
      }
      const double y = YOf(scale, area, p.value);
      line.xs.push_back(x);
      line.ys.push_back(y);
      if (marked) Add(Marker{x, y, colour});
      AddText(x, y - LabelGap(), ValueLabel(p.value, total, style_.value_labels), kValuesColour,
              Anchor::kMiddle, kValueText);
    }
    flush();
  }
}

// Each range against the numbers of the X range, joined in their order. A
// manual scale may leave points outside the plot: they get no marker and no
// label, and the lines towards them end at the plot's edge.
void Layout::XYPoints(const AxisScale& x_scale, const AxisScale& y_scale, const Area& area,
                      const std::vector<int>& series) {
  // Points on the edge, give or take rounding, are inside.
  constexpr double kSlackShare = 1e-9;
  constexpr double kTouchShare = 1e-6;
  const double reach = std::max(area.Width(), area.Height());
  const double slack = kSlackShare * reach;
  const Area plot{area.x0 - slack, area.y0 - slack, area.x1 + slack, area.y1 + slack};
  for (int s : series) {
    const Series& data = in_.series[static_cast<std::size_t>(s)];
    const std::uint8_t colour = Colour(kFirstRangeColour + s);
    const double total = SeriesTotal(data);
    std::vector<Polyline> lines;
    bool have_previous = false;
    double previous_x = 0, previous_y = 0;
    for (std::size_t i = 0; i < data.points.size() && i < in_.x_values.size(); ++i) {
      const Point& p = data.points[i];
      const Point& xp = in_.x_values[i];
      if (p.kind != PointKind::kNumber || xp.kind != PointKind::kNumber) continue;
      const double x = area.x0 + x_scale.Fraction(xp.value) * area.Width();
      const double y = area.y1 - y_scale.Fraction(p.value) * area.Height();
      if (x >= plot.x0 && x <= plot.x1 && y >= plot.y0 && y <= plot.y1) {
        Add(Marker{x, y, colour});
        AddText(x, y - LabelGap(), ValueLabel(p.value, total, style_.value_labels), kValuesColour,
                Anchor::kMiddle, kValueText);
      }
      if (have_previous) {
        double x0 = previous_x, y0 = previous_y, x1 = x, y1 = y;
        const bool inside = ClipSegment(plot, x0, y0, x1, y1);
        // A cut segment left no longer than the slack allows for only
        // touches an edge.
        const bool cut = x0 != previous_x || y0 != previous_y || x1 != x || y1 != y;
        if (inside && !(cut && std::hypot(x1 - x0, y1 - y0) <= kTouchShare * reach)) {
          // A segment that does not go on from the last one's end starts a
          // line of its own.
          if (lines.empty() || lines.back().xs.back() != x0 || lines.back().ys.back() != y0)
            lines.push_back(Polyline{{x0}, {y0}, colour});
          lines.back().xs.push_back(x1);
          lines.back().ys.push_back(y1);
        }
      }
      previous_x = x;
      previous_y = y;
      have_previous = true;
    }
    for (Polyline& line : lines) Add(std::move(line));
  }
}

GraphError Layout::Plot() {
  const std::vector<int> series = DefinedSeries();
  bool any = false;
  int count = 0;
  double low = 0, high = 0;
  for (int s : series) {
    const Series& data = in_.series[static_cast<std::size_t>(s)];
    any = any || HasNumber(data.points);
    count = std::max(count, static_cast<int>(data.points.size()));
    for (const Point& p : data.points) {
      if (p.kind != PointKind::kNumber) continue;
      low = std::min(low, p.value);
      high = std::max(high, p.value);
    }
  }
  if (!any) return GraphError::kNoData;
  if (in_.type == GraphType::kStackedBar) {
    low = high = 0;
    for (int i = 0; i < count; ++i) {
      double up = 0, down = 0;
      for (int s : series) {
        const Series& data = in_.series[static_cast<std::size_t>(s)];
        if (static_cast<std::size_t>(i) >= data.points.size()) continue;
        const Point& p = data.points[static_cast<std::size_t>(i)];
        if (p.kind != PointKind::kNumber) continue;
        (p.value >= 0 ? up : down) += p.value;
      }
      low = std::min(low, down);
      high = std::max(high, up);
    }
  }
  if (style_.manual_scale) {
    if (!(style_.y_low < style_.y_high)) return GraphError::kBadScale;
    low = style_.y_low;
    high = style_.y_high;
  }
  const bool manual_x = in_.type == GraphType::kXY && style_.manual_x_scale;
  if (manual_x && !(style_.x_low < style_.x_high)) return GraphError::kBadScale;
  const double lh = canvas_.line_height;
  Area area;
  area.y0 = top_ + lh * (style_.y_title.empty() ? 0.5 : 1.5);
  area.y1 = bottom_ - lh * (style_.alternate_tic ? 3 : 2);
  area.y1 = Snap(area.y1, lh);
  area.x1 = Snap(canvas_.width - 2 * canvas_.char_width, canvas_.char_width);
  const int ticks = std::max(2, static_cast<int>(area.Height() / (kLinesPerTick * lh)));
  const AxisScale y_scale = MakeScale(low, high, ticks, !style_.manual_scale);
  YAxis(y_scale, area);
  if (area.Width() <= 0 || area.Height() <= 0) return GraphError::kNone;

  if (in_.type == GraphType::kXY) {
    if (!HasNumber(in_.x_values)) return GraphError::kNoXValues;
    double x_low = 0, x_high = 0;
    bool first = true;
    for (const Point& p : in_.x_values) {
      if (p.kind != PointKind::kNumber) continue;
      x_low = first ? p.value : std::min(x_low, p.value);
      x_high = first ? p.value : std::max(x_high, p.value);
      first = false;
    }
    if (manual_x) {
      x_low = style_.x_low;
      x_high = style_.x_high;
    }
    const int x_ticks = std::max(2, static_cast<int>(area.Width() / (10 * canvas_.char_width)));
    const AxisScale x_scale = MakeScale(x_low, x_high, x_ticks, !manual_x);
    XYLabels(x_scale, area);
    Axes(y_scale, area);
    XYPoints(x_scale, y_scale, area, series);
    return GraphError::kNone;
  }
  count = std::max(count, 1);
  CategoryLabels(count, area);
  if (in_.type == GraphType::kLine) {
    Axes(y_scale, area);
    Lines(y_scale, area, count, series);
    return GraphError::kNone;
  }
  if (in_.type == GraphType::kBar) {
    Bars(y_scale, area, count, series);
  } else {
    StackedBars(y_scale, area, count, series);
  }
  Axes(y_scale, area);
  return GraphError::kNone;
}

// The A range's numbers above zero as slices from twelve o'clock, clockwise,
// each labelled with its X label and its value label outside the pie.
GraphError Layout::Pie() {
  const Series& data = in_.series[0];
  struct Slice {
    std::size_t index;
    double value;
  };
  std::vector<Slice> slices;
  double total = 0;
  for (std::size_t i = 0; i < data.points.size(); ++i) {
    const Point& p = data.points[i];
    if (p.kind == PointKind::kNumber && p.value > 0) {
      slices.push_back({i, p.value});
      total += p.value;
    }
  }
  if (!data.defined || !HasNumber(data.points)) return GraphError::kNoData;
  if (slices.empty()) return GraphError::kNoPositiveSlice;
  std::vector<std::string> labels;
  double widest = 0;
  for (const Slice& slice : slices) {
    std::string label = slice.index < in_.x_labels.size() ? in_.x_labels[slice.index] : std::string();
    const std::string value = ValueLabel(slice.value, total, style_.pie_format);
    if (!label.empty() && !value.empty()) label += ' ';
    label += value;
    widest = std::max(widest, TextWidth(label));
    labels.push_back(std::move(label));
  }
  const double lh = canvas_.line_height;
  const double cx = canvas_.width / 2;
  const double cy = (top_ + bottom_) / 2;
  const double radius = std::max(lh, std::min((bottom_ - top_) / 2 - lh, canvas_.width / 2 - widest - 2 * canvas_.char_width));
  double from = 0;
  for (std::size_t k = 0; k < slices.size(); ++k) {
    const double to = from + slices[k].value / total * 360;
    const std::size_t part = k % kSliceCount;
    Add(Wedge{cx, cy, radius, from, to, Colour(kFirstSliceColour + static_cast<int>(part)),
                                style_.fills[kSeriesCount + part]});
    const double middle = (from + to) / 2 * std::acos(-1.0) / 180;
    const double lx = cx + std::sin(middle) * radius * kPieLabelReach;
    const double ly = cy - std::cos(middle) * radius * kPieLabelReach;
    const Anchor anchor = std::sin(middle) > 0.1 ? Anchor::kStart : std::sin(middle) < -0.1 ? Anchor::kEnd
                                                                                            : Anchor::kMiddle;
    AddText(lx, ly, labels[k], kValuesColour, anchor, kValueText);
    from = to;
  }
  return GraphError::kNone;
}

GraphError Layout::Run() {
  out_ = Drawing{};
  out_.canvas = canvas_;
  out_.background = Colour(kMainColour);
  out_.fonts = style_.fonts;
  Add(FilledRect{0, 0, canvas_.width, canvas_.height, out_.background, FillPattern::kSolid});
  Titles();
  Legend();
  FootTitles();
  return in_.type == GraphType::kPie ? Pie() : Plot();
}

}  // namespace

Canvas CellCanvas(int columns, int rows) {
  return Canvas{static_cast<double>(columns), static_cast<double>(rows) * 2, 1, 2};
}

Canvas PageCanvas() { return Canvas{800, 600, 7, 16}; }

GraphStyle DefaultStyle() {
  GraphStyle style;
  // Light text on black; the ranges and slices in distinct bright colours.
  style.colours = {15, 15, 7, 7, 14, 7, 8, 0,
                   12, 10, 9, 14, 13, 11,
                   12, 10, 9, 14, 13, 11, 6, 3};
  style.fills = {FillPattern::kSolid, FillPattern::kDithered, FillPattern::kHatch, FillPattern::kBackSlash,
                 FillPattern::kSlash, FillPattern::kSolid,
                 FillPattern::kSolid, FillPattern::kSolid, FillPattern::kSolid, FillPattern::kSolid,
                 FillPattern::kSolid, FillPattern::kSolid, FillPattern::kSolid, FillPattern::kSolid};
  style.fonts = {10, 10, 10, 10, 10, 10};  // Helvetica for every text
  return style;
}

GraphError LayOutGraph(const GraphInput& input, const Canvas& canvas, const NumberText& number_text,
                       Drawing& drawing) {
  return Layout(input, canvas, number_text, drawing).Run();
}

}  // namespace chart
