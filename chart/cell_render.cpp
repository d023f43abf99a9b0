#include "chart/cell_render.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chart {
namespace {

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kUpperHalf = 0xDF;
constexpr std::uint8_t kLowerHalf = 0xDC;
constexpr std::uint8_t kMiddleDot = 0xFA;
constexpr std::uint8_t kHorizontalLine = 0xC4;
constexpr std::uint8_t kVerticalLine = 0xB3;

// Box-drawing characters by the directions a cell's lines leave it in.
enum Direction : std::uint8_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
constexpr std::array<std::uint8_t, 16> kBoxCharacters{
    ' ',  0xC4, 0xC4, 0xC4,   // -, left, right, left+right
    0xB3, 0xD9, 0xC0, 0xC1,   // up, up+left, up+right, up+left+right
    0xB3, 0xBF, 0xDA, 0xC2,   // down, down+left, down+right, down+left+right
    0xB3, 0xB4, 0xC3, 0xC5};  // up+down, +left, +right, all four

// One of the two dots of a cell; `order` is the shape that painted it last.
struct Dot {
  bool painted = false;
  std::uint8_t colour = 0;
  FillPattern pattern = FillPattern::kSolid;
  std::uint32_t order = 0;
};

struct CellState {
  std::array<Dot, 2> dots;
  // Axes and frames: solid lines, drawn over what was painted before them.
  std::uint8_t solid = 0;
  std::uint8_t solid_colour = 0;
  std::uint32_t solid_order = 0;
  // Grid lines: dashed or dotted, shown only where nothing is painted.
  bool grid = false;
  std::uint8_t grid_character = 0;
  std::uint8_t grid_colour = 0;
  bool text = false;
  std::uint8_t text_character = 0;
  std::uint8_t text_colour = 0;
};

int Floor(double value) { return static_cast<int>(std::floor(value)); }

class CellPainter {
 public:
  CellPainter(int columns, int rows, std::uint8_t background)
      : columns_(columns), rows_(rows), background_(background),
        cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

  void Draw(const Shape& shape) {
    ++order_;
    std::visit([this](const auto& s) { Paint(s); }, shape);
  }
  void Finish(CellPicture& picture) const;

 private:
  CellState* At(int column, int row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return &cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
  }
  // Dot (x, y): column x, row y / 2, upper dot for even y.
  void PaintDot(int x, int y, std::uint8_t colour, FillPattern pattern) {
    CellState* cell = At(x, y >> 1);
    if (cell == nullptr || y < 0) return;
    cell->dots[static_cast<std::size_t>(y & 1)] = Dot{true, colour, pattern, order_};
  }

  void Paint(const FilledRect& r) {
    // The dots whose centres lie inside; at least one column for a narrow bar.
    int x0 = static_cast<int>(std::ceil(r.x0 - 0.5));
    int x1 = static_cast<int>(std::ceil(r.x1 - 0.5));
    if (x1 <= x0) x1 = (x0 = Floor((r.x0 + r.x1) / 2)) + 1;
    const int y0 = static_cast<int>(std::ceil(r.y0 - 0.5));
    const int y1 = static_cast<int>(std::ceil(r.y1 - 0.5));
    for (int y = std::max(0, y0); y < std::min(y1, rows_ * 2); ++y)
      for (int x = std::max(0, x0); x < std::min(x1, columns_); ++x) PaintDot(x, y, r.colour, r.pattern);
  }

  void Paint(const Rule& r) {
    const int c0 = Floor(std::min(r.x0, r.x1)), c1 = Floor(std::max(r.x0, r.x1));
    const int w0 = Floor(std::min(r.y0, r.y1) / 2), w1 = Floor(std::max(r.y0, r.y1) / 2);
    const bool horizontal = w0 == w1;
    for (int row = w0; row <= w1; ++row) {
      for (int column = c0; column <= c1; ++column) {
        CellState* cell = At(column, row);
        if (cell == nullptr) continue;
        if (r.style == RuleStyle::kSolid) {
          std::uint8_t directions = 0;
          if (horizontal) {
            directions = static_cast<std::uint8_t>((column > c0 || c0 == c1 ? kLeft : 0) |
                                                   (column < c1 || c0 == c1 ? kRight : 0));
          } else {
            directions = static_cast<std::uint8_t>((row > w0 ? kUp : 0) | (row < w1 ? kDown : 0));
          }
          cell->solid = static_cast<std::uint8_t>(cell->solid | directions);
          cell->solid_colour = r.colour;
          cell->solid_order = order_;
        } else {
          // Dashes: every other cell along the line.
          const bool gap = r.style == RuleStyle::kDashed && ((horizontal ? column : row) & 1) == 1;
          if (gap) continue;
          cell->grid = true;
          cell->grid_colour = r.colour;
          cell->grid_character = r.style == RuleStyle::kDotted ? kMiddleDot
                                 : horizontal                  ? kHorizontalLine
                                                               : kVerticalLine;
        }
      }
    }
  }

  void Paint(const Polyline& line) {
    for (std::size_t i = 0; i < line.xs.size(); ++i) {
      const int x = Floor(line.xs[i]), y = Floor(line.ys[i]);
      if (i == 0) {
        PaintDot(x, y, line.colour, FillPattern::kSolid);
        continue;
      }
      Segment(Floor(line.xs[i - 1]), Floor(line.ys[i - 1]), x, y, line.colour);
    }
  }

  // The dots from (x0, y0) to (x1, y1) (Bresenham).
  void Segment(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      PaintDot(x0, y0, colour, FillPattern::kSolid);
      if (x0 == x1 && y0 == y1) break;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += sx;
      }
      if (twice <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }

  void Paint(const Marker& m) { PaintDot(Floor(m.x), Floor(m.y), m.colour, FillPattern::kSolid); }

  void Paint(const Wedge& w) {
    const double r2 = w.radius * w.radius;
    const double to_degrees = 180 / std::acos(-1.0);
    const int x0 = std::max(0, Floor(w.cx - w.radius)), x1 = std::min(columns_ - 1, Floor(w.cx + w.radius));
    const int y0 = std::max(0, Floor(w.cy - w.radius)), y1 = std::min(rows_ * 2 - 1, Floor(w.cy + w.radius));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double dx = x + 0.5 - w.cx, dy = y + 0.5 - w.cy;
        if (dx * dx + dy * dy > r2) continue;
        double angle = std::atan2(dx, -dy) * to_degrees;
        if (angle < 0) angle += 360;
        if (angle >= w.from && angle < w.to) PaintDot(x, y, w.colour, w.pattern);
      }
    }
  }

  void Paint(const Text& t) {
    const int row = Floor(t.y / 2);
    const double length = static_cast<double>(t.text.size());
    const double start = t.anchor == Anchor::kStart ? t.x : t.anchor == Anchor::kMiddle ? t.x - length / 2
                                                                                          : t.x - length;
    int column = static_cast<int>(std::lround(start));
    for (char c : t.text) {
      if (CellState* cell = At(column, row)) {
        cell->text = true;
        cell->text_character = static_cast<std::uint8_t>(c);
        cell->text_colour = t.colour;
      }
      ++column;
    }
  }

  int columns_, rows_;
  std::uint8_t background_;
  std::vector<CellState> cells_;
  std::uint32_t order_ = 0;
};

std::uint8_t Attribute(std::uint8_t text, std::uint8_t background) {
  return static_cast<std::uint8_t>(((background & 0x07) << 4) | (text & 0x0F));
}

void CellPainter::Finish(CellPicture& picture) const {
  picture.columns = columns_;
  picture.rows = rows_;
  picture.characters.assign(cells_.size(), ' ');
  picture.attributes.assign(cells_.size(), Attribute(7, background_));
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const CellState& cell = cells_[i];
    std::uint8_t& character = picture.characters[i];
    std::uint8_t& attribute = picture.attributes[i];
    if (cell.text) {
      character = cell.text_character;
      attribute = Attribute(cell.text_colour, background_);
      continue;
    }
    // A dot of the background colour is no dot.
    const Dot& top = cell.dots[0];
    const Dot& bottom = cell.dots[1];
    const bool has_top = top.painted && top.colour != background_;
    const bool has_bottom = bottom.painted && bottom.colour != background_;
    const std::uint32_t painted = std::max(has_top ? top.order : 0, has_bottom ? bottom.order : 0);
    if (cell.solid != 0 && cell.solid_order > painted) {
      character = kBoxCharacters[cell.solid];
      attribute = Attribute(cell.solid_colour, background_);
    } else if (has_top && has_bottom) {
      if (top.colour == bottom.colour) {
        character = top.pattern == bottom.pattern ? PatternCharacter(top.pattern) : kFullBlock;
        attribute = Attribute(top.colour, background_);
      } else if (bottom.colour < 8 || top.colour >= 8) {
        // A background colour can only be one of the first eight.
        character = kUpperHalf;
        attribute = Attribute(top.colour, bottom.colour);
      } else {
        character = kLowerHalf;
        attribute = Attribute(bottom.colour, top.colour);
      }
    } else if (has_top) {
      character = kUpperHalf;
      attribute = Attribute(top.colour, background_);
    } else if (has_bottom) {
      character = kLowerHalf;
      attribute = Attribute(bottom.colour, background_);
    } else if (cell.grid) {
      character = cell.grid_character;
      attribute = Attribute(cell.grid_colour, background_);
    }
  }
}

}  // namespace

std::uint8_t PatternCharacter(FillPattern pattern) {
  switch (pattern) {
    case FillPattern::kSolid: return kFullBlock;
    case FillPattern::kDithered: return 0xB1;  // medium shade
    case FillPattern::kHatch: return 0xB2;     // dark shade
    case FillPattern::kBackSlash: return '\\';
    case FillPattern::kSlash: return '/';
  }
  return kFullBlock;
}

void DrawCells(const Drawing& drawing, int columns, int rows, CellPicture& picture) {
  CellPainter painter(columns, rows, drawing.background);
  for (const Shape& shape : drawing.shapes) painter.Draw(shape);
  painter.Finish(picture);
}

}  // namespace chart
