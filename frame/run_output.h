// What a headless run leaves behind: the final screen as text and the cells
// of the worksheet as a listing, and the fixed clock a run can be given.
//
// Cell listing: one line per non-empty cell (kinds other than BLANK and
// FORMAT), ordered by axis 3, then axis 2, then axis 1:
//   address text TAB kind name TAB contents text TAB value
// The address text is that of the front view. The value is the number's
// general form in 20 characters, the label without its alignment prefix, the
// result text of a text formula, or "ERR" for an error cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formula/evaluator.h"
#include "frame/program.h"
#include "platform/screen_grid.h"

namespace frame {

inline constexpr int kGeneralValueWidth = 20;
inline constexpr std::string_view kStandardOutputName = "-";
inline constexpr std::string_view kErrorValueText = "ERR";

// The listing lines, each without its line end.
std::vector<std::string> CellListing(Program& program);

// Writes lines, each followed by a line end, to the file named `name`, or to
// standard output for "-". False when the file cannot be written.
bool WriteLines(std::string_view name, const std::vector<std::string>& lines);

// Reads an ISO date and time "YYYY-MM-DDTHH:MM:SS" (the seconds, or the
// whole time, may be left out). False for anything else.
bool ReadIsoDateTime(std::string_view text, formula::DateTime& when);

}  // namespace frame
