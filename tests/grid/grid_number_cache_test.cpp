// The grid draws numbers through its text cache; what it draws must be what
// CellDisplayText gives for the same cell, in every format and width, and a
// change of separators or zero suppression must show at the next redraw.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "model/column_widths.h"

namespace display::testing {
namespace {

class NumberCacheTest : public GridTest {
 protected:
  // Every cell of columns A..H, rows 1..20 holds a number in a format chosen
  // from the cell's position, columns of widths 1 to 15.
  void FillCells() {
    const double values[] = {0, 1234.5, -1234.5, 0.125, 1e-11, 32143.5, -7, 5e20, 0.5, 99999.999};
    for (int column = 0; column < 8; ++column) {
      grid->SetColumnWidth(model::kEveryPage, column, 1 + column * 2, true);
      for (int row = 0; row < 20; ++row) {
        auto code = static_cast<std::uint8_t>((row * 8 + column) % 22);  // 20 and 21 are no format
        Number(At(column, row), values[(row + column) % 10], code == 6 ? 1 : code,
               static_cast<std::uint8_t>(row % 4));
      }
    }
  }

  // The screen against CellDisplayText, cell by cell.
  void ExpectCellsAsDisplayed() {
    CellDisplayContext context;
    context.characters = characters;
    context.colours = CellColours{Colour(kWorksheetColour), Colour(kBlockColour), Colour(kUnprotectedColour),
                                  Colour(kNegativeColour)};
    context.zero_suppression = sheet.settings.zeroSuppression;
    context.current_default = grid->CurrentDefault();
    for (int column = 0; column <= grid->LastVisibleColumn(); ++column) {
      const int x = 4 + grid->Positions().Start(column);
      const int width = grid->Positions().Width(column);
      for (int row = 0; row < 20; ++row) {
        bool spill = false;
        CellText expected =
            CellDisplayText(context, sheet.cells.FindCell(At(column, row)), At(column, row), width, spill);
        ASSERT_EQ(Text(5 + row, x, width), expected.text) << column << "," << row;
        ASSERT_EQ(Attribute(x, 5 + row), expected.colour) << column << "," << row;
      }
    }
  }

  FormatSettings characters;
};

TEST_F(NumberCacheTest, DrawnNumbersAreTheCellDisplayTexts) {
  FillCells();
  grid->RedrawWindow();
  ExpectCellsAsDisplayed();
  grid->RedrawWindow();  // from the cache this time
  ExpectCellsAsDisplayed();

  characters.decimal_separator = ',';
  characters.thousands_separator = '.';
  characters.currency_symbol = "DM";
  characters.currency_before = false;
  grid->SetFormatSettings(characters);
  grid->RedrawWindow();
  ExpectCellsAsDisplayed();

  sheet.settings.zeroSuppression = true;
  grid->RedrawWindow();
  ExpectCellsAsDisplayed();

  grid->SetPageFormat(model::View::Front, 0, 3, 1);  // cells without a format of their own
  grid->RedrawWindow();
  ExpectCellsAsDisplayed();
}

}  // namespace
}  // namespace display::testing
