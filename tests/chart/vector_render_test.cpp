/*
 * Lays out graphs and checks the PNG, PDF and SVG made from them, then the errors of the layout
 * itself. BarInput describes one graph, PageDrawing lays it out on the page, and the resulting
 * Drawing goes to RenderPng, RenderPdf or WriteSvg. The PNG is read back through cairo so that
 * pixels can be compared with the palette, while the PDF and SVG are searched as text. The last
 * test calls LayOutGraph directly and looks only at the error it returns.
 */
#include "chart/vector_render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "chart/layout.h"
#include "chart/palette.h"
#include "chart/svg_writer.h"

namespace chart {
namespace {

// Two ranges of four values, one negative, with titles and legends.
GraphInput BarInput() {
  GraphInput input;
  input.type = GraphType::kBar;
  input.x_labels = {"North", "South", "East", "West"};
  auto numbers = [](std::initializer_list<double> values) {
    std::vector<Point> points;
    for (double v : values) points.push_back(Point{PointKind::kNumber, v});
    return points;
  };
  input.series[0] = Series{true, numbers({120, 80, -30, 45}), "Sales"};
  input.series[1] = Series{true, numbers({60, 95, 20, 10}), "Costs"};
  input.style = DefaultStyle();
  input.style.title = "Quarter & <year>";
  return input;
}

std::string Plain(double value, NumberUse) { return std::to_string(static_cast<int>(value)); }

Drawing PageDrawing(const GraphInput& input) {
  Drawing drawing;
  // EXPECT and not ASSERT: gtest's fatal checks return without a value, which a function returning
  // a Drawing cannot do.
  EXPECT_EQ(LayOutGraph(input, PageCanvas(), Plain, drawing), GraphError::kNone);
  return drawing;
}

struct Png {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
};

// Hands cairo the next bytes and moves the position past them. Cairo needs the full length each
// time, so a shorter rest is an error. The position never passes the end, which keeps the unsigned
// subtraction from wrapping.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  Png& png = *static_cast<Png*>(closure);
  if (png.bytes.size() - png.at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(png.bytes.begin() + static_cast<std::ptrdiff_t>(png.at), length, data);
  png.at += length;
  return CAIRO_STATUS_SUCCESS;
}

Rgb PixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  std::uint32_t pixel = 0;
  // Cairo stores a pixel as a 32-bit number in the machine's own byte order, red in bits 16 to 23,
  // so it is read as a number and not byte by byte.
  std::memcpy(&pixel, row + 4 * x, 4);
  return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
             static_cast<std::uint8_t>(pixel)};
}

// Argument-dependent lookup does not search this unnamed namespace, so gtest's own templates would
// not find the operator; the tests therefore write == inside EXPECT_TRUE.
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The first filled rectangle of `colour` after the background: a bar.
const FilledRect* FirstBar(const Drawing& drawing, std::uint8_t colour) {
  // Rectangles 20 units high or less are passed over. The pointer returned leads into
  // drawing.shapes, so the drawing has to outlive it and stay unchanged.
  for (std::size_t i = 1; i < drawing.shapes.size(); ++i)
    if (const auto* r = std::get_if<FilledRect>(&drawing.shapes[i]); r && r->colour == colour && r->y1 - r->y0 > 20)
      return r;
  return nullptr;
}

TEST(VectorRender, PngHasThePageSizeAndTheGraphsColours) {
  Png png;
  const Drawing drawing = PageDrawing(BarInput());
  ASSERT_TRUE(RenderPng(drawing, png.bytes));
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_from_png_stream(ReadPng, &png), cairo_surface_destroy);
  // Cairo reports a failed read through the status of the surface, not through a null pointer.
  ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 800);
  EXPECT_EQ(cairo_image_surface_get_height(surface.get()), 600);
  const GraphStyle style = DefaultStyle();
  EXPECT_TRUE(PixelAt(surface.get(), 3, 3) == ColourOf(style.colours[kMainColour]));
  const FilledRect* bar = FirstBar(drawing, style.colours[kFirstRangeColour]);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(PixelAt(surface.get(), static_cast<int>((bar->x0 + bar->x1) / 2), static_cast<int>((bar->y0 + bar->y1) / 2)) ==
              ColourOf(style.colours[kFirstRangeColour]));
}

TEST(VectorRender, PdfIsOnePageDocument) {
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(RenderPdf(PageDrawing(BarInput()), bytes));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.substr(0, 5), "%PDF-");
  EXPECT_NE(text.find("/Count 1"), std::string::npos);
}

TEST(SvgWriter, SameGraphSameBytesWithTextsEscaped) {
  const std::string first = WriteSvg(PageDrawing(BarInput()));
  EXPECT_EQ(first, WriteSvg(PageDrawing(BarInput())));
  EXPECT_NE(first.find(">Quarter &amp; &lt;year&gt;</text>"), std::string::npos);
  EXPECT_NE(first.find("pattern id=\"fill1-10\""), std::string::npos);  // B range: dithered light green
}

TEST(Layout, EachTypeRefusesWhatItCannotDraw) {
  struct Case {
    GraphType type;
    std::vector<Point> a, x;
    bool manual;
    GraphError error;
  };
  const Point number{PointKind::kNumber, 5}, negative{PointKind::kNumber, -5}, error{PointKind::kError, 0},
      empty{};
  // Empty and error points do not count as data, and one positive value is enough for a pie. The
  // stacked bar fails on its scale alone, since its low and high ends are both 0.
  const Case cases[] = {
      {GraphType::kLine, {empty, error}, {}, false, GraphError::kNoData},
      {GraphType::kBar, {}, {}, false, GraphError::kNoData},
      {GraphType::kPie, {negative, number}, {}, false, GraphError::kNone},
      {GraphType::kPie, {negative, empty}, {}, false, GraphError::kNoPositiveSlice},
      {GraphType::kXY, {number}, {empty}, false, GraphError::kNoXValues},
      {GraphType::kXY, {number}, {number}, false, GraphError::kNone},
      {GraphType::kStackedBar, {number, negative}, {}, true, GraphError::kBadScale},
  };
  for (const Case& c : cases) {
    GraphInput input;
    input.type = c.type;
    input.style = DefaultStyle();
    input.style.manual_scale = c.manual;  // with low = high = 0
    input.series[0] = Series{true, c.a, ""};
    input.x_values = c.x;
    for (const Canvas& canvas : {PageCanvas(), CellCanvas(80, 25)}) {
      Drawing drawing;
      EXPECT_EQ(LayOutGraph(input, canvas, Plain, drawing), c.error) << static_cast<int>(c.type);
    }
  }
}

}  // namespace
}  // namespace chart
