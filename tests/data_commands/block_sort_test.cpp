// The sort: tables of blocks before and after, by one and several keys,
// numbers and labels mixed, blanks and errors, formulas in the sorted rows,
// by columns and along another view; Esc before the write, protection and
// the settings that cannot sort.
#include <gtest/gtest.h>

#include "frame/modules/data/block_sort.h"
#include "data_fixture.h"

namespace data::testing {
namespace {

using blocks::testing::At;
using blocks::testing::Range;

struct KeySpec {
  const char* cell;
  bool descending = false;
  bool text_first = false;
};

struct SortCase {
  const char* name;
  Rows before;  // typed from A1
  const char* last;  // the sort block is A1..last
  std::vector<KeySpec> keys;
  Rows after;  // read from A1, as many rows and columns as `before`
  bool by_columns = false;
};

DataSettings SettingsOf(const char* last, const std::vector<KeySpec>& keys, bool by_columns) {
  DataSettings settings;
  settings.sort_block_set = true;
  settings.sort_block = Range("A1", last);
  settings.by_columns = by_columns;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    settings.keys[i] = SortKey{true, At(keys[i].cell), keys[i].descending, keys[i].text_first};
  }
  return settings;
}

const SortCase kSortCases[] = {
    {"one_key_ascending",
     {{"3", "c"}, {"1", "a"}, {"2", "b"}}, "B3", {{"A1"}},
     {{"1", "'a"}, {"2", "'b"}, {"3", "'c"}}},
    {"one_key_descending",
     {{"3", "c"}, {"1", "a"}, {"2", "b"}}, "B3", {{"A1", true}},
     {{"3", "'c"}, {"2", "'b"}, {"1", "'a"}}},
    // The second key orders what the first ties; what both tie keeps its
    // order (x before y).
    {"two_keys_and_stable",
     {{"b", "1", "x"}, {"a", "5", "p"}, {"b", "2", "q"}, {"a", "5", "r"}, {"b", "1", "y"}}, "C5",
     {{"A1"}, {"B1", true}},
     {{"'a", "5", "'p"}, {"'a", "5", "'r"}, {"'b", "2", "'q"}, {"'b", "1", "'x"}, {"'b", "1", "'y"}}},
    // Numbers before labels, then errors, blanks last; with "Text" first
    // the labels lead; descending leaves errors and blanks at the end.
    {"numbers_labels_errors_blanks",
     {{"pear", "1"}, {"", "2"}, {"=1/0", "3"}, {"10", "4"}, {"apple", "5"}, {"-2", "6"}}, "B6", {{"A1"}},
     {{"-2", "6"}, {"10", "4"}, {"'apple", "5"}, {"'pear", "1"}, {"=1/0", "3"}, {"", "2"}}},
    {"text_first",
     {{"pear", "1"}, {"", "2"}, {"10", "4"}, {"apple", "5"}}, "B4", {{"A1", false, true}},
     {{"'apple", "5"}, {"'pear", "1"}, {"10", "4"}, {"", "2"}}},
    {"descending_keeps_blanks_last",
     {{"", "1"}, {"b", "2"}, {"7", "3"}, {"a", "4"}}, "B4", {{"A1", true}},
     {{"7", "3"}, {"'b", "2"}, {"'a", "4"}, {"", "1"}}},
    // Without regard to case first, then capitals first.
    {"labels_ignore_case_then_capitals",
     {{"b"}, {"B"}, {"a"}, {"Ab"}, {"A"}, {"ab"}}, "A6", {{"A1"}},
     {{"'A"}, {"'a"}, {"'Ab"}, {"'ab"}, {"'B"}, {"'b"}}},
    // A formula moves with its row as a copy: =A1*10 in row 1 reads its own
    // row wherever the row goes.
    {"formula_follows_its_row",
     {{"3", "=A1*10"}, {"1", "=A2*10"}, {"2", "=A3*10"}}, "B3", {{"A1"}},
     {{"1", "=A1;1*10"}, {"2", "=A2;1*10"}, {"3", "=A3;1*10"}}},
    // By columns: the records are columns, the key a row.
    {"by_columns",
     {{"3", "1", "2"}, {"c", "a", "b"}}, "C2", {{"A1"}},
     {{"1", "2", "3"}, {"'a", "'b", "'c"}}, true},
};

class SortTable : public DataSheetTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortTable, GivesTheExpectedBlock) {
  const SortCase& c = GetParam();
  Type("A1", c.before);
  sheet.settings.currentCell = At("A1");
  const DataSettings settings = SettingsOf(c.last, c.keys, c.by_columns);
  ASSERT_EQ(SortBlock(sheet, settings, model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("A1", static_cast<int>(c.after.size()), static_cast<int>(c.after[0].size())), c.after);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Sort, SortTable, ::testing::ValuesIn(kSortCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class SortTest : public DataSheetTest {};

TEST_F(SortTest, FormulasKeepTheirOffsetsAndOutsideReferencesStay) {
  // B2 refers one row up (=A1); D1 outside the block refers to A1.
  Type("A1", {{"3", "", "", "=A1"}, {"1", "=A1"}, {"2"}});
  ASSERT_EQ(SortBlock(sheet, SettingsOf("B3", {{"A1"}}, false), model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("A1", 3, 4), (Rows{{"1", "=A512;1", "", "=A1;1"}, {"2", "", "", ""}, {"3", "", "", ""}}));
}

TEST_F(SortTest, FormatsMoveWithTheirRows) {
  Type("A1", {{"2"}, {"1"}});
  sheet.cells.SetCellFormat(At("B1"), sheet.cells.FindCell(At("B1")), 0x81, 2);  // a format alone
  ASSERT_EQ(SortBlock(sheet, SettingsOf("B2", {{"A1"}}, false), model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Kind("B1"), model::CellKind::Blank);
  EXPECT_EQ(Kind("B2"), model::CellKind::Format);
  EXPECT_EQ(Format("B2"), 0x81);
}

TEST_F(SortTest, EachPageSortsOnItsOwnAlongTheView) {
  // Front: column A of pages 1 and 2 holds 3 1 2 and x z y.
  Type("A1", {{"3"}, {"1"}, {"2"}});
  Type("A1;2", {{"x"}, {"z"}, {"y"}});
  const model::Block block = Range("A1", "A3;2");
  DataSettings settings;
  settings.sort_block_set = true;
  settings.sort_block = block;
  settings.keys[0] = SortKey{true, At("A1"), false, false};
  {
    // In the right side view the pages are the columns: each row (3, x)
    // is one record, ordered by its page-1 cell.
    ASSERT_EQ(SortBlock(sheet, settings, model::View::Right, Hooks()), DataResult::kDone);
    EXPECT_EQ(Read("A1", 3, 1), (Rows{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(Read("A1;2", 3, 1), (Rows{{"'z"}, {"'y"}, {"'x"}}));
  }
  // In the front view each page sorts by its own column A.
  settings.keys[0] = SortKey{true, At("A1"), false, false};
  ASSERT_EQ(SortBlock(sheet, settings, model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("A1", 3, 1), (Rows{{"1"}, {"2"}, {"3"}}));
  EXPECT_EQ(Read("A1;2", 3, 1), (Rows{{"'x"}, {"'y"}, {"'z"}}));
}

TEST_F(SortTest, EscBeforeTheWriteLeavesTheBlockAsItWas) {
  Type("A1", {{"3"}, {"1"}, {"2"}});
  Type("A1;2", {{"6"}, {"5"}, {"4"}});
  const Rows page1 = Read("A1", 3, 1);
  const Rows page2 = Read("A1;2", 3, 1);
  // Esc at each point the sort asks, from the first on.
  for (int asked_before_esc = 0; asked_before_esc < 5; ++asked_before_esc) {
    int asked = 0;
    RunHooks hooks = Hooks();
    hooks.stop = [&] { return asked++ >= asked_before_esc; };
    const DataResult result = SortBlock(sheet, SettingsOf("A3;2", {{"A1"}}, false), model::View::Front, hooks);
    if (result == DataResult::kDone) break;  // every question answered: it sorted
    EXPECT_EQ(result, DataResult::kStopped);
    EXPECT_EQ(Read("A1", 3, 1), page1) << asked_before_esc;
    EXPECT_EQ(Read("A1;2", 3, 1), page2) << asked_before_esc;
  }
}

TEST_F(SortTest, ProtectionRefusesABlockWithProtectedCellsAndAllowsUnprotectedOnes) {
  Type("A1", {{"3"}, {"1"}, {"2"}});
  sheet.settings.protection = true;
  EXPECT_EQ(SortBlock(sheet, SettingsOf("A3", {{"A1"}}, false), model::View::Front, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, std::vector<int>{model::kErrorProtected});
  EXPECT_EQ(Read("A1", 3, 1), (Rows{{"3"}, {"1"}, {"2"}}));
  errors.clear();
  for (const char* at : {"A1", "A2", "A3"}) {
    model::CellRecord record = model::CellRecord::Copy(Cell(at));
    model::SetRecordFormat(record.data(), model::kUnprotectedBit);
    sheet.cells.SetProtectionOverride(true);
    ASSERT_TRUE(sheet.cells.StoreCell(At(at), record.data()));
    sheet.cells.SetProtectionOverride(false);
  }
  EXPECT_EQ(SortBlock(sheet, SettingsOf("A3", {{"A1"}}, false), model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("A1", 3, 1), (Rows{{"1"}, {"2"}, {"3"}}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SortTest, SettingsThatCannotSortSayWhy) {
  Type("A1", {{"3", "x"}, {"1", "y"}});
  DataSettings no_block;
  no_block.keys[0] = SortKey{true, At("A1"), false, false};
  DataSettings no_key = SettingsOf("B2", {}, false);
  DataSettings key_outside = SettingsOf("B2", {{"C1"}}, false);
  // A key's row does not matter, only its column.
  DataSettings key_far_down = SettingsOf("B2", {{"A100"}}, false);
  EXPECT_EQ(SortBlock(sheet, no_block, model::View::Front, Hooks()), DataResult::kRefused);
  EXPECT_EQ(SortBlock(sheet, no_key, model::View::Front, Hooks()), DataResult::kRefused);
  EXPECT_EQ(SortBlock(sheet, key_outside, model::View::Front, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, (std::vector<int>{kErrorNoSortBlock, kErrorNoSortKey, kErrorKeyOutsideBlock}));
  EXPECT_EQ(Read("A1", 2, 2), (Rows{{"3", "'x"}, {"1", "'y"}}));
  EXPECT_EQ(SortBlock(sheet, key_far_down, model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("A1", 2, 2), (Rows{{"1", "'y"}, {"3", "'x"}}));
}

TEST_F(SortTest, AStoreThatFailsPutsTheBlockBack) {
  Type("A1", {{"3", "c"}, {"1", "a"}, {"2", "b"}});
  const Rows before = Read("A1", 3, 2);
  // Each allocation in turn fails, until the sort gets through.
  for (int n = 1;; ++n) {
    errors.clear();
    sheet.heap.SetFaultHook(model::ConventionalHeap::FailNthAllocation(n));
    const DataResult result = SortBlock(sheet, SettingsOf("B3", {{"A1"}}, false), model::View::Front, Hooks());
    sheet.heap.SetFaultHook(nullptr);
    if (result == DataResult::kDone) break;
    EXPECT_EQ(result, DataResult::kRefused);
    EXPECT_EQ(errors, std::vector<int>{model::kErrorMemory}) << n;
    EXPECT_EQ(Read("A1", 3, 2), before) << n;
  }
  EXPECT_EQ(Read("A1", 3, 2), (Rows{{"1", "'a"}, {"2", "'b"}, {"3", "'c"}}));
}

}  // namespace
}  // namespace data::testing
