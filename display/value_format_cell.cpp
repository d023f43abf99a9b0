/*
 * Turns one cell record into the exact characters and the colour that its column shows.
 * CellDisplayText chooses a path by display mode first (symbol map, then formulas shown) and by
 * the record's kind after that, and each path pads or cuts its text to the column width. A row is
 * meant to be drawn from left to right, since the spill flag returned for one cell goes in with
 * the next. It lets an empty cell skip the search for a label on its left once nothing can run on.
 * Nothing is kept between calls: settings and lookups come in through the context.
 */
#include "display/value_format_cell.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "model/cell_record.h"

namespace display {

namespace {

using model::CellKind;

constexpr int kSpillReach = 255;    // a label runs at most this far to the right
constexpr int kContentsWidth = 20;  // general form of a number on the contents line
constexpr std::uint8_t kRecalcWaiting = 1;
constexpr char kRightPrefix = '"';
constexpr char kCentrePrefix = '^';
constexpr char kRepeatPrefix = '\\';
constexpr std::string_view kErrorText = "ERROR";

std::string Blanks(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), ' '); }

// `text` placed at 1-based `start` in w blanks, cut to w characters.
std::string Placed(std::string_view text, int start, int w) {
  std::string column = Blanks(w);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // `start` must be at least 1, since it is made unsigned after 1 is taken off. Text that
    // reaches past the right edge is dropped: "TOTAL" at start 4 in a width of 6 gives three
    // blanks and "TOT".
    const std::size_t at = static_cast<std::size_t>(start - 1) + i;
    if (at >= column.size()) break;
    column[at] = text[i];
  }
  return column;
}

bool IsEmptyKind(CellKind kind) { return kind == CellKind::Blank || kind == CellKind::Format; }

FormatPair EffectiveFormatOf(const CellDisplayContext& context, const std::uint8_t* record) {
  return EffectiveFormat(model::RecordFormat(record), model::RecordDecimals(record), context.current_default);
}

bool AwaitsRecalculation(const CellDisplayContext& context, const std::uint8_t* record) {
  // The length is tested before the state is read, so a formula record too short to hold its
  // header counts as not waiting.
  return context.formula_highlight && model::IsFormulaKind(model::RecordKindByte(record)) &&
         model::FormulaLength(record) >= model::kFormulaHeaderSize &&
         model::RecalcState(record) == kRecalcWaiting;
}

// "=" and the formula text.
std::string FormulaContents(const CellDisplayContext& context, const std::uint8_t* record,
                            model::CellAddress address) {
  return "=" + (context.formula_text ? context.formula_text(record, address) : std::string());
}

// The text that a label or text formula shows from the first character of
// its own column on, and so may run on into the columns to its right. None
// for cells whose text stays in their column: other kinds, hidden cells and
// repeated labels.
std::optional<std::string> RunningText(const CellDisplayContext& context, const std::uint8_t* record,
                                       model::CellAddress address) {
  const int code = EffectiveFormatOf(context, record).code;
  if (code == static_cast<int>(FormatCode::Hidden)) return std::nullopt;
  // This comes before the switch on kind, so with formulas shown a numeric formula can run on too,
  // though its result would stay in its own column.
  if (context.formulas_shown && model::IsFormulaKind(model::RecordKindByte(record)))
    return FormulaContents(context, record, address);
  const std::string_view text = model::RecordText(record);
  switch (model::RecordKind(record)) {
    case CellKind::Text:
      if (!text.empty() && text.front() == kRepeatPrefix) return std::nullopt;
      // The first character is the alignment prefix and is not shown. Alignment can be ignored
      // here: LabelText shifts only text shorter than its column, and such text ends before the
      // next column.
      return std::string(text.empty() ? text : text.substr(1));
    case CellKind::TxtForm:
      if (code == static_cast<int>(FormatCode::Label)) return FormulaContents(context, record, address);
      return std::string(text);
    default:
      return std::nullopt;
  }
}

CellText LabelText(const CellDisplayContext& context, const std::uint8_t* record, int w) {
  const CellText blank{Blanks(w), CellColour(context, record)};
  if (EffectiveFormatOf(context, record).code == static_cast<int>(FormatCode::Hidden)) return blank;
  const std::string_view label = model::RecordText(record);
  if (label.empty()) return blank;
  const char prefix = label.front();
  const std::string_view text = label.substr(1);
  const int length = static_cast<int>(text.size());
  // Only the first character after the prefix is repeated, and it fills the whole column: \-= in a
  // width of 5 gives "-----".
  if (prefix == kRepeatPrefix)
    return {text.empty() ? Blanks(w) : std::string(static_cast<std::size_t>(w), text.front()), blank.colour};
  int start = 1;
  if (length < w && prefix == kRightPrefix) start = w - length + 1;
  // An odd blank goes to the right: 3 characters in a width of 10 start at (10 - 3 + 2) / 2 = 4,
  // leaving 3 blanks before and 4 after. Text that fills the column or is wider keeps start 1.
  if (length < w && prefix == kCentrePrefix) start = (w - length + 2) / 2;
  return {Placed(text, start, w), blank.colour};
}

// An empty or FORMAT cell: blank, or the part of a label from the left that
// runs into this column.
CellText EmptyCellText(const CellDisplayContext& context, const std::uint8_t* record,
                       model::CellAddress address, int w, bool& spill) {
  const CellText blank{Blanks(w), CellColour(context, record)};
  // Without both lookups no label can be traced, so the cell is blank and the flag is cleared for
  // the cells after it.
  if (!spill || !context.find_cell || !context.column_width) {
    spill = false;
    return blank;
  }
  const int row = model::RowOf(address, context.view);
  const int page = model::PageOf(address, context.view);
  int column = model::ColumnOf(address, context.view);
  int distance = 0;  // characters from the start of the stepped-to column to this one
  model::CellAddress found_address = address;
  const std::uint8_t* found = record;
  // Walks left over empty cells to the nearest one with contents, adding up the widths passed. The
  // reach is tested before each step, so the last step may take the distance beyond 255. At column
  // 0 the walk ends even on an empty cell, for which RunningText gives nothing.
  while (column > 0 && IsEmptyKind(model::RecordKind(found)) && distance < kSpillReach) {
    --column;
    distance += context.column_width(column);
    found_address = model::AddressInView(context.view, column, row, page);
    found = context.find_cell(found_address);
  }
  const std::optional<std::string> running = RunningText(context, found, found_address);
  // Text that ends at or before this column's left edge leaves it blank. Clearing the flag spares
  // the next empty cells the same walk.
  if (!running || static_cast<int>(running->size()) <= distance) {
    spill = false;
    return blank;
  }
  // With columns 9 wide, a label of 25 characters has 16 left for the second column, so the flag
  // stays set. The third column is at distance 18 and shows the last 7; they fit, so the flag is
  // cleared.
  const std::string_view rest = std::string_view(*running).substr(static_cast<std::size_t>(distance));
  if (static_cast<int>(rest.size()) <= w) spill = false;
  // The colour comes from the cell that owns the text, not from the empty one it runs over.
  return {Placed(rest, 1, w), CellColour(context, found)};
}

CellText NumberText(const CellDisplayContext& context, const std::uint8_t* record,
                    model::CellAddress address, int w) {
  const FormatPair format = EffectiveFormatOf(context, record);
  const real::Real value = model::RecordValue(record);
  std::string label;
  // The contents text is built only for the Label format, the one that shows it: the general form
  // for a plain number, "=" and the formula text for a formula.
  if (format.code == static_cast<int>(FormatCode::Label)) {
    label = model::RecordKind(record) == CellKind::Number ? GeneralText(value, kContentsWidth, context.characters)
                                                            : FormulaContents(context, record, address);
  }
  NumberDisplayOptions options;
  options.zero_suppression = context.zero_suppression;
  return {NumberCellText(value, format, w, context.characters, options, label), CellColour(context, record)};
}

CellText TextFormulaText(const CellDisplayContext& context, const std::uint8_t* record,
                         model::CellAddress address, int w) {
  const CellText blank{Blanks(w), CellColour(context, record)};
  const int code = EffectiveFormatOf(context, record).code;
  if (code == static_cast<int>(FormatCode::Hidden)) return blank;
  if (code == static_cast<int>(FormatCode::Label))
    return {Placed(FormulaContents(context, record, address), 1, w), blank.colour};
  return {Placed(model::RecordText(record), 1, w), blank.colour};
}

CellText ErrorText(const CellDisplayContext& context, const std::uint8_t* record,
                   model::CellAddress address, int w) {
  // CellColour highlights only Formula and TxtForm cells, so an error cell awaiting recalculation
  // gets the highlight here.
  const std::uint8_t colour =
      AwaitsRecalculation(context, record) ? context.colours.block_highlight : CellColour(context, record);
  if (EffectiveFormatOf(context, record).code == static_cast<int>(FormatCode::Label))
    return {Placed(FormulaContents(context, record, address), 1, w), colour};
  // Hidden is not tested on this path, so an error cell in that format still shows the word, cut
  // to "ERR" in a width of 3.
  return {Placed(kErrorText, 1, w), colour};
}

char SymbolOf(CellKind kind) {
  switch (kind) {
    case CellKind::Number: return '#';
    case CellKind::Text: return 'A';
    case CellKind::TxtForm:
    case CellKind::Formula: return '+';
    case CellKind::Error: return '?';
    default: return ' ';
  }
}

}  // namespace

std::uint8_t CellColour(const CellDisplayContext& context, const std::uint8_t* record) {
  const CellKind kind = model::RecordKind(record);
  // Later tests override earlier ones: an unprotected negative number takes the unprotected
  // colour, and the highlight wins over both.
  std::uint8_t colour = context.colours.worksheet;
  if ((kind == CellKind::Number || kind == CellKind::Formula) && model::RecordValue(record).IsNegative())
    colour = context.colours.negative;
  if (IsUnprotected(model::RecordFormat(record))) colour = context.colours.unprotected;
  if ((kind == CellKind::TxtForm || kind == CellKind::Formula) && AwaitsRecalculation(context, record))
    colour = context.colours.block_highlight;
  return colour;
}

CellText CellDisplayText(const CellDisplayContext& context, const std::uint8_t* record,
                         model::CellAddress address, int w, bool& spill) {
  const CellKind kind = model::RecordKind(record);
  if (context.symbol_map) {
    spill = false;
    return {Placed(std::string(1, SymbolOf(kind)), 1, w), CellColour(context, record)};
  }
  if (context.formulas_shown && model::IsFormulaKind(model::RecordKindByte(record))) {
    const std::optional<std::string> text = RunningText(context, record, address);
    // No text here means a hidden formula: the column stays blank and nothing runs on.
    spill = text.has_value();
    return {text ? Placed(*text, 1, w) : Blanks(w), CellColour(context, record)};
  }
  switch (kind) {
    case CellKind::Blank:
    case CellKind::Format:
      return EmptyCellText(context, record, address, w, spill);
    case CellKind::Number:
    case CellKind::Formula:
      spill = false;
      return NumberText(context, record, address, w);
    case CellKind::Text:
      // Set without regard to length, alignment or format; the next empty cell works out in
      // EmptyCellText whether any of the label is left for it.
      spill = true;
      return LabelText(context, record, w);
    case CellKind::TxtForm:
      spill = true;
      return TextFormulaText(context, record, address, w);
    case CellKind::Error:
      spill = false;
      return ErrorText(context, record, address, w);
  }
  // Not a cell kind: nothing to show.
  spill = false;
  return {Blanks(w), context.colours.worksheet};
}

}  // namespace display
