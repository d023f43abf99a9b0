// Draws a graph's description through cairo as a PNG picture (one pixel a
// unit of the canvas) or a one-page PDF document, into memory; the caller
// writes the bytes to a file. Texts in the DejaVu faces of fonts.h.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/display_list.h"

namespace chart {

// False when cairo could not draw or encode it.
bool RenderPng(const Drawing& drawing, std::vector<std::uint8_t>& bytes);
bool RenderPdf(const Drawing& drawing, std::vector<std::uint8_t>& bytes);

// Where a drawing stands on a page of a PDF document: the page's size in
// points, the drawing's top-left corner on it, and how many points a unit
// of the drawing's canvas takes. Nothing is drawn outside the canvas.
struct PagePlacement {
  double page_width = 0, page_height = 0;
  double left = 0, top = 0;
  double scale = 1;
};
// A one-page PDF document with the drawing placed on its page.
bool RenderPdfPage(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes);

}  // namespace chart
