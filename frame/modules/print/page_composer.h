// Printing a block page by page. A printed page is, from its top:
//   the top margin (blank lines);
//   the header line and a blank line, when there is a header;
//   the body: in display mode the page-border rows (at the top of the first
//     page of each worksheet page), the row-border rows, then the block's
//     rows, each line starting with the column-border columns; in contents
//     mode one line per cell, "A1: contents", in row order, long lines
//     continued on the next;
//   blank lines to the end of the body and then a blank line and the footer
//     line, when there is a footer;
// and the sink ends the page (a form feed or blank lines to the page length).
// Every line starts with the left margin; a line holds at most right margin
// minus left margin characters. The block's columns that do not fit beside
// the column borders go to further pages, printed after all the rows of
// the columns before them; each page of the block (the third axis of the
// view) starts a new printed page. Border cells are taken from the page
// being printed, at the border block's columns or rows.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "formula/evaluator.h"
#include "frame/modules/print/page_sink.h"
#include "frame/modules/print/print_layout.h"
#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace print {

enum BorderKind : std::size_t { kColumnBorders = 0, kRowBorders = 1, kPageBorders = 2 };

struct PrintJob {
  model::Block block;                               // any corner order
  std::array<std::optional<model::Block>, 3> borders;  // by BorderKind
  PrintLayout layout;
  formula::DateTime date;
  int first_page = 1;          // the number of the first page printed
  bool setup_strings = false;  // send the cells' setup strings
  bool formulas_shown = false; // formula cells show their formula text
};

enum class ComposeResult { kDone, kNoRoom, kStopped };

struct ComposeOutcome {
  ComposeResult result = ComposeResult::kDone;
  int pages = 0;  // pages given to the sink
};

// The lines a page body holds under the layout (0 or less: no room).
int BodyLines(const PrintLayout& layout);

// Prints the job into `sink`. `stop` is asked now and then (Esc typed);
// true ends the print where it is. kNoRoom, before any page: the margins,
// header, footer and borders leave no line or column for the block.
ComposeOutcome ComposePages(modules::ProgramState& state, const PrintJob& job, PageSink& sink,
                            const std::function<bool()>& stop = {});

}  // namespace print
