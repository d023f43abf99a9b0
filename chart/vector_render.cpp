#include "chart/vector_render.h"

#include "platform/program_library.h"

namespace chart {
namespace {

// The library's table, looked up once; nullptr when it is missing or was
// built with other types than this program.
const DrawingLibrary* Library() {
  static const DrawingLibrary* const library = [] {
    const auto* table = static_cast<const DrawingLibrary*>(
        platform::ProgramLibrarySymbol(kDrawingLibraryFile, kDrawingLibrarySymbol));
    if (table == nullptr || table->version != kDrawingLibraryVersion || table->drawing_size != sizeof(Drawing) ||
        table->text_pages_size != sizeof(TextPages))
      return static_cast<const DrawingLibrary*>(nullptr);
    return table;
  }();
  return library;
}

}  // namespace

bool RenderPng(const Drawing& drawing, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  return Library() != nullptr && Library()->render_png(drawing, bytes);
}

bool RenderPdf(const Drawing& drawing, std::vector<std::uint8_t>& bytes) {
  return RenderPdfPage(drawing, PagePlacement{drawing.canvas.width, drawing.canvas.height, 0, 0, 1}, bytes);
}

bool RenderPdfPage(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  return Library() != nullptr && Library()->render_pdf_page(drawing, placement, bytes);
}

bool RenderTextPagesPdf(const TextPages& pages, std::string& bytes) {
  bytes.clear();
  return Library() != nullptr && Library()->render_text_pages_pdf(pages, bytes);
}

}  // namespace chart
