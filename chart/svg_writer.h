// Writes a graph's description as an SVG document. The document is written
// here rather than by cairo: cairo's SVG names its groups by a counter that
// runs over the whole process and turns every text into glyph outlines, so
// the same graph would come out differently from one save to the next and
// from one font version to the next. Written from the description, the
// same graph always gives the same bytes and its texts stay texts.
#pragma once

#include <string>

#include "chart/display_list.h"

namespace chart {

std::string WriteSvg(const Drawing& drawing);

}  // namespace chart
