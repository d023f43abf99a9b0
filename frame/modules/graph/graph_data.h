// The numbers and labels a graph is drawn from, collected from the
// worksheet: the X range's labels (a label's text, a number as its format
// shows it) and numbers, and the numbers of the ranges A to F. A range is
// read along its longer side, page by page; cells that hold text or nothing
// are gaps, cells whose formula failed are marked as errors.
#pragma once

#include "chart/graph_input.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/program_state.h"

namespace graph {

// At most this many points are read from one range.
inline constexpr std::size_t kMaxPoints = 8192;

chart::GraphInput CollectGraphInput(modules::ProgramState& state, const modules::GraphSettings& settings);

// How the graph writes its numbers: with the worksheet's separators and
// currency symbol, in the general form for axes and values.
chart::NumberText GraphNumberText(const modules::ProgramState& state);

// The error number for a graph that cannot be drawn (0 for kNone).
int GraphErrorNumber(chart::GraphError error);

inline constexpr int kNoDataError = 120;
inline constexpr int kNoSliceError = 121;
inline constexpr int kNoXValuesError = 122;
inline constexpr int kBadScaleError = 123;

}  // namespace graph
