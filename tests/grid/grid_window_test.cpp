// The worksheet window on the screen grid: layout for each screen height,
// visible columns, scrolling to the worksheet's edges, titles, widths, page
// formats, highlighting, the cell pointer and the screen update switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid_fixture.h"
#include "model/address_text.h"
#include "model/column_widths.h"
#include "ui/text_utils.h"

namespace display::testing {
namespace {

// The column border as it should read: each column's letters from its
// middle character, for uniform widths from column `first`.
std::string ExpectedBorder(int width, int first, int count) {
  std::string border(77, ' ');
  for (int i = 0; i < count; ++i) {
    std::string letters = model::ColumnLetters(first + i);
    border.replace(static_cast<std::size_t>(i * width + width / 2), letters.size(), letters);
  }
  return border.substr(0, 77);
}

TEST_F(GridTest, LayoutForEachScreenHeight) {
  for (int lines : {25, 43, 50}) {
    screen.SetLines(lines);
    grid->RedrawWindow();
    EXPECT_EQ(Text(4, 1, 3), "1  ") << lines;
    EXPECT_EQ(Attribute(1, 4), Colour(kBlockColour));
    EXPECT_EQ(Attribute(4, 4), Colour(kAxesColour));
    EXPECT_EQ(Text(5, 1, 3), "  1");
    EXPECT_EQ(Attribute(1, 5), Colour(kAxesColour));
    EXPECT_EQ(Text(lines - 1, 1, 3), ui::PadLeft(ui::NumberText(lines - 5).view(), 3).view()) << lines;
    EXPECT_EQ(Text(lines), std::string(kKeyBarText) + std::string(80 - kKeyBarText.size(), ' '));
    EXPECT_EQ(Attribute(80, lines), Colour(kBlockColour));
    EXPECT_EQ(grid->LastVisibleRow(), lines - 6);
  }
}

TEST_F(GridTest, VisibleColumnsForWidthsNineAndEleven) {
  grid->RedrawWindow();
  EXPECT_EQ(grid->LastVisibleColumn(), 7);  // A to H
  EXPECT_EQ(Text(4, 4, 77), ExpectedBorder(9, 0, 8));

  sheet.settings.defaultColumnWidth = 11;
  grid->ShowPage(0);
  grid->RedrawWindow();
  EXPECT_EQ(grid->LastVisibleColumn(), 5);  // six columns, not seven
  EXPECT_EQ(Text(4, 4, 77), ExpectedBorder(11, 0, 6));
}

TEST_F(GridTest, GoingToTheLastColumnAndRow) {
  grid->RedrawWindow();
  EXPECT_TRUE(grid->GoToCell(At(511, 0)));
  EXPECT_EQ(sheet.settings.firstColumn, 504);
  EXPECT_EQ(Text(4, 4, 77), ExpectedBorder(9, 504, 8));

  EXPECT_TRUE(grid->GoToCell(At(511, 511)));
  EXPECT_EQ(sheet.settings.firstRow, 492);
  EXPECT_EQ(Text(24, 1, 3), "512");
  EXPECT_FALSE(grid->GoToCell(At(505, 500)));  // inside the window: nothing moves

  // Widths adding up to exactly the available width still show column 511.
  sheet.settings.defaultColumnWidth = 11;
  grid->ShowPage(0);
  EXPECT_TRUE(grid->GoToCell(At(511, 511)));
  EXPECT_EQ(sheet.settings.firstColumn, 506);
  EXPECT_EQ(grid->LastVisibleColumn(), 511);
  EXPECT_EQ(Text(4, 4, 77), ExpectedBorder(11, 506, 6));
}

TEST_F(GridTest, TitlesFreezeColumnsAndRowsAndFenceThePointer) {
  ASSERT_TRUE(grid->GoToCell(At(0, 0, 1)));  // page 2
  Label(At(0, 100, 1), "'side");
  Label(At(30, 1, 1), "'top");
  Number(At(30, 100, 1), 7);
  ASSERT_FALSE(grid->GoToCell(At(2, 3, 1)));  // C4;2, inside the window
  grid->ToggleTitles();
  EXPECT_TRUE(sheet.modified);
  EXPECT_EQ(grid->TitleWidth(), 18);
  EXPECT_EQ(grid->TitleHeight(), 3);

  EXPECT_FALSE(grid->GoToCell(At(1, 9, 1)));  // B10: a title column
  EXPECT_FALSE(grid->GoToCell(At(5, 1, 1)));  // F2: a title row
  EXPECT_FALSE(grid->GoToCell(At(5, 5, 0)));  // an earlier page
  EXPECT_EQ(sheet.settings.currentCell, At(2, 3, 1));

  EXPECT_TRUE(grid->GoToCell(At(30, 100, 1)));
  grid->RedrawWindow();
  EXPECT_EQ(Text(4, 4, 24), "    A        B        AE");
  EXPECT_EQ(Text(5, 1, 3), "  1");
  EXPECT_EQ(Text(7, 1, 3), "  3");
  EXPECT_EQ(Text(8, 1, 3), "101");
  EXPECT_EQ(Text(6, 22, 9), "top      ");  // title row, scrolling column
  EXPECT_EQ(Text(8, 4, 9), "side     ");  // title column, scrolling row
  EXPECT_EQ(Text(8, 22, 9), "       7 ");

  grid->ToggleTitles();
  EXPECT_EQ(grid->TitleWidth(), 0);
  EXPECT_EQ(sheet.settings.CurrentView().titles, model::ViewTitles{});
  EXPECT_TRUE(grid->GoToCell(At(1, 9, 0)));
}

// Titles deeper than a 25-line screen has rows: nothing is drawn over the
// key bar and no scrolling row is left.
TEST_F(GridTest, DeepTitlesStayAboveTheKeyBar) {
  screen.SetLines(43);
  ASSERT_FALSE(grid->GoToCell(At(0, 30)));
  grid->ToggleTitles();
  screen.SetLines(25);
  grid->RedrawWindow();
  EXPECT_EQ(grid->VisibleRows(), 0);
  EXPECT_EQ(Text(24, 1, 3), " 20");
  EXPECT_EQ(Text(25, 1, 6), "1=Help");
}

TEST_F(GridTest, LongLabelsRunIntoEmptyNeighboursUpToTheLastWholeColumn) {
  std::string long_text(200, 'x');
  for (std::size_t i = 0; i < long_text.size(); i += 10) long_text[i] = static_cast<char>('0' + i / 10 % 10);
  Label(At(0, 0), "'" + long_text);
  Label(At(3, 1), "'" + long_text);
  Number(At(5, 1), 1);
  grid->RedrawWindow();
  // Only whole columns show: A to H end at screen column 75.
  EXPECT_EQ(Text(5, 4, 77), long_text.substr(0, 72) + "     ");
  // From D2 the label runs through E2 and stops at the number in F2.
  EXPECT_EQ(Text(6, 4 + 27, 18), long_text.substr(0, 18));
  EXPECT_EQ(Text(6, 4 + 45, 9), "       1 ");
}

TEST_F(GridTest, WidthEntriesPerPageAndEveryPage) {
  grid->SetColumnWidth(model::kEveryPage, 1, 20, true);
  EXPECT_TRUE(sheet.modified);
  EXPECT_EQ(grid->Positions().Width(1), 20);  // rebuilt at once
  grid->SetColumnWidth(1, 1, 5, true);
  EXPECT_EQ(grid->Positions().Width(1), 20);  // page 1 is on screen
  grid->ShowPage(1);
  EXPECT_EQ(grid->Positions().Width(1), 5);
  grid->SetColumnWidth(1, 1, 0, false);
  EXPECT_EQ(grid->Positions().Width(1), 20);

  // A hidden column shows no letters and no cells.
  sheet.modified = false;
  grid->SetColumnWidth(model::kEveryPage, 1, 0, true);
  grid->ShowPage(0);
  Number(At(2, 0), 3);
  grid->RedrawWindow();
  EXPECT_EQ(Text(4, 4, 18), "    A        C    ");
  EXPECT_EQ(Text(5, 13, 9), "       3 ");

  // Views keep their own lists.
  sheet.settings.view = model::View::Right;
  grid->ShowPage(0);
  EXPECT_EQ(grid->Positions().Width(1), 9);
}

TEST_F(GridTest, PageDefaultFormatsOfTheViewOnScreen) {
  Number(At(0, 0), 12.5);
  grid->SetPageFormat(model::View::Front, 0, 1, 2);
  EXPECT_TRUE(sheet.modified);
  EXPECT_EQ(grid->CurrentDefault(), (FormatPair{1, 2}));
  grid->RedrawWindow();
  EXPECT_EQ(Text(5, 4, 9), "   12.50 ");

  grid->SetPageFormat(model::View::Right, 0, 3, 0);  // another view's list
  EXPECT_EQ(grid->CurrentDefault(), (FormatPair{1, 2}));
  grid->SetPageFormat(model::View::Front, 4, 3, 0);  // another page
  EXPECT_EQ(grid->CurrentDefault(), (FormatPair{1, 2}));
  grid->ShowPage(4);
  EXPECT_EQ(grid->CurrentDefault(), (FormatPair{3, 0}));
  grid->ShowPage(0);
  grid->SetPageFormat(model::View::Front, 0, 0, 0);
  EXPECT_EQ(grid->CurrentDefault(), (FormatPair{17, 2}));
}

TEST_F(GridTest, StatusAndContentsLines) {
  Number(At(1, 2), 12.5, 1, 2);
  sheet.names.DefineRangeName("total", true, At(2, 2), At(2, 2));
  ASSERT_FALSE(grid->GoToCell(At(1, 2)));
  grid->RedrawWindow();
  EXPECT_EQ(Text(1), "[Front] B3;1: NUMBER <Fixed (2)>" + std::string(48, ' '));
  EXPECT_EQ(Attribute(1, 1), Colour(kWorksheetColour));
  EXPECT_EQ(Text(3), "12.5" + std::string(76, ' '));

  ASSERT_FALSE(grid->GoToCell(At(2, 2)));
  grid->RedrawWindow();
  EXPECT_EQ(Text(1, 1, 34), "[Front] TOTAL: BLANK <Default>    ");
}

TEST_F(GridTest, HighlightRecoloursOnlyTheVisiblePartOfTheBlockOnThisPage) {
  Label(At(1, 1), "'abc");
  grid->RedrawWindow();
  const std::vector<std::string> before = platform::ScreenTextLines(screen);
  grid->HighlightBlock(model::Block{At(2, 2), At(1, 1)}, 0x5A);  // corners in any order
  EXPECT_EQ(platform::ScreenTextLines(screen), before);
  for (int row = 5; row <= 8; ++row) {
    for (int x = 4; x <= 80; ++x) {
      bool inside = row >= 6 && row <= 7 && x >= 13 && x <= 30;
      ASSERT_EQ(Attribute(x, row) == 0x5A, inside) << x << "," << row;
    }
  }
  grid->RedrawWindow();
  grid->HighlightBlock(model::Block{At(0, 0, 1), At(3, 3, 1)}, 0x5A);  // page 2
  EXPECT_NE(Attribute(4, 5), 0x5A);
  grid->HighlightBlock(model::Block{At(6, 19), At(40, 40)}, 0x5A);  // clipped right and below
  EXPECT_EQ(Attribute(58, 24), 0x5A);
  EXPECT_EQ(Attribute(75, 24), 0x5A);
  EXPECT_NE(Attribute(76, 24), 0x5A);  // the part of I the window does not show
}

// Scrolling by one row gives the same grid as drawing the moved window.
TEST_F(GridTest, ScrollingOneRowMatchesAFullRedraw) {
  for (int r = 0; r < 40; ++r) Label(At(r % 5, r), "'row " + std::to_string(r + 1));
  grid->RedrawWindow();
  const struct {
    ScrollDirection direction;
    int first_row;
    int current_row;
  } steps[] = {{ScrollDirection::Up, 1, 20}, {ScrollDirection::Up, 2, 21}, {ScrollDirection::Down, 1, 1}};
  for (const auto& step : steps) {
    sheet.settings.firstRow = static_cast<std::int16_t>(step.first_row);
    sheet.settings.currentCell = At(0, step.current_row);
    grid->ScrollOneRow(step.direction);
    std::vector<std::string> scrolled = platform::ScreenTextLines(screen);
    std::vector<std::string> colours = platform::AttributeHexLines(screen);
    grid->RedrawWindow();
    std::vector<std::string> drawn = platform::ScreenTextLines(screen);
    std::vector<std::string> drawn_colours = platform::AttributeHexLines(screen);
    for (std::size_t line = 3; line < 24; ++line) {  // screen rows 4 to 24
      EXPECT_EQ(scrolled[line], drawn[line]) << line + 1;
      EXPECT_EQ(colours[line], drawn_colours[line]) << line + 1;
    }
  }
}

TEST_F(GridTest, CellPointerPutsBackTheColoursItCovered) {
  Number(At(1, 1), -4);  // negative colour under the pointer
  grid->RedrawWindow();
  const std::vector<std::string> clean = platform::AttributeHexLines(screen);
  ASSERT_FALSE(grid->GoToCell(At(1, 1)));
  grid->ShowCellPointer();
  for (int x = 13; x <= 21; ++x) EXPECT_EQ(Attribute(x, 6), Colour(kAxesColour));
  EXPECT_EQ(Attribute(22, 6), Colour(kWorksheetColour));
  grid->HideCellPointer();
  EXPECT_EQ(platform::AttributeHexLines(screen), clean);

  // A pointer on a line that scrolls moves with it.
  sheet.settings.currentCell = At(1, 19);
  grid->ShowCellPointer();
  EXPECT_EQ(Attribute(13, 24), Colour(kAxesColour));
  sheet.settings.firstRow = 1;
  sheet.settings.currentCell = At(1, 20);
  grid->ScrollOneRow(ScrollDirection::Up);
  EXPECT_EQ(Attribute(13, 23), Colour(kAxesColour));
  grid->HideCellPointer();
  EXPECT_EQ(Attribute(13, 23), Colour(kWorksheetColour));

  // A redraw under the pointer leaves nothing to put back.
  grid->ShowCellPointer();
  grid->RedrawWindow();
  EXPECT_FALSE(grid->CellPointerShown());
}

TEST_F(GridTest, ScreenUpdateSwitchOffDrawsNothing) {
  grid->RedrawWindow();
  Number(At(0, 0), 5);
  grid->SetScreenUpdate(false);
  const std::vector<std::string> before = platform::ScreenTextLines(screen);
  grid->RedrawWindow();
  EXPECT_EQ(model::RecordKind(grid->CurrentCellBuffer().data()), model::CellKind::Number);  // still copied
  EXPECT_TRUE(grid->GoToCell(At(300, 300)));
  EXPECT_EQ(sheet.settings.firstColumn, 300);
  grid->ScrollOneRow(ScrollDirection::Up);
  grid->HighlightBlock(model::Block{At(300, 300), At(301, 301)}, 0x5A);
  grid->ShowCellPointer();
  EXPECT_EQ(platform::ScreenTextLines(screen), before);
  grid->SetScreenUpdate(true);
  grid->RedrawWindow();
  EXPECT_EQ(Text(5, 1, 3), "301");
}

// The current-cell buffer holds the whole record, even one of the largest
// size (522 bytes).
TEST_F(GridTest, CurrentCellBufferCopiesTheWholeRecord) {
  std::vector<std::uint8_t> tokens(239, 0x01);
  auto record = model::CellRecord::Formula(model::CellKind::TxtForm, tokens);
  record.SetTextPart(std::string(255, 't'));
  ASSERT_EQ(record.size(), 522u);
  ASSERT_TRUE(sheet.cells.StoreCell(At(0, 0), record.data()));
  grid->RedrawWindow();
  const std::uint8_t* stored = sheet.cells.FindCell(At(0, 0));
  EXPECT_EQ(grid->CurrentCellBuffer().size(), 522u);
  EXPECT_EQ(std::vector<std::uint8_t>(grid->CurrentCellBuffer().data(), grid->CurrentCellBuffer().data() + 522),
            std::vector<std::uint8_t>(stored, stored + 522));
}

}  // namespace
}  // namespace display::testing
