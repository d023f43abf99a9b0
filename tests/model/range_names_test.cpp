#include "model/range_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace model {
namespace {

constexpr CellAddress kA{1, 2, 3};
constexpr CellAddress kB{4, 5, 6};

std::vector<std::string> Names(const RangeNames& names) {
  std::vector<std::string> list;
  for (const RangeName* r = names.First(); r != nullptr; r = r->next.get()) list.push_back(r->name);
  return list;
}

TEST(RangeNames, InsertedInOrder) {
  RangeNames names;
  for (const char* n : {"B", "A", "AB", "ZZ", "A1"}) ASSERT_NE(names.DefineRangeName(n, true, kA, kB), nullptr);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"A", "A1", "AB", "B", "ZZ"}));
}

TEST(RangeNames, StoredUpperCaseAndCutToTenCharacters) {
  RangeNames names;
  const RangeName* r = names.DefineRangeName("totalsales2024", true, kA, kB);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, "TOTALSALES");
  EXPECT_EQ(r->first, kA);
  EXPECT_EQ(r->last, kB);
  EXPECT_EQ(names.Find("TotalSales"), r);
}

TEST(RangeNames, RedefiningWithoutAPromptChangesNothing) {
  RangeNames names;
  names.DefineRangeName("X", true, kA, kA);
  EXPECT_EQ(names.DefineRangeName("x", true, kB, kB), nullptr);
  EXPECT_EQ(names.Count(), 1u);
  EXPECT_EQ(names.Find("X")->first, kA);
}

TEST(RangeNames, InteractiveEditStartsFromTheRecordsCorners) {
  RangeNames names;
  names.DefineRangeName("X", true, kA, kB);
  std::vector<std::string> prompts;
  BlockPrompt prompt = [&](std::string_view text, Block& block, bool existing) {
    prompts.emplace_back(text);
    EXPECT_TRUE(existing);
    EXPECT_EQ(block.first, kA);
    EXPECT_EQ(block.last, kB);
    block = {kB, kB};
    return true;
  };
  const RangeName* r = names.DefineRangeName("x", true, {}, {}, &prompt);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(prompts, std::vector<std::string>{"Edit X: "});
  EXPECT_EQ(r->first, kB);
  EXPECT_EQ(names.Count(), 1u) << "no second record";
}

TEST(RangeNames, InteractiveDefineAndCancel) {
  RangeNames names;
  std::string shown;
  BlockPrompt cancel = [&](std::string_view text, Block&, bool existing) {
    shown = text;
    EXPECT_FALSE(existing);
    return false;
  };
  EXPECT_EQ(names.DefineRangeName("new", true, kA, kA, &cancel), nullptr);
  EXPECT_EQ(shown, "Define NEW: ");
  EXPECT_EQ(names.Count(), 0u);
  BlockPrompt choose = [](std::string_view, Block& block, bool) {
    block.last = kB;
    return true;
  };
  const RangeName* r = names.DefineRangeName("new", true, kA, kA, &choose);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->first, kA);
  EXPECT_EQ(r->last, kB);
}

TEST(RangeNames, Delete) {
  RangeNames names;
  for (const char* n : {"A", "B", "C"}) names.DefineRangeName(n, true, kA, kB);
  EXPECT_EQ(names.DefineRangeName("b", false, {}, {}), nullptr);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"A", "C"}));
  names.DefineRangeName("NOPE", false, {}, {});  // not there: nothing happens
  names.DefineRangeName("A", false, {}, {});
  EXPECT_EQ(Names(names), std::vector<std::string>{"C"});
}

TEST(RangeNames, EmptyNameIsRefused) {
  RangeNames names;
  EXPECT_EQ(names.DefineRangeName("", true, kA, kB), nullptr);
  EXPECT_EQ(names.Count(), 0u);
}

TEST(RangeNames, NamesThatBeginWithAnAddress) {
  struct Case {
    const char* name;
    bool address;
  };
  const Case cases[] = {{"A1", true},     {"b3;2", true},  {"$A$1", true},  {"Q1X", true},  {"SR512", true},
                        {"A1;X", false},  {"SS1", false},  {"Q_1", false},  {"TOTAL", false}, {"A", false},
                        {"1A", false},    {"A!", false}};
  for (const Case& c : cases) EXPECT_EQ(BeginsWithAddress(c.name), c.address) << c.name;
}

TEST(RangeNames, TwoListsAndTheSelector) {
  RangeNames names;
  names.DefineRangeName("FIRST", true, kA, kB);
  names.SelectList(1);
  EXPECT_EQ(names.Count(), 0u);
  names.DefineRangeName("SECOND", true, kA, kB);
  names.DefineRangeName("THIRD", true, kA, kB);
  names.DeleteAllRangeNames();
  EXPECT_EQ(names.Count(), 0u);
  names.SelectList(0);
  EXPECT_EQ(Names(names), std::vector<std::string>{"FIRST"});
}

TEST(RangeNames, ParserMatchTakesTheLongestName) {
  RangeNames names;
  for (const char* n : {"AB", "A", "ABC", "ABD", "B"}) names.DefineRangeName(n, true, kA, kB);
  struct Case {
    const char* text;
    const char* name;  // nullptr: no match
  };
  for (Case c : {Case{"abcd+1", "ABC"}, Case{"ab+1", "AB"}, Case{"a", "A"}, Case{"ABD", "ABD"}, Case{"C1", nullptr},
                 Case{"", nullptr}}) {
    const RangeName* r = names.MatchAtStart(c.text);
    if (c.name == nullptr) {
      EXPECT_EQ(r, nullptr) << c.text;
    } else {
      ASSERT_NE(r, nullptr) << c.text;
      EXPECT_EQ(r->name, c.name) << c.text;
    }
  }
}

TEST(RangeNames, NameForABlockIsTheFirstInListOrder) {
  RangeNames names;
  names.DefineRangeName("ZED", true, kA, kB);
  names.DefineRangeName("ALPHA", true, kA, kB);
  names.DefineRangeName("CELL", true, kA, kA);
  EXPECT_EQ(names.NameForBlock(kA, kB)->name, "ALPHA");
  EXPECT_EQ(names.NameForBlock(kA, kA)->name, "CELL");
  EXPECT_EQ(names.NameForBlock(kB, kA), nullptr);
}

TEST(RangeNames, LongListsAreFreedWithoutDeepRecursion) {
  RangeNames names;
  // Inserted in descending order, each at the head: quick to build.
  for (int i = 99999; i >= 0; --i) {
    std::string n = std::to_string(i);
    n.insert(0, 6 - n.size(), '0');
    names.DefineRangeName(n, true, kA, kB);
  }
  EXPECT_EQ(names.Count(), 100000u);
}

}  // namespace
}  // namespace model
