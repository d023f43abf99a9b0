// The query: criteria of every kind against a small table of records, and
// Extract, Unique and Delete with the blocks they write.
#include <gtest/gtest.h>

#include "frame/modules/data/criteria.h"
#include "frame/modules/data/query.h"
#include "frame/modules/data/sort_order.h"
#include "data_fixture.h"

namespace data::testing {
namespace {

using blocks::testing::At;
using blocks::testing::Range;

// Typed at A1, the names take row 1 and the records rows 2 to 6. Smith, smithers and Smyth differ
// just enough to tell exact, `*` and `?` matches apart, and two records share the pay of 100.
const Rows kTable = {
    {"Name", "Dept", "Pay"},  {"Smith", "Sales", "100"}, {"Jones", "Parts", "250"},
    {"smithers", "Sales", "80"}, {"Brown", "Admin", "120"}, {"Smyth", "Parts", "100"},
};

// Puts the table in A1..C6 as the input block and keeps the settings that a test changes before it
// calls Run. Criteria go to E1 and, in most tests here, the output to G1, clear of the table.
class QueryTest : public DataSheetTest {
 protected:
  void SetUp() override {
    DataSheetTest::SetUp();
    Type("A1", kTable);
    settings.input_set = true;
    settings.input = Range("A1", "C6");
  }
  // Types the criteria block from E1 and sets it.
  void Criteria(const Rows& rows) {
    Type("E1", rows);
    // The widest row sets the block's width, at least one column. Columns and rows count from 0
    // and E is 4, so two rows of two texts give last column 4 + 2 - 1 = 5 and last row 1: E1..F2.
    std::size_t width = 1;
    for (const auto& row : rows) width = std::max(width, row.size());
    settings.criteria_set = true;
    settings.criteria = {At("E1"), model::CellAddress{static_cast<std::int16_t>(4 + width - 1),
                                                      static_cast<std::int16_t>(rows.size() - 1), 0}};
  }
  // The names of the matching records.
  std::vector<std::string> Matching(Query& query) {
    // A match is a line number among the records Run has read, so Run must come first. Column 0 is
    // the first column of the input block, which holds the names.
    std::vector<std::string> names;
    for (const int line : query.Matches()) names.push_back(std::string(ValueOf(query.Records().Cell(line, 0)).text));
    return names;
  }
  DataSettings settings;
  formula::Evaluator evaluator{formulas};
};

struct CriteriaCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  Rows criteria;
  // In the order of the table, since the comparison is of whole lists.
  std::vector<std::string> matches;
};

// With H1 at 120, the absolute reference case keeps Jones (250) and Brown (120, equal counts),
// while C2 follows each record down.
const CriteriaCase kCriteriaCases[] = {
    {"label_exact_without_regard_to_case", {{"Name"}, {"smith"}}, {"Smith"}},
    {"star", {{"Name"}, {"Sm*"}}, {"Smith", "smithers", "Smyth"}},
    {"question_mark", {{"Name"}, {"Sm?th"}}, {"Smith", "Smyth"}},
    {"stars_on_both_sides", {{"Name"}, {"*th*"}}, {"Smith", "smithers", "Smyth"}},
    {"not", {{"Dept"}, {"~Sales"}}, {"Jones", "Brown", "Smyth"}},
    {"not_with_wildcard", {{"Name"}, {"~S*"}}, {"Jones", "Brown"}},
    {"number_exact", {{"Pay"}, {"100"}}, {"Smith", "Smyth"}},
    // A label criterion never matches a number, nor a number a label.
    {"label_against_numbers", {{"Pay"}, {"1*"}}, {}},
    {"number_against_labels", {{"Name"}, {"100"}}, {}},
    // Written for the first record (row 2) and moved down with each.
    {"formula", {{"Pay"}, {"=+C2>100"}}, {"Jones", "Brown"}},
    {"formula_with_absolute_reference", {{"Pay"}, {"=+C2>=$H$1"}}, {"Jones", "Brown"}},
    {"formula_under_any_name", {{"Name"}, {"=+C2<100"}}, {"smithers"}},
    {"row_is_and", {{"Dept", "Pay"}, {"Sales", "100"}}, {"Smith"}},
    {"rows_are_or", {{"Dept"}, {"Admin"}, {"Parts"}}, {"Jones", "Brown", "Smyth"}},
    {"blank_row_matches_every_record", {{"Dept"}, {""}}, {"Smith", "Jones", "smithers", "Brown", "Smyth"}},
    {"field_names_without_regard_to_case", {{"DEPT"}, {"admin"}}, {"Brown"}},
};

class CriteriaTable : public QueryTest, public ::testing::WithParamInterface<CriteriaCase> {};

TEST_P(CriteriaTable, MatchesTheExpectedRecords) {
  // H1 is filled for each case, though just the absolute reference case reads it; it has to stand
  // before Run evaluates the formulas.
  Enter("H1", "120");
  Criteria(GetParam().criteria);
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  EXPECT_EQ(Matching(query), GetParam().matches);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Query, CriteriaTable, ::testing::ValuesIn(kCriteriaCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A star takes any run of characters, even none, and a question mark exactly one. In `a*c*e`
// against abXcYe the stars take bX and Y; without the final e nothing is left to match the last
// letter, and the whole text fails.
TEST(Wildcards, MatchWholeTextsWithoutRegardToCase) {
  const struct {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"abc", "ABC", true}, {"abc", "abcd", false}, {"a*", "a", true},     {"*", "", true},
      {"?", "", false},     {"a?c", "abc", true},   {"a*c*e", "abXcYe", true}, {"a*c*e", "abXcY", false},
      {"**b", "aab", true}, {"*ab", "aab", true},   {"a*b", "ab", true},   {"a?", "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST_F(QueryTest, BlocksThatCannotBeQueriedSayWhy) {
  Query query(sheet, evaluator, model::View::Front);
  settings.criteria_set = true;
  // One row holds the field names and leaves no row of criteria, which is reported as no criteria
  // block.
  settings.criteria = Range("E1", "E1");  // names only
  EXPECT_EQ(query.Run(settings, Hooks()), DataResult::kRefused);
  Criteria({{"Salary"}, {"5"}});
  EXPECT_EQ(query.Run(settings, Hooks()), DataResult::kRefused);
  // The criteria still name the unknown field Salary, so the error expected here also shows that a
  // missing input block is reported ahead of it.
  settings.input_set = false;
  EXPECT_EQ(query.Run(settings, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, (std::vector<int>{kErrorNoCriteriaBlock, kErrorUnknownField, kErrorNoInputBlock}));
}

TEST_F(QueryTest, ExtractCopiesTheNamedFieldsInTheirOrderAndClearsTheRest) {
  // These are the pay cells of the two Sales records, Smith in row 2 and smithers in row 4: one
  // formula with a value of 100 and one that gives an error.
  Enter("C2", "=50*2");
  Enter("C4", "=1/0");
  Criteria({{"Dept"}, {"Sales"}});
  // The output names are in the reverse order of the table, and there are three rows below them
  // for two records, so the last old row has to be emptied.
  Type("G1", {{"Pay", "Name"}, {"old", "old"}, {"old", "old"}, {"old", "old"}});
  settings.output_set = true;
  settings.output = Range("G1", "H4");
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  // The second argument asks for unique records; false copies each match, repeats included.
  ASSERT_EQ(query.Extract(settings, false, Hooks()), DataResult::kDone);
  // A value that is an error stays one.
  EXPECT_EQ(Read("G1", 4, 2), (Rows{{"'Pay", "'Name"}, {"100", "'Smith"}, {"=@ERROR", "'smithers"}, {"", ""}}));
  // Keeping the formulas copies the formula as a copy would.
  settings.extract_formulas = true;
  // Works from the matches of the earlier Run; a change of `extract_formulas` needs no new one.
  ASSERT_EQ(query.Extract(settings, false, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("G2", 2, 1), (Rows{{"=50*2"}, {"=1/0"}}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(QueryTest, AnOutputBlockTooSmallIsRefusedWithNothingWritten) {
  Criteria({{"Dept"}, {"Sales"}});
  Type("G1", {{"Name"}, {"old"}, {"keep"}});
  settings.output_set = true;
  settings.output = Range("G1", "G2");  // room for one record, two match
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  EXPECT_EQ(query.Extract(settings, false, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, std::vector<int>{kErrorOutputTooSmall});
  // The row that would have fitted still says old, so the size is checked before the first record
  // is written.
  EXPECT_EQ(Read("G1", 3, 1), (Rows{{"'Name"}, {"'old"}, {"'keep"}}));
}

TEST_F(QueryTest, AnOutputBlockOfItsNamesRowReachesTheEndOfThePage) {
  Criteria({{"Dept"}, {"Parts"}});
  Type("G1", {{"Name"}});
  // Row 512 is the last of the page. Its old text must go, as the clearing runs to the end of the
  // page and not just past the last record.
  Enter("G512", "old");
  settings.output_set = true;
  settings.output = Range("G1", "G1");
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  ASSERT_EQ(query.Extract(settings, false, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("G1", 4, 1), (Rows{{"'Name"}, {"'Jones"}, {"'Smyth"}, {""}}));
  EXPECT_EQ(Kind("G512"), model::CellKind::Blank);
}

TEST_F(QueryTest, UniqueCopiesEachOutputOnce) {
  // With smithers now under SALES and a blank criterion that takes all five records, the
  // departments are Sales, Parts, SALES, Admin, Parts. Repeats are found without regard to case
  // and the first spelling stays, which leaves three.
  Enter("B4", "SALES");
  Criteria({{"Dept"}, {""}});
  Type("G1", {{"Dept"}});
  settings.output_set = true;
  settings.output = Range("G1", "G6");
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  ASSERT_EQ(query.Extract(settings, true, Hooks()), DataResult::kDone);
  EXPECT_EQ(Read("G1", 5, 1), (Rows{{"'Dept"}, {"'Sales"}, {"'Parts"}, {"'Admin"}, {""}}));
}

TEST_F(QueryTest, OutputBlocksThatCannotTakeTheRecordsSayWhy) {
  Criteria({{"Dept"}, {"Sales"}});
  Query query(sheet, evaluator, model::View::Front);
  // One Run serves the three Extract calls below, as a refused Extract leaves the matches in
  // place.
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  EXPECT_EQ(query.Extract(settings, false, Hooks()), DataResult::kRefused);  // no output block
  settings.output_set = true;
  // A block of one row reaches down the page, so it would cover the table.
  settings.output = Range("A1", "C1");  // its rows are the input's records
  EXPECT_EQ(query.Extract(settings, false, Hooks()), DataResult::kRefused);
  Type("G1", {{"Salary"}});
  settings.output = Range("G1", "G5");
  EXPECT_EQ(query.Extract(settings, false, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, (std::vector<int>{kErrorNoOutputBlock, kErrorOutputOverlaps, kErrorUnknownField}));
  // The unknown name is found before anything is written under it.
  EXPECT_EQ(Kind("G2"), model::CellKind::Blank);
}

TEST_F(QueryTest, DeleteTakesOutTheMatchingRecordsAndClosesTheGaps) {
  // D holds a formula of its own row.
  for (int row = 2; row <= 6; ++row) Enter("D" + std::to_string(row), "=C" + std::to_string(row) + "*2");
  // The block is widened to D so that the formulas move with their records.
  settings.input = Range("A1", "D6");
  Criteria({{"Dept"}, {"Sales"}});
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  // Delete takes no settings; it works on the records and matches that Run left in the query.
  ASSERT_EQ(query.Delete(Hooks()), DataResult::kDone);
  // Rows 2 and 4 go. Jones moves from row 3 to 2, Brown from 5 to 3 and Smyth from 6 to 4, and
  // each formula's reference moves along to its own new row. The two rows freed at the bottom are
  // emptied.
  EXPECT_EQ(Read("A1", 6, 4), (Rows{{"'Name", "'Dept", "'Pay", ""},
                                    {"'Jones", "'Parts", "250", "=C2;1*2"},
                                    {"'Brown", "'Admin", "120", "=C3;1*2"},
                                    {"'Smyth", "'Parts", "100", "=C4;1*2"},
                                    {"", "", "", ""},
                                    {"", "", "", ""}}));
}

TEST_F(QueryTest, EachPageOfTheInputIsATableWithItsOwnNamesRow) {
  Type("A1;2", kTable);
  settings.input = Range("A1", "C6;2");
  // Written for row 2 of page 1, the reference follows the record in both row and page. Jones with
  // 250 is the one match on each page.
  Criteria({{"Pay"}, {"=+C2>200"}});
  Query query(sheet, evaluator, model::View::Front);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  ASSERT_EQ(query.Matches().size(), 2u);
  // RecordCell gives the first cell of a record on the sheet, and the matches come page by page.
  EXPECT_EQ(query.RecordCell(query.Matches()[0]), At("A3"));
  EXPECT_EQ(query.RecordCell(query.Matches()[1]), At("A3;2"));
}

TEST_F(QueryTest, EscWhileTheRecordsAreReadFindsNothing) {
  Criteria({{"Dept"}, {"Sales"}});
  Query query(sheet, evaluator, model::View::Front);
  RunHooks hooks = Hooks();
  // Asks to stop at the first check. The result is kStopped and not a refusal, and no partial list
  // of matches is left.
  hooks.stop = [] { return true; };
  EXPECT_EQ(query.Run(settings, hooks), DataResult::kStopped);
  EXPECT_TRUE(query.Matches().empty());
}

TEST_F(QueryTest, TheRowsAndColumnsAreThoseOfTheView) {
  // In the right side view the front view's pages are the columns: the
  // names Name and Pay stand in A1 of pages 1 and 2, the records below.
  Type("K1", {{"Name"}, {"x"}, {"y"}});
  Type("K1;2", {{"Pay"}, {"100"}, {"300"}});
  Type("M1", {{"Pay"}, {"300"}});
  // One column over two pages reads here as two columns of three rows: Name and Pay, x and 100, y
  // and 300. The criterion in M1..M2 asks for a pay of 300, so y is the match.
  settings.input = Range("K1", "K3;2");
  settings.criteria_set = true;
  settings.criteria = Range("M1", "M2");
  Query query(sheet, evaluator, model::View::Right);
  ASSERT_EQ(query.Run(settings, Hooks()), DataResult::kDone);
  EXPECT_EQ(Matching(query), std::vector<std::string>{"y"});
}

}  // namespace
}  // namespace data::testing
