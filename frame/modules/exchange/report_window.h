// The window that shows the report of an import or export: what was
// skipped or changed, cell by cell. The user scrolls it with the arrow
// keys, PgUp, PgDn, Home and End, saves it to a text file with S, and
// closes it with Esc or Enter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/program_state.h"

namespace exchange {

// Asks for the name of the file to save the report in; true when cancelled.
using AskReportFile = std::function<bool(std::string& name)>;

void ShowReportWindow(modules::ProgramState& state, std::string_view title, const std::vector<std::string>& lines,
                      const AskReportFile& ask_file);

// The report as a UTF-8 text file, one line each. Returns 0 or the error
// number of the write.
int SaveReport(std::string_view path, const std::vector<std::string>& lines);

}  // namespace exchange
