// Row, column and page commands, moves and copies of whole slabs on a small
// worksheet, then a save and reload: the reloaded worksheet has the same
// cells and settings. The input: an option byte (separators, view), a cell
// count and per cell its column, row, page and entry, then the operations,
// each a code byte and its parameter bytes.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "formula/block_ops.h"
#include "formula/structure_ops.h"
#include "frame/modules/worksheet_file.h"
#include "fuzz/fuzz_sheet.h"
#include "fuzz/worksheet_compare.h"

namespace fuzz {
namespace {

constexpr std::array<std::string_view, 20> kEntries = {
    "1",         "'label",        "=A1+B2",         "=$A$1*2",        "=A$1&\"x\"",     "=@SUM(A1..B3)",
    "=@SUM(TOT)", "=ONE+1",       "=C3;2-A1;1",     "=@SUM(A1;1..C3;3)", "=$B1..B$4",   "=@COUNT(PAGES)",
    "=E5",       "=@IF(A2,B2,C2)", "=D4..A1",       "=@ROWS(A1..D4)", "=$A$1..$C$3",    "2.5",
    "=F6;3",     "=@CHOOSE(1,A1,B1)"};

// A position along one axis: mostly near the filled cells, sometimes at
// the far end of the axis.
int Position(InputReader& in) {
  const int b = in.Byte();
  return b >= 250 ? model::kMaxCoordinate - (b - 250) : b % 10;
}
// A count of columns, rows or pages.
int Count(InputReader& in) {
  const int b = in.Byte();
  return b >= 250 ? model::kAxisSize - (b - 250) : 1 + b % 4;
}
model::CellAddress Address(InputReader& in) {
  const int column = Position(in);
  const int row = Position(in);
  return formula::MakeAddress(column, row, Position(in) % 4);
}
model::Block BlockOf(InputReader& in) {
  const model::CellAddress first = Address(in);
  model::Block block{first, Address(in)};
  model::Normalise(block);  // as the block prompts give them
  return block;
}

// A copy target of at most four columns, rows or pages: each target
// position takes a walk over the whole widened source, so a wide target
// makes a long command, not a different one.
model::Block CopyTarget(InputReader& in) {
  model::Block block = BlockOf(in);
  for (int axis = 0; axis < model::kAxisCount; ++axis) {
    block.last.Set(axis, std::min<int>(block.last.Get(axis), block.first.Get(axis) + 3));
  }
  return block;
}

void Run(InputReader& in, formula::StructureOperations& structure, model::Worksheet& book) {
  switch (in.Below(16)) {
    case 0: structure.InsertColumns(Position(in), Count(in)); break;
    case 1: structure.DeleteColumns(Position(in), Count(in)); break;
    case 2: structure.InsertRows(Position(in), Count(in)); break;
    case 3: structure.DeleteRows(Position(in), Count(in)); break;
    case 4: structure.InsertPages(Position(in) % 4, Count(in)); break;
    case 5: structure.DeletePages(Position(in) % 4, Count(in)); break;
    case 6: structure.Move(BlockOf(in), Address(in)); break;
    case 7: { const model::Block source = BlockOf(in); structure.CopyColumns(source, CopyTarget(in)); break; }
    case 8: { const model::Block source = BlockOf(in); structure.CopyRows(source, CopyTarget(in)); break; }
    case 9: { const model::Block source = BlockOf(in); structure.CopyPages(source, CopyTarget(in)); break; }
    case 10: { const model::Block source = BlockOf(in); structure.MoveColumns(source, BlockOf(in)); break; }
    case 11: { const model::Block source = BlockOf(in); structure.MoveRows(source, BlockOf(in)); break; }
    case 12: { const model::Block source = BlockOf(in); structure.MovePages(source, BlockOf(in)); break; }
    case 13: structure.EraseColumn(); break;
    case 14: structure.EraseRow(); break;
    default: book.settings.currentCell = Address(in); break;
  }
}

}  // namespace

void StructureOps(Input input) {
  InputReader in(input);
  FuzzSheet fixture(in.Byte());
  for (int n = in.Below(24); n > 0; --n) {
    const model::CellAddress at = formula::MakeAddress(in.Below(8), in.Below(8), in.Below(3));
    fixture.Enter(at, kEntries[static_cast<std::size_t>(in.Below(static_cast<int>(kEntries.size())))]);
  }
  formula::BlockOperations operations(fixture.book);
  formula::StructureOperations structure(fixture.book, operations);
  structure.SetErrorReport([](int) {});
  for (int steps = 0; steps < 12 && !in.Empty(); ++steps) Run(in, structure, fixture.book);

  const CellBytes before = CellsOf(fixture.book);
  std::vector<std::uint8_t> saved;
  modules::WorksheetFileContents contents;
  SaveAndDecode(fixture.book, {}, saved, contents);
  model::Worksheet reloaded;
  reloaded.cells.SetErrorReport([](int) {});
  modules::WorksheetExtras extras;
  Require(modules::ApplyWorksheetFile(contents, reloaded, extras), "a saved file does not apply");
  Require(CellsOf(reloaded) == before, "save and reload change the cells");
  Require(reloaded.settings == fixture.book.settings, "save and reload change the settings");
}

}  // namespace fuzz
