// Draws a graph's description through cairo as a PNG picture (one pixel a
// unit of the canvas) or a PDF page, and pages of text as a PDF document,
// into memory; the caller writes the bytes to a file. Texts in the DejaVu
// faces of fonts.h. The drawing itself is in the drawing library
// (chart/drawing_library.h), loaded the first time one of these is called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/display_list.h"
#include "chart/drawing_library.h"

namespace chart {

// False when cairo could not draw or encode it, or the drawing library is
// missing or of another build.
bool RenderPng(const Drawing& drawing, std::vector<std::uint8_t>& bytes);
// A one-page PDF document as large as the canvas.
bool RenderPdf(const Drawing& drawing, std::vector<std::uint8_t>& bytes);
// A one-page PDF document with the drawing placed on its page.
bool RenderPdfPage(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes);
bool RenderTextPagesPdf(const TextPages& pages, std::string& bytes);

}  // namespace chart
