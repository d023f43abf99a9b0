#include "chart/svg_writer.h"

#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "chart/fill_tiles.h"
#include "chart/fonts.h"
#include "chart/palette.h"
#include "platform/cp437.h"

namespace chart {
namespace {

constexpr double kLineWidth = 2;
constexpr double kMarkerHalf = 2.5;
// A text's base line lies this share of its size below its middle.
constexpr double kBaselineShift = 0.35;

class SvgOut {
 public:
  explicit SvgOut(std::string& out) : out_(out) {}

  SvgOut& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }
  // Numbers with at most two decimals, no trailing zeros, never "-0".
  SvgOut& operator<<(double value) {
    if (std::abs(value) < 0.005) value = 0;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return *this << "0";
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    return *this << text;
  }
  SvgOut& Colour(std::uint8_t colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    const Rgb rgb = ColourOf(colour);
    out_ += '#';
    for (std::uint8_t part : {rgb.r, rgb.g, rgb.b}) {
      out_ += kHex[part >> 4];
      out_ += kHex[part & 0x0F];
    }
    return *this;
  }
  // A cell's text (code page 437) as escaped UTF-8.
  SvgOut& Escaped(std::string_view text) {
    for (char c : platform::Cp437ToUtf8(text)) {
      switch (c) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '"': out_ += "&quot;"; break;
        default: out_ += c;
      }
    }
    return *this;
  }

 private:
  std::string& out_;
};

using PatternKey = std::pair<FillPattern, std::uint8_t>;

std::string PatternId(PatternKey key) {
  return "fill" + std::to_string(static_cast<int>(key.first)) + "-" + std::to_string(key.second & 0x0F);
}

void Fill(SvgOut& out, std::uint8_t colour, FillPattern pattern) {
  if (pattern == FillPattern::kSolid) {
    out << " fill=\"";
    out.Colour(colour) << "\"";
  } else {
    out << " fill=\"url(#" << PatternId({pattern, static_cast<std::uint8_t>(colour & 0x0F)}) << ")\"";
  }
}

void Definitions(SvgOut& out, const Drawing& drawing) {
  std::set<PatternKey> used;
  for (const Shape& shape : drawing.shapes) {
    if (const auto* r = std::get_if<FilledRect>(&shape); r && r->pattern != FillPattern::kSolid)
      used.insert({r->pattern, static_cast<std::uint8_t>(r->colour & 0x0F)});
    if (const auto* w = std::get_if<Wedge>(&shape); w && w->pattern != FillPattern::kSolid)
      used.insert({w->pattern, static_cast<std::uint8_t>(w->colour & 0x0F)});
  }
  if (used.empty()) return;
  out << "<defs>\n";
  for (const PatternKey& key : used) {
    out << "<pattern id=\"" << PatternId(key) << "\" width=\"" << kTileSize << "\" height=\"" << kTileSize
        << "\" patternUnits=\"userSpaceOnUse\"><rect width=\"" << kTileSize << "\" height=\"" << kTileSize
        << "\" fill=\"";
    out.Colour(drawing.background) << "\"/>";
    for (const TileMark& mark : TileMarks(key.first)) {
      if (mark.square) {
        out << "<rect x=\"" << mark.x0 << "\" y=\"" << mark.y0 << "\" width=\"" << mark.x1 - mark.x0
            << "\" height=\"" << mark.y1 - mark.y0 << "\" fill=\"";
      } else {
        out << "<line x1=\"" << mark.x0 << "\" y1=\"" << mark.y0 << "\" x2=\"" << mark.x1 << "\" y2=\"" << mark.y1
            << "\" stroke-width=\"1.5\" stroke=\"";
      }
      out.Colour(key.second) << "\"/>";
    }
    out << "</pattern>\n";
  }
  out << "</defs>\n";
}

struct ShapeWriter {
  SvgOut& out;
  const Drawing& drawing;

  void operator()(const FilledRect& r) const {
    out << "<rect x=\"" << r.x0 << "\" y=\"" << r.y0 << "\" width=\"" << r.x1 - r.x0 << "\" height=\"" << r.y1 - r.y0
        << "\"";
    Fill(out, r.colour, r.pattern);
    out << "/>\n";
  }
  void operator()(const Rule& r) const {
    out << "<line x1=\"" << r.x0 << "\" y1=\"" << r.y0 << "\" x2=\"" << r.x1 << "\" y2=\"" << r.y1
        << "\" stroke-width=\"1\" stroke=\"";
    out.Colour(r.colour) << "\"";
    if (r.style == RuleStyle::kDashed) out << " stroke-dasharray=\"4 4\"";
    if (r.style == RuleStyle::kDotted) out << " stroke-dasharray=\"1 3\"";
    out << "/>\n";
  }
  void operator()(const Polyline& p) const {
    out << "<polyline fill=\"none\" stroke-width=\"" << kLineWidth << "\" stroke-linejoin=\"round\" stroke=\"";
    out.Colour(p.colour) << "\" points=\"";
    for (std::size_t i = 0; i < p.xs.size(); ++i) {
      if (i > 0) out << " ";
      out << p.xs[i] << "," << p.ys[i];
    }
    out << "\"/>\n";
  }
  void operator()(const Marker& m) const {
    out << "<rect x=\"" << m.x - kMarkerHalf << "\" y=\"" << m.y - kMarkerHalf << "\" width=\"" << 2 * kMarkerHalf
        << "\" height=\"" << 2 * kMarkerHalf << "\" fill=\"";
    out.Colour(m.colour) << "\"/>\n";
  }
  void operator()(const Wedge& w) const {
    if (w.to - w.from >= 360) {
      out << "<circle cx=\"" << w.cx << "\" cy=\"" << w.cy << "\" r=\"" << w.radius << "\"";
    } else {
      const double radians = std::acos(-1.0) / 180;
      out << "<path d=\"M" << w.cx << " " << w.cy << " L" << w.cx + w.radius * std::sin(w.from * radians) << " "
          << w.cy - w.radius * std::cos(w.from * radians) << " A" << w.radius << " " << w.radius << " 0 "
          << (w.to - w.from > 180 ? "1" : "0") << " 1 " << w.cx + w.radius * std::sin(w.to * radians) << " "
          << w.cy - w.radius * std::cos(w.to * radians) << " Z\"";
    }
    Fill(out, w.colour, w.pattern);
    out << "/>\n";
  }
  void operator()(const Text& t) const {
    const Face& face = FaceOf(drawing.fonts[t.role]);
    const double size = kTextSizes[t.role];
    out << "<text x=\"" << t.x << "\" y=\"" << t.y + size * kBaselineShift << "\" font-family=\"" << face.family
        << "\" font-size=\"" << size << "\"";
    if (face.italic) out << " font-style=\"italic\"";
    if (face.bold) out << " font-weight=\"bold\"";
    if (t.anchor == Anchor::kMiddle) out << " text-anchor=\"middle\"";
    if (t.anchor == Anchor::kEnd) out << " text-anchor=\"end\"";
    out << " fill=\"";
    out.Colour(t.colour) << "\">";
    out.Escaped(t.text) << "</text>\n";
  }
};

}  // namespace

std::string WriteSvg(const Drawing& drawing) {
  std::string text;
  text.reserve(64 * drawing.shapes.size() + 512);
  SvgOut out(text);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
      << drawing.canvas.width << "\" height=\"" << drawing.canvas.height << "\" viewBox=\"0 0 "
      << drawing.canvas.width << " " << drawing.canvas.height << "\">\n";
  Definitions(out, drawing);
  const ShapeWriter writer{out, drawing};
  for (const Shape& shape : drawing.shapes) std::visit(writer, shape);
  out << "</svg>\n";
  return text;
}

}  // namespace chart
