// Golden screens: one small worksheet seen from each of the six views, and
// one window with titles and width entries. The files hold the text lines and
// an attribute legend; TBLITE_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "model/column_widths.h"

namespace display::testing {
namespace {

model::CellAddress Stored(int axis1, int axis2, int axis3) {
  return model::CellAddress{static_cast<std::int16_t>(axis1), static_cast<std::int16_t>(axis2),
                            static_cast<std::int16_t>(axis3)};
}

class GoldenGridTest : public GridTest {
 protected:
  // Cells spread over the three axes so that every view shows a different
  // page 1: formats, a negative and an unprotected number, aligned,
  // repeated and running labels.
  void FillWorksheet() {
    Label(Stored(0, 0, 0), "'Tierbook");
    Number(Stored(1, 0, 0), 1234.5, 7, 2);
    Number(Stored(0, 1, 0), -42, 2, 0);
    Number(Stored(2, 2, 0), 0.125, 3, 1);
    Label(Stored(0, 3, 0), "'A long label that runs over its neighbours");
    Number(Stored(4, 3, 0), 99);
    Label(Stored(0, 0, 1), "^mid");
    Number(Stored(1, 1, 1), 32143, 11, 0);
    Label(Stored(0, 2, 1), "\"right");
    Number(Stored(2, 0, 2), 3.14159);
    Label(Stored(0, 0, 2), "\\-");
    Number(Stored(0, 1, 2), 5, 0x81, 0);
    Number(Stored(3, 0, 3), 1e-11);
  }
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
