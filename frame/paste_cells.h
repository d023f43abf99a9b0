// A paste the terminal sent whole. At the ready state its lines fill the
// rows from the cell pointer down and its Tab-separated fields the columns
// to the right, in the current view; in a line editor its first line is
// typed. Each field is entered as typed entry would enter it (a number, a
// date, a label or a formula), all of them as one change: every target is
// checked first (the edge of the worksheet, protection, cells that are not
// empty) and nothing is written unless the whole paste can be.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "frame/program.h"
#include "platform/console.h"

namespace frame {

// Error numbers of a paste that is refused.
inline constexpr int kPasteTooLargeError = 90;
inline constexpr int kPastePastEdgeError = 91;

// The question before a paste writes over cells that hold something.
inline constexpr std::string_view kPasteOverQuestion = "Paste over cells that are not empty?";

// Visits the fields of a paste in order, with their 0-based line and field
// numbers: CR LF, LF or CR end a line (a line end at the very end adds no
// empty line), Tabs separate fields. Stops, returning false, when `visit`
// returns false. Nothing is kept: a paste of millions of lines costs no
// memory beyond its text.
bool ForEachPasteField(std::string_view text,
                       const std::function<bool(std::size_t line, std::size_t field, std::string_view text)>& visit);

// The first line of a paste as it is typed into a line editor: no line
// end, a Tab as a blank.
std::string PasteFirstLine(std::string_view text);

// The paste at the ready state, from the cell pointer. Refused with an
// error box, writing nothing, when it is too large (error 90), when a field
// would land past the last row or column (error 91), or when a target cell
// is protected (error 0); asks kPasteOverQuestion before writing over cells
// that are not empty. Empty fields leave their cells as they are. A field
// longer than an entry is cut to it, and a formula that does not compile
// is kept as a label; the status line says so. One recalculation follows.
void PasteIntoCells(Program& program, const platform::PastedText& paste);

// The text a paste key gives a line editor: the first line of the paste
// just read; the status line says when the paste was too large or held
// characters that the character set has no form for.
std::string PastedLineForEditor(Program& program);

}  // namespace frame
