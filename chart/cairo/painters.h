// The drawing library's painters: a graph's description drawn through cairo
// as a PNG picture (one pixel a unit of the canvas) or a PDF page, and pages
// of text as a PDF document, into memory. Texts in the DejaVu faces of
// fonts.h. Reached from the program through the library's entry table
// (chart/drawing_library.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/display_list.h"
#include "chart/drawing_library.h"

namespace chart::painters {

// False when cairo could not draw or encode it.
bool GraphPng(const Drawing& drawing, std::vector<std::uint8_t>& bytes);
bool GraphPdfPage(const Drawing& drawing, const PagePlacement& placement, std::vector<std::uint8_t>& bytes);
// Each page on a page of its own; false (and no bytes) when cairo could not
// make the document.
bool TextPagesPdf(const TextPages& pages, std::string& bytes);

// cairo keeps the faces it found through fontconfig, and fontconfig its
// configuration, for the life of the process. Once a drawing is done and
// every cairo object of it destroyed, both are let go, so that a program
// that draws now and then holds no font data in between (and the leak
// checker of the sanitizer build sees nothing left behind).
void ReleaseFontCaches();

}  // namespace chart::painters
