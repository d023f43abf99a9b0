// Column positions, window arithmetic, and the width and page-format lists.
#include <gtest/gtest.h>

#include <vector>

#include "display/grid_geometry.h"
#include "display/screen_layout.h"
#include "model/column_widths.h"

namespace display {
namespace {

using model::ColumnWidthEntry;
using model::PageFormatEntry;

ColumnPositions Uniform(int width) {
  ColumnPositions t;
  t.Build({}, width, 0);
  return t;
}

TEST(ColumnPositions, DefaultWidthThenPageEntriesOverEveryPageEntries) {
  // Sorted by page: the every-page entry comes first, so the page's own
  // entry for the same column wins on that page only.
  std::vector<ColumnWidthEntry> list{{-1, 2, 5}, {-1, 4, 0}, {3, 2, 12}};
  ColumnPositions t;
  t.Build(list, 9, 3);
  EXPECT_EQ(t.Width(2), 12);
  EXPECT_EQ(t.Width(4), 0);
  EXPECT_EQ(t.Start(3), 9 + 9 + 12);
  t.Build(list, 9, 4);
  EXPECT_EQ(t.Width(2), 5);
  EXPECT_EQ(t.Width(4), 0);
  EXPECT_EQ(t.Start(512), 9 * 510 + 5);
}

TEST(ColumnPositions, ForeignWidthsNeitherWrapNorEscapeTheTable) {
  std::vector<ColumnWidthEntry> list{{-1, 700, 9}, {-1, -3, 9}};
  ColumnPositions t;
  t.Build(list, 255, 0);  // wider than any column can be drawn
  EXPECT_EQ(t.Width(0), kMaxColumnWidth);
  EXPECT_EQ(t.Start(512), kMaxColumnWidth * 512);  // past 16 bits, still exact
}

struct VisibleCase {
  int width;
  int first;
  int available;
  int last;
};

// A column is shown only whole and its right edge must lie strictly inside
// the available width; the first column always counts.
TEST(WindowArithmetic, LastVisibleColumn) {
  const VisibleCase cases[] = {
      {9, 0, 77, 7},       // A to H, 72 characters
      {11, 0, 77, 5},      // six columns: seven would end exactly at 77
      {8, 0, 77, 8},       // nine columns: ten would end at 80
      {7, 0, 77, 9},       // ten columns: eleven would end exactly at 77
      {9, 508, 77, 511},   // never past the last column
      {70, 3, 77, 3},      // one wide column
      {9, 0, 59, 5},       // titles of 18 characters: six columns of 9
      {9, 0, -5, 0},       // titles wider than the window
  };
  for (const VisibleCase& c : cases) {
    EXPECT_EQ(LastVisibleColumn(Uniform(c.width), c.first, c.available), c.last)
        << "width " << c.width << " first " << c.first << " available " << c.available;
  }
}

// The largest first column is the smallest start from which the window
// reaches column 511: from it column 511 is visible, from one less it is not.
TEST(WindowArithmetic, MaxFirstColumnShowsColumn511AndAsManyBeforeItAsFit) {
  EXPECT_EQ(MaxFirstColumn(Uniform(9), 77), 504);  // 504..511, 72 characters
  EXPECT_EQ(MaxFirstColumn(Uniform(11), 77), 506);  // six columns, as from column A
  for (int width = 1; width <= 70; ++width) {
    for (int available : {77, 59, 40, 11}) {
      ColumnPositions t = Uniform(width);
      int max_first = MaxFirstColumn(t, available);
      EXPECT_EQ(LastVisibleColumn(t, max_first, available), 511) << width << " " << available;
      if (max_first > 0) {
        EXPECT_LT(LastVisibleColumn(t, max_first - 1, available), 511) << width << " " << available;
      }
    }
  }
  // Every column hidden: the whole row fits from column A.
  EXPECT_EQ(MaxFirstColumn(Uniform(0), 77), 0);
}

TEST(WindowArithmetic, Rows) {
  EXPECT_EQ(LastVisibleRow(0, GridRows(25)), 19);
  EXPECT_EQ(MaxFirstRow(GridRows(25)), 492);
  EXPECT_EQ(MaxFirstRow(GridRows(43)), 474);
  EXPECT_EQ(MaxFirstRow(GridRows(50) - 3), 470);
}

TEST(WidthEntries, SetChangeAndRemoveInPageOrder) {
  std::vector<ColumnWidthEntry> list;
  EXPECT_TRUE(model::SetWidthEntry(list, 5, 1, 12, true));
  EXPECT_TRUE(model::SetWidthEntry(list, -1, 3, 4, true));
  EXPECT_TRUE(model::SetWidthEntry(list, 2, 7, 20, true));
  EXPECT_TRUE(model::SetWidthEntry(list, 5, 0, 6, true));  // after the page's earlier entry
  EXPECT_TRUE(model::SetWidthEntry(list, 2, 7, 21, true));  // changed in place
  EXPECT_EQ(list, (std::vector<ColumnWidthEntry>{{-1, 3, 4}, {2, 7, 21}, {5, 1, 12}, {5, 0, 6}}));

  EXPECT_FALSE(model::SetWidthEntry(list, 2, 8, 0, false));  // nothing to remove
  EXPECT_TRUE(model::SetWidthEntry(list, 5, 1, 0, false));
  EXPECT_EQ(list, (std::vector<ColumnWidthEntry>{{-1, 3, 4}, {2, 7, 21}, {5, 0, 6}}));

  EXPECT_EQ(model::ColumnWidthOn(list, 2, 7, 9), 21);
  EXPECT_EQ(model::ColumnWidthOn(list, 2, 3, 9), 4);  // every page
  EXPECT_EQ(model::ColumnWidthOn(list, 2, 0, 9), 9);  // default
}

TEST(PageFormats, SetChangeRemoveAndSelect) {
  const FormatPair global{17, 2};
  std::vector<PageFormatEntry> list;
  EXPECT_TRUE(SetPageFormatEntry(list, 4, 1, 2));
  EXPECT_TRUE(SetPageFormatEntry(list, 1, 8, 0));
  EXPECT_TRUE(SetPageFormatEntry(list, 4, 3, 1));
  EXPECT_EQ(list, (std::vector<PageFormatEntry>{{1, 8, 0}, {4, 3, 1}}));
  EXPECT_EQ(PageDefaultFormat(list, 4, global), (FormatPair{3, 1}));
  EXPECT_EQ(PageDefaultFormat(list, 2, global), global);
  EXPECT_FALSE(SetPageFormatEntry(list, 2, 0, 0));
  EXPECT_TRUE(SetPageFormatEntry(list, 1, 0, 0));
  EXPECT_EQ(list, (std::vector<PageFormatEntry>{{4, 3, 1}}));
  EXPECT_EQ(PageDefaultFormat(list, 1, global), global);
}

}  // namespace
}  // namespace display
