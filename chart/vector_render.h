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

}  // namespace chart
