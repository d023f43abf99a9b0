#include "frame/modules/print/pdf_output.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/file_services.h"

namespace print {
namespace {

constexpr double kFontSize = 10.0;
constexpr double kLineHeight = 12.0;
constexpr double kSideMargin = 18.0;
constexpr double kLetterWidth = 612.0;
constexpr int kLetterColumns = 80;
// DejaVu Sans Mono's advance is 0.602 of its size.
constexpr double kAdvance = 0.602 * kFontSize;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfPageFrame PdfPageOf(const PrintLayout& layout) {
  PdfPageFrame frame;
  const int columns = std::max(kLetterColumns, layout.right_margin);
  frame.width = std::max(kLetterWidth, columns * kAdvance + 2 * kSideMargin);
  frame.height = layout.page_length * kLineHeight;
  frame.first_column = kSideMargin;
  frame.line_height = kLineHeight;
  frame.column_width = kAdvance;
  return frame;
}

PdfOutput::PdfOutput(const PrintLayout& layout) : frame_(PdfPageOf(layout)) {}

std::string PdfOutput::Render() const {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, frame_.width, frame_.height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const std::vector<std::string>& page : pages_) {
    for (std::size_t i = 0; i < page.size(); ++i) {
      if (page[i].empty()) continue;
      // Control bytes (setup strings never come here, but a cell may hold
      // them) are left out of the drawn text.
      std::string text;
      for (const char c : page[i]) text.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
      const std::string utf8 = platform::Cp437ToUtf8(text);
      cairo_move_to(cr, frame_.first_column, frame_.line_height * static_cast<double>(i + 1) - 3.0);
      cairo_show_text(cr, utf8.c_str());
    }
    cairo_show_page(cr);
  }
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // cairo keeps the faces it found through fontconfig, and fontconfig its
  // configuration; with every cairo object of the print destroyed both are
  // let go, as the graph drawing does, so that nothing is held between
  // prints.
  cairo_debug_reset_static_data();
  FcFini();
  if (!drawn || !finished) bytes.clear();
  return bytes;
}

bool PdfOutput::Commit(std::string_view path) const {
  const std::string bytes = Render();
  if (bytes.empty()) return false;
  platform::WriteFileReplacing(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return true;
}

}  // namespace print
