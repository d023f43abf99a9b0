// Storing typed text in a cell: the text becomes the cell's record through
// cell entry (a formula is compiled and evaluated once), keeping the cell's
// format byte, setup index and decimals.
//
// A cell that cannot be stored (the store refuses it) sets the error-stop
// flag of the program state, which each store clears first.
#pragma once

#include <cstdint>
#include <string_view>

#include "formula/cell_entry.h"
#include "frame/line_editor.h"
#include "frame/program.h"
#include "frame/ready_screen.h"
#include "model/cell_types.h"
#include "platform/console.h"

namespace frame {

// The entry editor's limits: the text and the field on the contents line.
inline constexpr int kEntryLength = 240;
inline constexpr int kEntryFieldWidth = 80;

// The entry editor on the contents line (row 3, no prompt, in the worksheet
// colour), from `text` with the 1-based cursor position and option bits.
LineEditResult EditEntryLine(Program& program, std::string_view text, int cursor, std::uint8_t options);

// Stores `text` (trailing characters of code 20h or below removed) in the
// cell at `address`, evaluating a formula once. Returns 0 when stored or when
// the text is empty (nothing is stored then), else the 1-based position in
// the text at which the formula failed to compile (nothing is stored).
int StoreEntryText(Program& program, model::CellAddress address, std::string_view text);
// The same with the entry context given (its error report, for one).
int StoreEntryText(Program& program, model::CellAddress address, std::string_view text,
                   const formula::CellEntryContext& context);

// Store entry: as StoreEntryText, but a formula that does not compile opens
// the entry editor again on the contents line with the cursor at the failing
// character, until it compiles or the editor is cancelled (the cell then
// keeps its contents). An entry that LooksLikeNumber but became a label
// leaves kLabelNotNumberNote on the status line. Afterwards the pointer
// moves by the key that ended the last edit: an arrow one step, Enter only
// in Enter-move mode. Returns true when a record was stored.
bool StoreEntry(Program& program, model::CellAddress address, std::string_view text, platform::KeyPair end_key);

// True for an entry that reads like a number to a person but holds the
// thousands separator, a currency sign, a percent sign or parentheses
// ("1,200", "$12", "12%", "(12)"): the cell entry keeps such text as a
// label, which a sum then passes over.
bool LooksLikeNumber(std::string_view text);

// The status-line note after such an entry was stored as a label; it ends
// before the indicators.
inline constexpr std::string_view kLabelNotNumberNote = "Kept as a label, not a number: type digits and pick a format";
static_assert(kLabelNotNumberNote.size() < kCalcColumn);

// Stores without any prompt, evaluation or pointer move: the format byte,
// setup index and decimals come from `header` (a cell record), or from the
// cell at `address` when it is null; a text beginning with "=" is stored as
// a label (an apostrophe is put in front). An empty text stores nothing.
void StoreText(Program& program, model::CellAddress address, std::string_view text,
               const std::uint8_t* header /* nullptr: the cell's own */);

// Partial recalculation for the cell just entered.
void RecalculateAfterEntry(Program& program, model::CellAddress address);

}  // namespace frame
