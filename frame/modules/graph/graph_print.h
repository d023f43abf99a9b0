// Printing a graph with the print settings kept with the worksheet:
//   Output "Display"  the graph is shown on the screen, as View shows it;
//   Output "File"     into the file named at the prompt (".PRN" added to a
//                     name without an extension): a name ending in .PDF
//                     gets a PDF page, any other the graph in text cells as
//                     UTF-8 lines;
//   Output "Printer"  to the printer device of the port in "Device": a
//                     command (lp by default) reads a PDF page on its
//                     standard input, a file named for the port gets the
//                     text cells as the printer gets printed pages (through
//                     the translation table, lines ending in CR LF).
// The page is the print's page: the graph stands inside the margins, below
// the top margin, as wide as the lines between the margins and three
// quarters of that high (the proportions of a saved graph), less when the
// page is shorter; the page ends as "Form Feed" says. The header and footer
// number pages of cells and are left out. In text cells the graph is drawn
// in black and white, its ranges told apart by their fill patterns; on the
// PDF page the paper is the background: texts, axes and grid lines black,
// ranges and slices in their colours.
// A print that fails writes no file and leaves the old one as it was; the
// worksheet is never changed (only the name of a print file that was
// written is kept, to be offered again).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/graph_settings.h"
#include "frame/modules/print/print_layout.h"
#include "frame/modules/program_state.h"

namespace graph {

struct GraphPrintHooks {
  // Asks for the print file's name starting from `name`; true when
  // cancelled.
  std::function<bool(std::string& name)> ask_file_name;
  // Called before the printer device is opened: a macro's print open on it
  // ends first.
  std::function<void()> before_printer;
};

// The least room a printed graph needs between the margins.
inline constexpr int kPrintColumnsMin = 20;
inline constexpr int kPrintLinesMin = 8;
inline constexpr int kPageTooSmallForGraphError = 150;

inline constexpr std::string_view kPrintedToFileNote = "Graph printed to ";
inline constexpr std::string_view kPrintedNote = "Graph sent to the printer";

// The graph's lines on a printed page in text cells (they follow the top
// margin): each starts with the left margin's blanks and has no blanks at
// its end. Returns 0 or an error number.
int GraphTextPage(modules::ProgramState& state, const modules::GraphSettings& settings,
                  const print::PrintLayout& layout, std::vector<std::string>& lines);

// The printed page of the graph as a one-page PDF document. Returns 0 or an
// error number.
int GraphPdfPage(modules::ProgramState& state, const modules::GraphSettings& settings,
                 const print::PrintLayout& layout, std::vector<std::uint8_t>& bytes);

// Prints the graph as the print settings say. Returns 0 (also when the file
// prompt was cancelled) or an error number; the status note says where a
// print went.
int PrintGraph(modules::ProgramState& state, const modules::GraphSettings& settings, const GraphPrintHooks& hooks);

}  // namespace graph
