#include "chart/cairo/painters.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "chart/fill_tiles.h"
#include "chart/fonts.h"
#include "chart/palette.h"
#include "platform/cp437.h"

namespace chart::painters {
namespace {

constexpr double kLineWidth = 2;
constexpr double kMarkerHalf = 2.5;
constexpr double kBaselineShift = 0.35;  // as the SVG writer places texts

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternFree>;

void SetColour(cairo_t* cr, std::uint8_t colour) {
  const Rgb rgb = ColourOf(colour);
  cairo_set_source_rgb(cr, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
}

// A repeating tile of the pattern in `colour` over the background.
Pattern TilePattern(FillPattern fill, std::uint8_t colour, std::uint8_t background) {
  const int size = static_cast<int>(kTileSize);
  Surface tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size));
  Context cr(cairo_create(tile.get()));
  SetColour(cr.get(), background);
  cairo_paint(cr.get());
  SetColour(cr.get(), colour);
  cairo_set_line_width(cr.get(), 1.5);
  for (const TileMark& mark : TileMarks(fill)) {
    if (mark.square) {
      cairo_rectangle(cr.get(), mark.x0, mark.y0, mark.x1 - mark.x0, mark.y1 - mark.y0);
      cairo_fill(cr.get());
    } else {
      cairo_move_to(cr.get(), mark.x0, mark.y0);
      cairo_line_to(cr.get(), mark.x1, mark.y1);
      cairo_stroke(cr.get());
    }
  }
  cr.reset();
  Pattern pattern(cairo_pattern_create_for_surface(tile.get()));
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
  return pattern;
}

class Painter {
 public:
  Painter(cairo_t* cr, const Drawing& drawing) : cr_(cr), drawing_(drawing) {}

  void operator()(const FilledRect& r) const {
    cairo_rectangle(cr_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    FillWith(r.colour, r.pattern);
  }
  void operator()(const Rule& r) const {
    static constexpr double kDashes[] = {4, 4};
    static constexpr double kDots[] = {1, 3};
    cairo_save(cr_);
    if (r.style == RuleStyle::kDashed) cairo_set_dash(cr_, kDashes, 2, 0);
    if (r.style == RuleStyle::kDotted) cairo_set_dash(cr_, kDots, 2, 0);
    cairo_set_line_width(cr_, 1);
    // Half a unit in, so that a one-unit line covers whole pixels.
    cairo_move_to(cr_, std::floor(r.x0) + 0.5, std::floor(r.y0) + 0.5);
    cairo_line_to(cr_, std::floor(r.x1) + 0.5, std::floor(r.y1) + 0.5);
    SetColour(cr_, r.colour);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }
  void operator()(const Polyline& p) const {
    for (std::size_t i = 0; i < p.xs.size(); ++i) {
      if (i == 0) {
        cairo_move_to(cr_, p.xs[i], p.ys[i]);
      } else {
        cairo_line_to(cr_, p.xs[i], p.ys[i]);
      }
    }
    cairo_set_line_width(cr_, kLineWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr_, p.colour);
    cairo_stroke(cr_);
  }
  void operator()(const Marker& m) const {
    cairo_rectangle(cr_, m.x - kMarkerHalf, m.y - kMarkerHalf, 2 * kMarkerHalf, 2 * kMarkerHalf);
    SetColour(cr_, m.colour);
    cairo_fill(cr_);
  }
  void operator()(const Wedge& w) const {
    // Our angles run clockwise from twelve o'clock; cairo's from three.
    const double radians = std::acos(-1.0) / 180;
    cairo_move_to(cr_, w.cx, w.cy);
    cairo_arc(cr_, w.cx, w.cy, w.radius, (w.from - 90) * radians, (w.to - 90) * radians);
    cairo_close_path(cr_);
    FillWith(w.colour, w.pattern);
  }
  void operator()(const Text& t) const {
    const Face& face = FaceOf(drawing_.fonts[t.role]);
    const double size = kTextSizes[t.role];
    const std::string family(face.family);
    cairo_select_font_face(cr_, family.c_str(), face.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           face.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    const std::string text = platform::Cp437ToUtf8(t.text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    double x = t.x;
    if (t.anchor == Anchor::kMiddle) x -= extents.x_advance / 2;
    if (t.anchor == Anchor::kEnd) x -= extents.x_advance;
    cairo_move_to(cr_, x, t.y + size * kBaselineShift);
    SetColour(cr_, t.colour);
    cairo_show_text(cr_, text.c_str());
  }

 private:
  void FillWith(std::uint8_t colour, FillPattern fill) const {
    if (fill == FillPattern::kSolid) {
      SetColour(cr_, colour);
      cairo_fill(cr_);
      return;
    }
    const Pattern pattern = TilePattern(fill, colour, drawing_.background);
    cairo_set_source(cr_, pattern.get());
    cairo_fill(cr_);
  }

  cairo_t* cr_;
  const Drawing& drawing_;
};

bool Paint(cairo_surface_t* surface, const Drawing& drawing, const PagePlacement& placement) {
  Context cr(cairo_create(surface));
  cairo_translate(cr.get(), placement.left, placement.top);
  cairo_scale(cr.get(), placement.scale, placement.scale);
  cairo_rectangle(cr.get(), 0, 0, drawing.canvas.width, drawing.canvas.height);
  cairo_clip(cr.get());
  const Painter painter(cr.get(), drawing);
  for (const Shape& shape : drawing.shapes) std::visit(painter, shape);
  cairo_show_page(cr.get());
  return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(closure);
  bytes.insert(bytes.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

bool DrawPng(const Drawing& drawing, std::vector<std::uint8_t>& bytes) {
  const int width = static_cast<int>(std::ceil(drawing.canvas.width));
  const int height = static_cast<int>(std::ceil(drawing.canvas.height));
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  if (!Paint(surface.get(), drawing, PagePlacement{drawing.canvas.width, drawing.canvas.height, 0, 0, 1})) return false;
  return cairo_surface_write_to_png_stream(surface.get(), Append, &bytes) == CAIRO_STATUS_SUCCESS;
}

bool DrawPdf(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes) {
  Surface surface(cairo_pdf_surface_create_for_stream(Append, &bytes, placement.page_width, placement.page_height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  if (!Paint(surface.get(), drawing, placement)) return false;
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS && !bytes.empty();
}

}  // namespace

bool GraphPng(const Drawing& drawing, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const bool drawn = DrawPng(drawing, bytes);
  ReleaseFontCaches();
  return drawn;
}

bool GraphPdfPage(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const bool drawn = DrawPdf(drawing, placement, bytes);
  ReleaseFontCaches();
  return drawn;
}

}  // namespace chart::painters
