// The walks and moves with the records in the expanded-memory pool, where a
// record pointer stays valid only until the next page is mapped.
#include <gtest/gtest.h>

#include "formula/block_equations.h"
#include "formula/structure_ops.h"
#include "formula_fixture.h"
#include "platform/ems_driver.h"

namespace blocks::testing {
namespace {

using formula::BlockOperation;
using formula::Request;

class ExpandedMemoryTest : public FormulaSheetTest {
 protected:
  static constexpr int kPages = 8;  // few pages: records on many of them are mapped in turn

  void SetUp() override {
    ASSERT_TRUE(platform::InstallEmsDevice(kPages));
    ASSERT_TRUE(sheet.pool.Setup(kPages));
    FormulaSheetTest::SetUp();
  }
  void TearDown() override {
    sheet.cells.EraseAll();
    sheet.pool.Release();
    platform::RemoveEmsDevice();
  }

  formula::BlockOperations ops{sheet};
  formula::StructureOperations structure{sheet, ops};
};

TEST_F(ExpandedMemoryTest, StructuralCommandsAndFormulaOperations) {
  ASSERT_TRUE(sheet.cells.UsesPool());
  for (int row = 1; row <= 300; ++row) {
    const std::string r = std::to_string(row);
    PutLabel("A" + r, "'label number " + r + " with some length to fill pages");
    Enter("B" + r, "=A" + r + ";1+C" + r + ";1");
    PutNumber("C" + r, row);
  }
  structure.InsertColumns(1, 2);  // B and C move to D and E
  EXPECT_EQ(Contents("D7"), "=A7;1+E7;1");
  structure.DeleteRows(0, 5);
  EXPECT_EQ(Contents("D2"), "=A2;1+E2;1");
  EXPECT_EQ(Number("E2"), 7);
  EXPECT_EQ(Label("A295"), "'label number 300 with some length to fill pages");

  formula::BlockFormulas services{formulas};
  ops.formulas = &services;
  ops.SparseWalk(Range("D1", "D295"), Request(BlockOperation::Values));
  EXPECT_EQ(Kind("D1"), model::CellKind::Error);  // a label plus a number
  EXPECT_EQ(Contents("D1"), "=@ERROR");
  ops.targetOrigin = At("A1;2");
  ops.SparseWalk(Range("A1", "E295"), Request(BlockOperation::Copy));
  EXPECT_EQ(Label("A295;2"), Label("A295"));
  EXPECT_EQ(Number("E100;2"), 105);
}

}  // namespace
}  // namespace blocks::testing
