// Viewing a graph on the screen of a program state: the graph in its
// colours, or in black and white with the pie's slices told apart by their
// patterns; the screen put back after a key; a graph that cannot be drawn
// leaves the screen alone.
#include "frame/modules/graph/graph_view.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/modules/graph/graph_data.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"

namespace graph {
namespace {

class ViewTest : public testing::Test {
 protected:
  ViewTest() : state(console) {
    // A pie of three numbers in A1..A3.
    for (std::int16_t row = 0; row < 3; ++row)
      state.worksheet.cells.StoreCell({0, row, 0}, model::CellRecord::Number(real::Real::FromInt(row + 1)).data());
    settings.type = chart::GraphType::kPie;
    settings.defined[1] = true;
    settings.ranges[1] = {{0, 0, 0}, {0, 2, 0}};
    settings.style.pie_format = chart::ValueLabels::kNone;
    console.Grid().Clear(0x1E);
  }

  // The characters and attributes the pie's cells show (not blank).
  std::pair<std::set<std::uint8_t>, std::set<std::uint8_t>> PieCells() {
    std::set<std::uint8_t> characters, attributes;
    for (const platform::Cell& cell : console.Grid().Cells()) {
      if (cell.character == ' ') continue;
      characters.insert(cell.character);
      attributes.insert(cell.attribute);
    }
    return {characters, attributes};
  }

  platform::VirtualConsole console;
  modules::ProgramState state;
  modules::GraphSettings settings;
};

TEST_F(ViewTest, SlicesInTheirColoursOrInBlackAndWhitePatterns) {
  state.read_key = [](platform::KeyPair&) { return false; };  // the keys have ended: the graph stays
  state.monochrome = false;
  ASSERT_EQ(ViewGraph(state, settings), 0);
  const auto [colour_characters, colour_attributes] = PieCells();
  EXPECT_GE(colour_attributes.size(), 3u) << "three slices, three colours";

  state.monochrome = true;
  ASSERT_EQ(ViewGraph(state, settings), 0);
  const auto [characters, attributes] = PieCells();
  EXPECT_EQ(attributes, (std::set<std::uint8_t>{0x07})) << "light grey on black only";
  // Solid, dithered and hatched slices.
  for (int c : {0xDB, 0xB1, 0xB2}) EXPECT_TRUE(characters.count(static_cast<std::uint8_t>(c))) << c;
}

TEST_F(ViewTest, AKeyPutsTheScreenBack) {
  const std::vector<platform::Cell> before = console.Grid().Cells();
  int keys = 0;
  state.read_key = [&keys](platform::KeyPair& key) {
    key = platform::KeyPair{'x', false};
    ++keys;
    return true;
  };
  ASSERT_EQ(ViewGraph(state, settings), 0);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(console.Grid().Cells(), before);
}

TEST_F(ViewTest, AGraphThatCannotBeDrawnShowsNothing) {
  const std::vector<platform::Cell> before = console.Grid().Cells();
  settings.ranges[1] = {{5, 0, 0}, {5, 2, 0}};  // empty cells
  state.read_key = [](platform::KeyPair&) -> bool { ADD_FAILURE() << "no key is read"; return false; };
  EXPECT_EQ(ViewGraph(state, settings), kNoDataError);
  EXPECT_EQ(console.Grid().Cells(), before);
}

}  // namespace
}  // namespace graph
