/*
 * Checks the text and colour that CellDisplayText and CellColour give a worksheet cell, with
 * emphasis on long text running on into empty neighbours. The fixture fills a CellDisplayContext
 * with callbacks backed by a map of records and a list of widths, so a test puts a few cells in
 * one row and draws them from left to right. A spill flag goes by reference from column to column:
 * a label or text result sets it, and a following empty cell then looks back to the left for the
 * text to continue. The last test draws a row from a real CellStore instead of the map.
 */
#include "display/value_format_cell.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "model/conventional_heap.h"
#include "model/worksheet_settings.h"
#include "real/real_text.h"

namespace display {
namespace {

using model::CellAddress;
using model::CellKind;
using model::CellRecord;
using model::View;

real::Real R(std::string_view text) {
  real::Real value;
  real::ReadReal(text, value);
  return value;
}

// Four different values, so that a comparison shows which colour was chosen.
constexpr CellColours kColours{0x17, 0x4F, 0x1F, 0x1C};

// The token bytes do not affect the shown text, since the fixture's formula_text ignores its
// arguments. A text result goes in the text part and a number in the value; an empty string leaves
// the value untouched, as the error cells do.
CellRecord FormulaCell(CellKind kind, std::string_view value_or_text, std::uint8_t recalc_state = 0,
                       std::uint8_t format = 0) {
  const std::uint8_t tokens[] = {0x01, 0x02};
  CellRecord record = CellRecord::Formula(kind, tokens);
  if (kind == CellKind::TxtForm)
    record.SetTextPart(value_or_text);
  else if (!value_or_text.empty())
    model::SetRecordValue(record.data(), R(value_or_text));
  model::SetRecalcState(record.data(), recalc_state);
  model::SetRecordFormat(record.data(), format);
  return record;
}

// One row of one page of a worksheet, seen in the Front view unless a test
// changes the view; columns 9 wide unless set.
class CellDisplayTest : public ::testing::Test {
 protected:
  CellDisplayTest() {
    context.colours = kColours;
    // Used by cells whose own format code is 0; tests replace it to show the effect of another
    // default.
    context.current_default = FormatPair{17, 2};
    // An address without a cell yields the data of an empty record, not null. Each call is counted
    // so that a test can limit the length of the walk to the left.
    context.find_cell = [this](CellAddress a) {
      ++lookups;
      auto it = cells.find(std::tuple{a.axis1, a.axis2, a.axis3});
      return it == cells.end() ? empty.data() : it->second.data();
    };
    // Columns beyond the end of the list are 9 wide, so a test lists widths only as far as they
    // matter.
    context.column_width = [this](int column) {
      return column < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(column)] : 9;
    };
    // Always these ten characters, so with "=" in front a shown formula is 11 long.
    context.formula_text = [](const std::uint8_t*, CellAddress) { return std::string("@UPPER(A1)"); };
  }

  // Row and page are fixed, and the view decides which axis the column number goes to. A test that
  // changes the view must do so before Put, or the cells are stored along another axis.
  CellAddress At(int column) const { return model::AddressInView(context.view, column, 4, 2); }
  void Put(int column, CellRecord record) {
    const CellAddress a = At(column);
    cells[std::tuple{a.axis1, a.axis2, a.axis3}] = record;
  }
  const std::uint8_t* Record(int column) { return context.find_cell(At(column)); }

  // Draws columns first..last of the row as the grid does, the spill flag
  // passed along, starting with `spill_in`.
  std::vector<std::string> Row(int first, int last, bool spill_in = false) {
    std::vector<std::string> texts;
    bool spill = spill_in;
    for (int column = first; column <= last; ++column)
      texts.push_back(CellDisplayText(context, Record(column), At(column), context.column_width(column), spill).text);
    return texts;
  }
  // Draws one cell and drops the flag it leaves behind; tests that need the flag call
  // CellDisplayText themselves.
  CellText Show(int column, bool spill_in = false) {
    bool spill = spill_in;
    return CellDisplayText(context, Record(column), At(column), context.column_width(column), spill);
  }

  CellDisplayContext context;
  std::map<std::tuple<int, int, int>, CellRecord> cells;
  std::vector<int> widths;
  CellRecord empty;
  int lookups = 0;
};

TEST_F(CellDisplayTest, LabelAlignment) {
  struct Case {
    const char* label;
    const char* shown;
  };
  // The first character chooses the alignment. Centring puts the odd blank on the right: "ab" in 9
  // columns leaves 7, 3 before and 4 after. A backslash repeats only the character after it, so
  // "\=-" gives nine equal signs. Text too long for the column keeps its beginning.
  const Case cases[] = {
      {"'abc", "abc      "},  {"\"abc", "      abc"}, {"^abc", "   abc   "}, {"^ab", "   ab    "},
      {"\\-", "---------"},   {"\\=-", "========="}, {"\\", "         "}, {"'", "         "},
      {"\"abcdefghi", "abcdefghi"},  // as long as the column: from column 1
      {"^abcdefghijk", "abcdefghi"},
  };
  for (const Case& c : cases) {
    cells.clear();
    Put(1, CellRecord::Label(c.label));
    EXPECT_EQ(Show(1).text, c.shown) << c.label;
  }
}

TEST_F(CellDisplayTest, LongRightAlignedLabelRunsIntoEmptyColumns) {
  Put(0, CellRecord::Label("\"Quarterly totals by region"));  // 26 characters
  // A right-aligned label longer than its column is drawn from the left like any other: 26
  // characters are split 9, 9 and 8, with one blank at the end.
  EXPECT_EQ(Row(0, 3), (std::vector<std::string>{"Quarterly", " totals b", "y region ", "         "}));
}

TEST_F(CellDisplayTest, FormatCellContinuesALabelAndANumberStopsIt) {
  Put(0, CellRecord::Label("'Quarterly totals by region"));
  Put(1, CellRecord::Format(2, 2));
  Put(2, CellRecord::Number(R("5"), 1, 0));
  // The format cell in column 1 counts as empty and carries the label on; the number in column 2
  // cuts off the remaining "y region".
  EXPECT_EQ(Row(0, 3), (std::vector<std::string>{"Quarterly", " totals b", "       5 ", "         "}));
}

TEST_F(CellDisplayTest, SpillTakesTheColourOfTheLabelCell) {
  Put(0, CellRecord::Label("'Quarterly totals", 0x80));
  bool spill = false;
  EXPECT_EQ(CellDisplayText(context, Record(0), At(0), 9, spill).colour, kColours.unprotected);
  EXPECT_TRUE(spill);
  const CellText continued = CellDisplayText(context, Record(1), At(1), 9, spill);
  // Column 1 holds no cell, but the continued text keeps the colour of the label it belongs to. Of
  // 16 characters, 7 are left here, followed by two blanks.
  EXPECT_EQ(continued, (CellText{" totals  ", kColours.unprotected}));
  EXPECT_FALSE(spill) << "the label ends in this column";
}

TEST_F(CellDisplayTest, SpillFromBeyondTheLeftEdgeOfTheScreen) {
  Put(0, CellRecord::Label("'Quarterly totals by region"));
  // Drawing starts at column 2 with the flag set: the walk finds the label.
  EXPECT_EQ(Row(2, 3, true), (std::vector<std::string>{"y region ", "         "}));
  // With the flag clear the same cells stay blank, so a caller that starts drawing to the right of
  // a label must pass true for its text to appear.
  EXPECT_EQ(Row(2, 3, false), (std::vector<std::string>{"         ", "         "}));
}

TEST_F(CellDisplayTest, SpillUsesTheColumnWidths) {
  widths = {4, 2, 12};
  Put(0, CellRecord::Label("'abcdefghijklmnop"));
  // The offset into the text is the sum of the widths before the column: 4 for column 1 and 4 + 2
  // = 6 for column 2, which starts with "g".
  EXPECT_EQ(Row(0, 3), (std::vector<std::string>{"abcd", "ef", "ghijklmnop  ", "         "}));
}

TEST_F(CellDisplayTest, ShortLabelNeighbourStaysBlankInItsOwnColour) {
  Put(0, CellRecord::Label("'ab"));
  Put(1, CellRecord::Format(0x80, 0));
  bool spill = false;
  CellDisplayText(context, Record(0), At(0), 9, spill);
  // The flag means that a label may run on, not that it does: "ab" fits its column and still sets
  // it. The next cell finds nothing left to show, stays blank in its own colour and clears the
  // flag.
  EXPECT_TRUE(spill);
  EXPECT_EQ(CellDisplayText(context, Record(1), At(1), 9, spill), (CellText{"         ", kColours.unprotected}));
  EXPECT_FALSE(spill);
}

TEST_F(CellDisplayTest, WalkStopsAfter255Characters) {
  widths.assign(40, 9);
  widths[0] = 240;
  Put(0, CellRecord::Label("'" + std::string(254, 'x')));
  bool spill = true;
  lookups = 0;
  // From column 30 the walk passes 29 empty columns of 9 (261 characters)
  // and gives up before reaching the label.
  EXPECT_EQ(CellDisplayText(context, Record(30), At(30), 9, spill).text, "         ");
  EXPECT_FALSE(spill);
  // One lookup is the Record(30) call in the test itself; the other 29 are the empty columns 29 to
  // 1.
  EXPECT_LE(lookups, 30);
  // Near the label the text is still found: column 0 shows 240 of the 254 characters, and column 1
  // shows 9 of the remaining 14.
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{std::string(240, 'x'), "xxxxxxxxx"}));
}

TEST_F(CellDisplayTest, HiddenAndRepeatedLabelsDoNotRunOn) {
  Put(0, CellRecord::Label("'Secret salary figures", 5));
  Put(2, CellRecord::Label("\\-=-=-=-=-=-=-=-"));
  // Format code 5 blanks a label in its own column and in the ones it would run into. A repeated
  // label fills its own column only, even when its text is longer.
  EXPECT_EQ(Row(0, 3), (std::vector<std::string>{"         ", "         ", "---------", "         "}));
}

TEST_F(CellDisplayTest, PageDefaultHiddenAppliesToLabelsWithoutOwnFormat) {
  context.current_default = FormatPair{5, 0};
  Put(0, CellRecord::Label("'Quarterly totals"));
  // Its own code 1 overrides the hidden default, so this label is shown.
  Put(1, CellRecord::Label("'shown", 1));
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{"         ", "shown    "}));
}

TEST_F(CellDisplayTest, NumbersTakeOwnPageOrGlobalFormat) {
  Put(0, CellRecord::Number(R("0.125"), 0, 0));
  Put(1, CellRecord::Number(R("0.125"), 3, 1));
  // The 0x80 bit is not part of the format code. What remains is 0, so this cell follows the
  // default and its 4 decimals are ignored.
  Put(2, CellRecord::Number(R("0.125"), 0x80, 4));
  // Number text is right-aligned with one blank after it, except where it ends in a percent sign,
  // which takes the last column.
  EXPECT_EQ(Row(0, 2), (std::vector<std::string>{"   0.125 ", "    12.5%", "   0.125 "}));
  context.current_default = FormatPair{1, 1};
  EXPECT_EQ(Row(0, 2), (std::vector<std::string>{"     0.1 ", "    12.5%", "     0.1 "}));
  context.current_default = FormatPair{0, 0};
  EXPECT_EQ(Show(0).text, "         ") << "a default of code 0 shows blank";
}

TEST_F(CellDisplayTest, NumberCellClearsTheSpillFlag) {
  Put(1, CellRecord::Number(R("5"), 1, 0));
  bool spill = true;
  CellDisplayText(context, Record(1), At(1), 9, spill);
  EXPECT_FALSE(spill);
}

TEST_F(CellDisplayTest, ZeroSuppressedFormulaShowsBlank) {
  context.zero_suppression = true;
  Put(0, FormulaCell(CellKind::Formula, "0", 0, 1));
  Put(1, CellRecord::Number(R("0"), 0, 0));
  Put(2, CellRecord::Number(R("2"), 0, 0));
  // Suppression covers a zero result with a format of its own as well as a plain zero; the 2 shows
  // that other numbers are unaffected.
  EXPECT_EQ(Row(0, 2), (std::vector<std::string>{"         ", "         ", "       2 "}));
}

TEST_F(CellDisplayTest, LabelFormatShowsFormulaTextOrGeneralForm) {
  Put(0, FormulaCell(CellKind::Formula, "3", 0, 6));
  // Code 6 with 0 decimals still shows 1234.5, so the decimals are not applied to a number in this
  // format.
  Put(1, CellRecord::Number(R("1234.5"), 6, 0));
  widths = {12, 9};
  // Right-aligned like any number text; ending in ")" it gets no blank after.
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{" =@UPPER(A1)", "  1234.5 "}));
}

TEST_F(CellDisplayTest, TextFormulaCells) {
  Put(0, FormulaCell(CellKind::TxtForm, "a long text result"));
  // The result has 18 characters and fills two columns exactly, leaving nothing for the third.
  EXPECT_EQ(Row(0, 2), (std::vector<std::string>{"a long te", "xt result", "         "}));
  cells.clear();
  Put(0, FormulaCell(CellKind::TxtForm, "short", 0, 5));
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{"         ", "         "}));
  cells.clear();
  // In the "Label" format the formula text runs on, not the hidden result.
  Put(0, FormulaCell(CellKind::TxtForm, "RESULT TEXT", 0, 6));
  widths = {6, 9};
  // The 11 characters are split 6 and 5. Here the formula starts at the left edge, unlike the
  // right-aligned one of a numeric formula in the same format.
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{"=@UPPE", "R(A1)    "}));
}

TEST_F(CellDisplayTest, ErrorCells) {
  Put(0, FormulaCell(CellKind::Error, ""));
  Put(1, FormulaCell(CellKind::Error, "", 0, 6));
  widths = {9, 12, 3};
  Put(2, FormulaCell(CellKind::Error, ""));
  // ERROR starts at the left edge and is cut to the column: at width 3 it shows "ERR", and the
  // rest does not run into column 3.
  EXPECT_EQ(Row(0, 3), (std::vector<std::string>{"ERROR    ", "=@UPPER(A1) ", "ERR", "         "}));
  bool spill = true;
  CellDisplayText(context, Record(0), At(0), 9, spill);
  EXPECT_FALSE(spill);
  context.formula_highlight = true;
  Put(0, FormulaCell(CellKind::Error, "", 1));
  EXPECT_EQ(Show(0).colour, kColours.block_highlight);
}

// With formulas shown, every formula cell (number, text or error result)
// shows "=" and its formula from the left of its column, running on into
// empty neighbours as a label does and cut at the next cell that is not
// empty; hidden cells stay blank; numbers and labels are unchanged.
TEST_F(CellDisplayTest, FormulasShownInsteadOfResults) {
  context.formulas_shown = true;
  widths = {4, 5, 9, 6, 9, 9, 9};
  Put(0, FormulaCell(CellKind::Formula, "3"));
  Put(2, FormulaCell(CellKind::TxtForm, "result"));
  Put(3, CellRecord::Number(R("7")));
  Put(4, FormulaCell(CellKind::Error, ""));
  Put(5, FormulaCell(CellKind::Formula, "4", 0, 5));  // hidden
  Put(6, CellRecord::Label("'label"));
  // The formula of column 0 gets 4 + 5 characters and loses "1)" to the formula in column 2. The
  // one in column 4 is cut at 9 because the hidden cell beside it, though blank, is not empty.
  EXPECT_EQ(Row(0, 6), (std::vector<std::string>{"=@UP", "PER(A", "=@UPPER(A", "    7 ", "=@UPPER(A",
                                                 "         ", "label    "}));
  // The formula runs on only as far as its text reaches.
  cells.clear();
  Put(0, FormulaCell(CellKind::Formula, "3"));
  widths = {9, 9, 9};
  EXPECT_EQ(Row(0, 2), (std::vector<std::string>{"=@UPPER(A", "1)       ", "         "}));
  context.formulas_shown = false;
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{"       3 ", "         "}));
}

TEST_F(CellDisplayTest, SymbolMap) {
  context.symbol_map = true;
  Put(0, CellRecord::Number(R("5")));
  Put(1, CellRecord::Label("'Quarterly totals"));
  Put(2, FormulaCell(CellKind::Formula, "1"));
  Put(3, FormulaCell(CellKind::TxtForm, "x"));
  Put(4, FormulaCell(CellKind::Error, ""));
  Put(5, CellRecord::Format(1, 2));
  widths.assign(8, 3);
  // Numbers show "#", labels "A", numeric and text formulas "+" and errors "?", at the left of the
  // column. Format cells and empty cells stay blank.
  EXPECT_EQ(Row(0, 6, true), (std::vector<std::string>{"#  ", "A  ", "+  ", "+  ", "?  ", "   ", "   "}));
}

TEST_F(CellDisplayTest, CellColourRules) {
  struct Case {
    CellRecord record;
    bool highlight;
    std::uint8_t colour;
    const char* what;
  };
  // The cases fix an order: highlight, then unprotected, then negative, then the worksheet colour.
  // Highlight needs both the option and recalculation state 1, so state 2 with the option on keeps
  // the normal colour.
  const Case cases[] = {
      {CellRecord::Number(R("5")), false, kColours.worksheet, "number"},
      {CellRecord::Number(R("-5")), false, kColours.negative, "negative number"},
      {CellRecord::Number(R("-5"), 0x81, 2), false, kColours.unprotected, "unprotected beats negative"},
      {CellRecord::Label("'-5"), false, kColours.worksheet, "a label is never negative"},
      {FormulaCell(CellKind::Formula, "-1", 0), false, kColours.negative, "negative formula"},
      {FormulaCell(CellKind::Formula, "-1", 1, 0x80), true, kColours.block_highlight, "highlight beats all"},
      {FormulaCell(CellKind::Formula, "1", 1), false, kColours.worksheet, "highlight off"},
      {FormulaCell(CellKind::Formula, "1", 2), true, kColours.worksheet, "other recalculation state"},
      {FormulaCell(CellKind::TxtForm, "t", 1), true, kColours.block_highlight, "text formula"},
      {CellRecord::Format(0x80, 0), false, kColours.unprotected, "unprotected format cell"},
      {CellRecord(), true, kColours.worksheet, "empty"},
  };
  for (const Case& c : cases) {
    context.formula_highlight = c.highlight;
    EXPECT_EQ(CellColour(context, c.record.data()), c.colour) << c.what;
  }
}

TEST_F(CellDisplayTest, SpillFollowsTheViewsColumnAxis) {
  context.view = View::Right;  // columns are axis 3
  Put(0, CellRecord::Label("'Quarterly totals"));
  // Confirms that the column number went to axis 3, so the next check passes only if the look to
  // the left steps along that axis.
  EXPECT_EQ(At(1).axis3, 1);
  EXPECT_EQ(Row(0, 1), (std::vector<std::string>{"Quarterly", " totals  "}));
}

TEST_F(CellDisplayTest, ContinentalSeparatorsInCells) {
  context.characters.decimal_separator = ',';
  context.characters.thousands_separator = '.';
  Put(0, CellRecord::Number(R("1234.5"), 7, 2));
  widths = {12};
  EXPECT_EQ(Show(0).text, "   1.234,50 ");
}

// The same row through the worksheet's own cell store.
TEST(CellDisplayWithStore, LabelRunsOverEmptyAndFormatCellsOfTheStore) {
  model::ConventionalHeap heap;
  model::WorksheetSettings settings;
  bool modified = false;
  model::CellStore store(heap, nullptr, settings, modified);
  auto at = [](int column) { return model::AddressInView(View::Front, column, 0, 0); };
  ASSERT_TRUE(store.StoreCell(at(0), CellRecord::Label("'Net income after tax").data()));
  // Makes an unprotected format cell in the label's path. Its own colour must not show, because
  // the label's text and colour take over there.
  store.SetCellFormat(at(1), store.FindCell(at(1)), 0x80, 0);
  ASSERT_TRUE(store.StoreCell(at(3), CellRecord::Number(R("-12.5"), 2, 2).data()));
  CellDisplayContext context;
  context.colours = kColours;
  context.find_cell = [&store](CellAddress a) { return store.FindCell(a); };
  context.column_width = [](int) { return 9; };
  std::vector<CellText> row;
  bool spill = false;
  for (int column = 0; column < 4; ++column)
    row.push_back(CellDisplayText(context, store.FindCell(at(column)), at(column), 9, spill));
  // The 20 characters of the label are split 9, 9 and 2. The negative number ends in a
  // parenthesis, so it takes the last column with no blank after it.
  EXPECT_EQ(row, (std::vector<CellText>{{"Net incom", kColours.worksheet},
                                         {"e after t", kColours.worksheet},
                                         {"ax       ", kColours.worksheet},
                                         {" ($12.50)", kColours.negative}}));
}

}  // namespace
}  // namespace display
