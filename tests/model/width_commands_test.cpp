/*
 * Applies width commands to lists of column width entries and checks both the resulting list and
 * the returned flag that says whether anything was written. A table of worked cases goes through
 * ApplyWidthChange first. A random test then holds the same call against a loop of SetWidthEntry,
 * which serves as the reference. A last test fills and clears a block of 512 pages by 512 columns.
 */
#include "model/width_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "model/column_widths.h"

namespace {

using model::ColumnWidthEntry;
using model::WidthChange;
using model::WidthSpan;
using List = std::vector<ColumnWidthEntry>;

// Page and column are signed so that -1, the every-page entry, fits. The casts are needed because
// braces refuse to narrow an int.
constexpr ColumnWidthEntry E(int page, int column, int width) {
  return ColumnWidthEntry{static_cast<std::int16_t>(page), static_cast<std::int16_t>(column),
                          static_cast<std::uint8_t>(width)};
}

struct ChangeCase {
  const char* name;
  List before;
  WidthChange change;
  // First page, last page, first column, last column, both ends included: {2, 2, 1, 1} is the
  // single position page 2, column 1.
  WidthSpan span;
  // The removing rows pass 0 here, but for a setting command 0 is a real width and gets stored.
  int width;
  // Compared in exact order. Entries are sorted by page only, not by column within a page.
  List after;
  bool written;
};

// In the block over pages 1 to 3 and columns 0 to 1, the entry (2,1) is rewritten where it stands
// and the new (2,0) goes in behind it, so page 2 reads column 1, then column 0.
const ChangeCase kCases[] = {
    {"this_page_adds_one_entry", {}, WidthChange::SetThisPage, {2, 2, 1, 1}, 12, {E(2, 1, 12)}, true},
    {"this_page_changes_in_place", {E(-1, 1, 4), E(2, 0, 5), E(2, 1, 6), E(3, 1, 7)}, WidthChange::SetThisPage,
     {2, 2, 1, 1}, 20, {E(-1, 1, 4), E(2, 0, 5), E(2, 1, 20), E(3, 1, 7)}, true},
    {"every_page_goes_first", {E(0, 1, 5)}, WidthChange::SetEveryPage, {0, 0, 1, 1}, 3, {E(-1, 1, 3), E(0, 1, 5)},
     true},
    {"remove_this_page_keeps_every_page", {E(-1, 1, 4), E(2, 1, 6)}, WidthChange::RemoveThisPage, {2, 2, 1, 1}, 0,
     {E(-1, 1, 4)}, true},
    {"remove_every_page_keeps_pages", {E(-1, 1, 4), E(2, 1, 6)}, WidthChange::RemoveEveryPage, {2, 2, 1, 1}, 0,
     {E(2, 1, 6)}, true},
    {"removing_a_missing_entry_writes_nothing", {E(2, 1, 6)}, WidthChange::RemoveThisPage, {3, 3, 1, 1}, 0,
     {E(2, 1, 6)}, false},
    {"zero_width_hides", {}, WidthChange::SetThisPage, {0, 0, 5, 5}, 0, {E(0, 5, 0)}, true},
    // A block over pages 1 to 3: page entries on each page, every-page
    // entries once per column.
    {"block_this_page_sets_every_page_of_the_block", {E(2, 1, 9)}, WidthChange::SetThisPage, {1, 3, 0, 1}, 4,
     {E(1, 0, 4), E(1, 1, 4), E(2, 1, 4), E(2, 0, 4), E(3, 0, 4), E(3, 1, 4)}, true},
    {"block_every_page_sets_each_column_once", {E(2, 1, 9)}, WidthChange::SetEveryPage, {1, 3, 0, 1}, 4,
     {E(-1, 0, 4), E(-1, 1, 4), E(2, 1, 9)}, true},
    {"block_remove_every_page", {E(-1, 0, 4), E(-1, 1, 4), E(-1, 2, 4), E(1, 0, 7)}, WidthChange::RemoveEveryPage,
     {0, 5, 0, 1}, 0, {E(-1, 2, 4), E(1, 0, 7)}, true},
};

class WidthChangeCases : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WidthChangeCases, GiveTheListInPageOrder) {
  const ChangeCase& c = GetParam();
  // The change edits the list in place, so it works on a copy of the shared case.
  List list = c.before;
  EXPECT_EQ(model::ApplyWidthChange(list, c.change, c.span, c.width), c.written);
  EXPECT_EQ(list, c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, WidthChangeCases, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(WidthChange, ItemsOfTheCommands) {
  WidthChange change{};
  // The command codes have a gap: 3 is refused although 4 is accepted.
  for (int n : {0, 1, 2, 4}) {
    const auto item = static_cast<std::uint8_t>(n);
    ASSERT_TRUE(model::ReadWidthChange(item, change)) << int{item};
    EXPECT_EQ(static_cast<std::uint8_t>(change), item);
  }
  for (int n : {3, 5, 255}) EXPECT_FALSE(model::ReadWidthChange(static_cast<std::uint8_t>(n), change)) << n;
  EXPECT_TRUE(model::AsksForWidth(WidthChange::SetThisPage));
  EXPECT_FALSE(model::AsksForWidth(WidthChange::RemoveEveryPage));
}

// The one-pass change must give what setting each position in turn gives.
TEST(WidthChange, AgreesWithSettingEachPositionInTurn) {
  // The fixed seed repeats the same rounds on each run with the same standard library, so a
  // failing round number can be replayed.
  std::mt19937 random(7);
  auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 300; ++round) {
    List list;
    for (int n = pick(0, 30); n > 0; --n) {
      model::SetWidthEntry(list, pick(-1, 6), pick(0, 8), pick(0, 70), true);
    }
    WidthChange change{};
    ASSERT_TRUE(model::ReadWidthChange(static_cast<std::uint8_t>(std::array{0, 1, 2, 4}[pick(0, 3)]), change));
    const int first_page = pick(0, 6);
    const int first_column = pick(0, 8);
    // Drawing each last value from its first upwards keeps the span from running backwards. Braces
    // evaluate left to right, which fixes the order of the draws.
    const WidthSpan span{first_page, pick(first_page, 6), first_column, pick(first_column, 8)};
    const int width = pick(0, 70);

    List expected = list;
    bool expected_written = false;
    // An every-page command ignores the span's pages: for pages 1 to 3 and columns 0 to 1 the loop
    // makes two calls, not six.
    const int low = model::ChangesEveryPage(change) ? model::kEveryPage : span.first_page;
    const int high = model::ChangesEveryPage(change) ? model::kEveryPage : span.last_page;
    // Pages outside, columns inside: new entries on one page keep the order they were added in, so
    // another nesting could fail the exact comparison.
    for (int page = low; page <= high; ++page) {
      for (int column = span.first_column; column <= span.last_column; ++column) {
        if (model::SetWidthEntry(expected, page, column, width, model::AsksForWidth(change))) expected_written = true;
      }
    }
    EXPECT_EQ(model::ApplyWidthChange(list, change, span, width), expected_written) << round;
    ASSERT_EQ(list, expected) << round;
    // Equal neighbours are allowed because one page may hold several columns. Starting at 1 also
    // skips empty and one-entry lists.
    for (std::size_t i = 1; i < list.size(); ++i) ASSERT_LE(list[i - 1].page, list[i].page) << round;
  }
}

TEST(WidthChange, AWholeWorksheetBlockIsOneEntryPerPosition) {
  List list;
  EXPECT_TRUE(model::ApplyWidthChange(list, WidthChange::SetThisPage, {0, 511, 0, 511}, 3));
  EXPECT_EQ(list.size(), 512u * 512u);
  // The last argument differs from the stored 3, so the answer has to come from the entry.
  EXPECT_EQ(model::ColumnWidthOn(list, 511, 511, 9), 3);
  EXPECT_TRUE(model::ApplyWidthChange(list, WidthChange::RemoveThisPage, {0, 511, 0, 511}, 0));
  EXPECT_TRUE(list.empty());
}

}  // namespace
