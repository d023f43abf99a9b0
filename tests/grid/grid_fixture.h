// A worksheet on a screen grid with the window drawn on it, and small helpers
// to fill cells and read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "model/cell_record.h"
#include "model/cell_types.h"
#include "model/worksheet.h"
#include "platform/screen_dump.h"
#include "platform/screen_grid.h"
#include "real/real.h"
#include "sample_worksheet.h"

namespace display::testing {

class GridTest : public ::testing::Test {
 protected:
  explicit GridTest(int lines = 25) : screen(lines) { MakeGrid(); }

  void MakeGrid() {
    grid = std::make_unique<WorksheetGrid>(screen, sheet, SampleTexts(sheet));
    grid->SetScreenColours(kRoleColours);
  }

  // Address in the current view's axes.
  model::CellAddress At(int column, int row, int page = 0) const {
    return model::AddressInView(sheet.settings.view, column, row, page);
  }
  void Number(model::CellAddress a, double value, std::uint8_t format = 0, std::uint8_t decimals = 0) {
    auto record = model::CellRecord::Number(real::Real::FromDouble(value), format, decimals);
    ASSERT_TRUE(sheet.cells.StoreCell(a, record.data()));
  }
  void Label(model::CellAddress a, std::string_view text) {
    auto record = model::CellRecord::Label(text);
    ASSERT_TRUE(sheet.cells.StoreCell(a, record.data()));
  }

  // Characters of a screen line from `column`, `length` long.
  std::string Text(int row, int column = 1, int length = 80) const {
    std::string out;
    for (int x = column; x < column + length; ++x) out += static_cast<char>(screen.At(x, row).character);
    return out;
  }
  std::uint8_t Attribute(int column, int row) const { return screen.At(column, row).attribute; }
  static std::uint8_t Colour(ScreenColourIndex index) { return kRoleColours[index]; }

  platform::ScreenGrid screen;
  model::Worksheet sheet;
  std::unique_ptr<WorksheetGrid> grid;
};

// The screen as a golden dump: the text lines, a separator, the attribute
// legend rows and the legend.
inline std::string GoldenDump(const platform::ScreenGrid& screen) {
  std::string out = platform::JoinLines(platform::ScreenTextLines(screen));
  platform::LegendDump legend = platform::AttributeLegend(screen);
  out += "-- attributes\n";
  out += platform::JoinLines(legend.rows);
  out += legend.legend + "\n";
  return out;
}

// Compares with tests/grid/golden/<name>.txt; with TBLITE_UPDATE_GOLDEN set
// in the environment the file is written instead.
inline void ExpectGolden(const platform::ScreenGrid& screen, const std::string& name) {
  const std::string path = std::string(TBLITE_SOURCE_DIR) + "/tests/grid/golden/" + name + ".txt";
  const std::string actual = GoldenDump(screen);
  if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file.good()) << "missing golden screen " << path;
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "golden screen " << name;
}

}  // namespace display::testing
