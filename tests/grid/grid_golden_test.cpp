// Golden screens: one small worksheet seen from each of the six views, and
// one window with titles and width entries. The files hold the text lines and
// an attribute legend; TBLITE_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "model/column_widths.h"
#include "sample_worksheet.h"

namespace display::testing {
namespace {

class GoldenGridTest : public GridTest {
 protected:
  void FillWorksheet() { ASSERT_TRUE(FillSampleWorksheet(sheet)); }
};

TEST_F(GoldenGridTest, SmallWorksheetInEachView) {
  FillWorksheet();
  for (int n = 1; n <= model::kViewCount; ++n) {
    const auto view = static_cast<model::View>(n);
    sheet.settings.view = view;
    sheet.settings.currentCell = Stored(0, 0, 0);
    grid->ShowPage(0);
    grid->RedrawWindow();
    grid->ShowCellPointer();
    std::string name(model::ViewName(view));
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    ExpectGolden(screen, "view_" + name);
  }
}

TEST_F(GoldenGridTest, TitlesAndWidthEntriesOnALongScreen) {
  screen.SetLines(43);
  FillWorksheet();
  grid->SetColumnWidth(model::kEveryPage, 0, 14, true);
  grid->SetColumnWidth(0, 2, 4, true);
  ASSERT_FALSE(grid->GoToCell(Stored(1, 1, 0)));
  grid->ToggleTitles();
  ASSERT_TRUE(grid->GoToCell(Stored(20, 60, 0)));
  Label(Stored(20, 60, 0), "'far away");
  Label(Stored(0, 60, 0), "'row title");
  grid->RedrawWindow();
  grid->ShowCellPointer();
  grid->HighlightBlock(model::Block{Stored(19, 59, 0), Stored(21, 62, 0)}, 0x5E);
  ExpectGolden(screen, "titles_widths_43");
}

}  // namespace
}  // namespace display::testing
