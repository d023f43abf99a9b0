// The entry table of the drawing library: the part of the graph and page
// drawing that goes through cairo, built as a loadable library of the
// program's own (platform/program_library.h) so that cairo and the font and
// picture libraries under it are loaded only when a graph is drawn as PNG or
// PDF or pages are printed to PDF, not at every start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/display_list.h"

namespace chart {

// Where a drawing stands on a page of a PDF document: the page's size in
// points, the drawing's top-left corner on it, and how many points a unit
// of the drawing's canvas takes. Nothing is drawn outside the canvas.
struct PagePlacement {
  double page_width = 0, page_height = 0;
  double left = 0, top = 0;
  double scale = 1;
};

// Pages of text lines set in DejaVu Sans Mono, one PDF page each: the page's
// size in points, where a line starts, the height of a line (line k, 0 at
// the top, has its baseline 3 points above the foot of its band) and the
// size of the face.
struct TextPages {
  double width = 0, height = 0;
  double first_column = 0;
  double line_height = 0;
  double font_size = 0;
  std::vector<std::vector<std::string>> pages;  // code page 437 text
};

// Raised whenever the table or a type it passes changes shape; a library of
// another build is then refused instead of being called.
inline constexpr std::uint32_t kDrawingLibraryVersion = 1;

struct DrawingLibrary {
  std::uint32_t version;
  std::size_t drawing_size;      // sizeof(Drawing) in the library's build
  std::size_t text_pages_size;   // sizeof(TextPages)
  bool (*render_png)(const Drawing& drawing, std::vector<std::uint8_t>& bytes);
  bool (*render_pdf_page)(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes);
  bool (*render_text_pages_pdf)(const TextPages& pages, std::string& bytes);
};

inline constexpr const char* kDrawingLibraryFile = "tblite-draw.so";
inline constexpr const char* kDrawingLibrarySymbol = "tblite_drawing_library";

}  // namespace chart
