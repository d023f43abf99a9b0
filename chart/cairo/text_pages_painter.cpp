#include <cairo-pdf.h>
#include <cairo.h>

#include "chart/cairo/painters.h"
#include "platform/cp437.h"

namespace chart::painters {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool TextPagesPdf(const TextPages& pages, std::string& bytes) {
  bytes.clear();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, pages.width, pages.height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, pages.font_size);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const std::vector<std::string>& page : pages.pages) {
    for (std::size_t i = 0; i < page.size(); ++i) {
      if (page[i].empty()) continue;
      // Control bytes (setup strings never come here, but a cell may hold
      // them) are left out of the drawn text.
      std::string text;
      for (const char c : page[i]) text.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
      const std::string utf8 = platform::Cp437ToUtf8(text);
      cairo_move_to(cr, pages.first_column, pages.line_height * static_cast<double>(i + 1) - 3.0);
      cairo_show_text(cr, utf8.c_str());
    }
    cairo_show_page(cr);
  }
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  ReleaseFontCaches();
  if (!drawn || !finished) bytes.clear();
  return drawn && finished;
}

}  // namespace chart::painters
