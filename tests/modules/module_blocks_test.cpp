// The blocks the command modules keep follow the cells: the sort and query
// blocks and the sort keys of the data module, the graphs' ranges (the
// current graph and the named ones) and the print block and borders, for
// every insert, delete and move of columns, rows, pages and blocks, as range
// names follow them; and undo of the change puts them back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formula/structure_ops.h"
#include "frame/modules/data/data_settings.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/program_state.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"
#include "tests/blocks/block_fixture.h"

namespace modules {
namespace {

using blocks::testing::At;
using blocks::testing::Range;
using blocks::testing::Text;

// An address as typed, without ";1" on the first page.
std::string Typed(model::CellAddress a) {
  std::string text = Text(a);
  if (text.ends_with(";1")) text.resize(text.size() - 2);
  return text;
}
std::string Show(bool set, const model::Block& block) {
  if (!set) return "unset";
  return Typed(block.first) + ".." + Typed(block.last);
}
std::string Show(const data::SortKey& key) { return key.set ? Typed(key.cell) : "unset"; }

class ModuleBlocks : public testing::Test {
 protected:
  void SetUp() override {
    state.config = setup::BuiltInConfig();
    data::DataSettings d;
    d.sort_block_set = true;
    d.sort_block = Range("A2", "C6");
    d.keys[0] = data::SortKey{true, At("B2"), false, false};
    d.keys[1] = data::SortKey{true, At("C2"), true, false};
    d.input_set = true;
    d.input = Range("A1", "C6");
    d.criteria_set = true;
    d.criteria = Range("E1", "E2");
    StoreData(d);

    GraphBook book;
    book.current.defined[kXRange] = true;
    book.current.ranges[kXRange] = Range("A2", "A6");
    book.named.push_back(NamedGraph{"PAY", {}});
    book.named[0].settings.defined[1] = true;
    book.named[0].settings.ranges[1] = Range("C2", "C6");
    StoreGraphBook(state, book);

    state.print.block_defined = true;
    state.print.block = Range("A1", "C6");
    state.print.border_defined[1] = true;
    state.print.borders[1] = Range("A1", "C1");
  }

  data::DataSettings Data() const {
    return data::DecodeDataSettings(state.module_data.at(ModuleDataId::kData)).value_or(data::DataSettings{});
  }
  void StoreData(const data::DataSettings& d) { state.module_data[ModuleDataId::kData] = data::EncodeDataSettings(d); }
  GraphBook Graphs() const { return LoadGraphBook(state); }

  platform::VirtualConsole console;
  ProgramState state{console};
};

using Op = std::function<void(ProgramState&)>;

struct StructureCase {
  const char* what;
  Op op;
  const char* sort_block;  // and the first key's cell, the named graph's A range, the print block
  const char* first_key;
  const char* named_range;
  const char* print_block;
};

const StructureCase kStructureCases[] = {
    {"a row inserted above the sort block: it moves down with its records",
     [](ProgramState& s) { s.structure.InsertRows(1, 1); }, "A3..C7", "B3", "C3..C7", "A1..C7"},
    {"three rows inserted inside the block: it grows",
     [](ProgramState& s) { s.structure.InsertRows(3, 3); }, "A2..C9", "B2", "C2..C9", "A1..C9"},
    {"rows inserted below everything change nothing",
     [](ProgramState& s) { s.structure.InsertRows(20, 2); }, "A2..C6", "B2", "C2..C6", "A1..C6"},
    {"the block's first row deleted: the block starts at the next record, the key's row with it",
     [](ProgramState& s) { s.structure.DeleteRows(1, 1); }, "A2..C5", "B2", "C2..C5", "A1..C5"},
    // A key keeps its column when only its row goes.
    {"every row of the blocks deleted: they are no longer set",
     [](ProgramState& s) { s.structure.DeleteRows(0, 6); }, "unset", "B1", "unset", "unset"},
    {"a column inserted before the block: block and keys move right",
     [](ProgramState& s) { s.structure.InsertColumns(0, 1); }, "B2..D6", "C2", "D2..D6", "B1..D6"},
    {"the first key's column deleted: the key is gone, the block narrower",
     [](ProgramState& s) { s.structure.DeleteColumns(1, 1); }, "A2..B6", "unset", "B2..B6", "A1..B6"},
    {"a page inserted before: everything moves to page 2",
     [](ProgramState& s) { s.structure.InsertPages(0, 1); }, "A2;2..C6;2", "B2;2", "C2;2..C6;2", "A1;2..C6;2"},
    {"the block's only page deleted",
     [](ProgramState& s) { s.structure.DeletePages(0, 1); }, "unset", "B2", "unset", "unset"},
    {"the whole table moved as a block",
     [](ProgramState& s) { s.structure.Move(Range("A1", "C6"), At("J11")); }, "J12..L16", "K12", "L12..L16",
     "J11..L16"},
    {"only the first record's corner moved away: the corners are ordered again",
     [](ProgramState& s) { s.structure.Move(Range("A2", "A2"), At("A9")); }, "A6..C9", "B2", "C2..C6", "A1..C6"},
    {"rows moved below the table",
     [](ProgramState& s) {
       s.structure.MoveRows(Range("A1", "A6"), Range("A21", "A21"));
     },
     "A22..C26", "B22", "C22..C26", "A21..C26"},
};

TEST_F(ModuleBlocks, FollowEveryStructuralOperation) {
  const data::DataSettings data_before = Data();
  const std::vector<std::uint8_t> graphs_before = state.module_data.at(ModuleDataId::kGraphs);
  const PrintSettings print_before = state.print;
  for (const StructureCase& c : kStructureCases) {
    state.module_data[ModuleDataId::kGraphs] = graphs_before;
    StoreData(data_before);
    state.print = print_before;
    c.op(state);
    const data::DataSettings d = Data();
    EXPECT_EQ(Show(d.sort_block_set, d.sort_block), c.sort_block) << c.what;
    EXPECT_EQ(Show(d.keys[0]), c.first_key) << c.what;
    const GraphBook book = Graphs();
    ASSERT_EQ(book.named.size(), 1u) << c.what;
    EXPECT_EQ(Show(book.named[0].settings.defined[1], book.named[0].settings.ranges[1]), c.named_range) << c.what;
    EXPECT_EQ(Show(state.print.block_defined, state.print.block), c.print_block) << c.what;
  }
}

// The other kept blocks of the same setting follow by the same rule; the
// bytes stay ones the file check accepts.
TEST_F(ModuleBlocks, EveryKeptBlockFollowsAndTheBytesStayValid) {
  state.structure.InsertRows(0, 2);
  const data::DataSettings d = Data();
  EXPECT_EQ(Show(d.input_set, d.input), "A3..C8");
  EXPECT_EQ(Show(d.criteria_set, d.criteria), "E3..E4");
  EXPECT_EQ(Show(d.keys[1]), "C4");
  const GraphBook book = Graphs();
  EXPECT_EQ(Show(book.current.defined[kXRange], book.current.ranges[kXRange]), "A4..A8");
  EXPECT_EQ(Show(state.print.border_defined[1], state.print.borders[1]), "A3..C3");
  for (const auto& [id, bytes] : state.module_data)
    EXPECT_TRUE(CheckModuleData(static_cast<std::uint8_t>(id), bytes)) << static_cast<int>(id);
}

// A deletion on another page, or of rows only one page of a 3-D block
// holds, shrinks the block as it shrinks a range name.
TEST_F(ModuleBlocks, AThreeDimensionalBlockFollowsRowsOfItsFirstPage) {
  data::DataSettings d = Data();
  d.sort_block = Range("A2", "C6;3");
  StoreData(d);
  state.structure.InsertRows(0, 1);  // rows of page 1 only
  d = Data();
  EXPECT_EQ(Show(d.sort_block_set, d.sort_block), "A3..C6;3");
}

}  // namespace
}  // namespace modules
