// Batch conversion: tblite --convert IN OUT [--recalc] [--page N]. The two
// formats come from the extensions (.TBS .WK1 .WKS .DBF .DIF .CSV .TSV .TAB
// .PRN .TXT); the input is read into an empty worksheet at A1 (page N for a
// one-page format), recalculated with --recalc, and the used block (only
// page N with --page) written as OUT, which is replaced whole or not at
// all. Exit status 0 when OUT was written (what was skipped or changed on
// the way is listed on standard error), otherwise 1 with one message on
// standard error and OUT as it was. An OUT named .SVG, .PNG or .PDF is the
// worksheet's current graph, or its graph NAME with --graph NAME.
#pragma once

#include "frame/command_line.h"

namespace frame {

// The options --convert, --recalc and --page of the command line.
int RunConvert(const RunOptions& options);

}  // namespace frame
