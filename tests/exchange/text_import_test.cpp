// Delimited and fixed-width text read into the worksheet: each case is a
// file and the contents lines of the cells it leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/modules/exchange/delimited_reader.h"
#include "frame/modules/exchange/fixed_width_reader.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {
namespace {

enum class Reader { kComma, kTab, kFixed };

struct ImportCase {
  const char* name;
  Reader reader;
  std::string bytes;
  std::vector<std::pair<const char*, const char*>> cells;  // address, contents line
  std::size_t notes = 0;
};

class TextImport : public ExchangeTest, public testing::WithParamInterface<ImportCase> {
 protected:
  int Read(const ImportCase& c, TextEncoding encoding = TextEncoding::kDetect) {
    WorksheetSink sink(state, At("A1"), report, {});
    switch (c.reader) {
      case Reader::kComma: return ReadDelimitedText(c.bytes, ',', encoding, sink);
      case Reader::kTab: return ReadDelimitedText(c.bytes, '\t', encoding, sink);
      case Reader::kFixed: return ReadFixedWidthText(c.bytes, encoding, sink);
    }
    return -1;
  }
  ExchangeReport report;
};

TEST_P(TextImport, LeavesTheCellsAsEntryWould) {
  const ImportCase& c = GetParam();
  ASSERT_EQ(Read(c), 0);
  std::size_t stored = 0;
  state.worksheet.cells.ForEachCell([&](model::CellAddress, model::RecordHandle) { ++stored; });
  EXPECT_EQ(stored, c.cells.size());
  for (const auto& [address, contents] : c.cells) EXPECT_EQ(Contents(address), contents) << address;
  EXPECT_EQ(report.Notes(), c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextImport,
    testing::Values(
        ImportCase{"NumbersLabelsAndEmptyFields", Reader::kComma, "a,1,,-2.5E3\nb\n",
                   {{"A1", "'a"}, {"B1", "1"}, {"D1", "-2500"}, {"A2", "'b"}}},
        ImportCase{"QuotesHoldSeparatorsLineEndsAndQuotes", Reader::kComma,
                   "\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\nz\r\n",
                   {{"A1", "'x,y"}, {"B1", "'say \"hi\""}, {"C1", "'two\r\nlines"}, {"A2", "'z"}}},
        ImportCase{"ByteOrderMarkAndNoFinalLineEnd", Reader::kComma, "\xEF\xBB\xBF" "Caf\xC3\xA9,7",
                   {{"A1", "'Caf\x82"}, {"B1", "7"}}},
        ImportCase{"BytesThatAreNoUtf8AreCodePage437AndSaySo", Reader::kComma, "Caf\x82,\xE1",
                   {{"A1", "'Caf\x82"}, {"B1", "'\xE1"}}, 1},
        ImportCase{"CharactersCodePage437LacksAreNoted", Reader::kComma, "\xE2\x82\xAC" "5",
                   {{"A1", "'?5"}}, 1},
        ImportCase{"IsoDatesBecomeDates", Reader::kComma, "2024-01-15,2000/02/29,2023-02-29",
                   {{"A1", "45306"}, {"B1", "36585"}, {"C1", "'2023-02-29"}}},
        ImportCase{"FormulasAreTranslatedOrKeptAndNoted", Reader::kComma, "2,=A1*3,=INT(A1)",
                   {{"A1", "2"}, {"B1", "=A1;1*3"}, {"C1", "'=INT(A1)"}}, 1},
        ImportCase{"AFormFeedLineStartsTheNextPage", Reader::kComma, "1\n2\n\f\n3\n",
                   {{"A1;1", "1"}, {"A2;1", "2"}, {"A1;2", "3"}}},
        ImportCase{"AnUnclosedQuoteRunsToTheEndAndIsNoted", Reader::kComma, "1,\"open\n2",
                   {{"A1", "1"}, {"B1", "'open\n2"}}, 1},
        ImportCase{"TextAfterAClosingQuoteIsKeptAndNoted", Reader::kComma, "\"ab\"cd,1",
                   {{"A1", "'abcd"}, {"B1", "1"}}, 1},
        ImportCase{"PaddedNumbersLoseTheirBlanks", Reader::kComma, "   3 ,  x",
                   {{"A1", "3"}, {"B1", "'  x"}}},
        ImportCase{"Tabs", Reader::kTab, "a b\t1,5\t2\n", {{"A1", "'a b"}, {"B1", "'1,5"}, {"C1", "2"}}},
        ImportCase{"RowsPastTheLastAreNoted", Reader::kComma, std::string(511, '\n') + "1\n2\n3\n",
                   {{"A512", "1"}}, 2},
        ImportCase{"FixedWidthUnderAHeading", Reader::kFixed,
                   "NAME      QTY  WHEN\nWidget       3 2024-01-15\nLong labelx 42\n",
                   {{"A1", "'NAME"}, {"B1", "'QTY"}, {"C1", "'WHEN"}, {"A2", "'Widget"}, {"B2", "3"},
                    {"C2", "45306"}, {"A3", "'Long label"}, {"B3", "'x 42"}}},
        ImportCase{"FixedWidthNumbersAlignedRight", Reader::kFixed, "        1      200\n      100        2\n",
                   {{"A1", "1"}, {"B1", "200"}, {"A2", "100"}, {"B2", "2"}}}),
    [](const testing::TestParamInfo<ImportCase>& param) { return std::string(param.param.name); });

TEST_F(TextImport, ANulByteMeansTheFileIsNoText) {
  ImportCase c{"", Reader::kComma, std::string("1,2\0\x01\x02", 6), {}};
  EXPECT_EQ(Read(c), kUnreadableFileError);
  EXPECT_EQ(model::RecordKind(Cell("A1")), model::CellKind::Blank);
}

TEST_F(TextImport, ATenMegabyteLabelIsCutAndNoted) {
  ImportCase c{"", Reader::kComma, "\"" + std::string(10 << 20, 'x') + "\",1", {}};
  ASSERT_EQ(Read(c), 0);
  EXPECT_EQ(Contents("A1"), "'" + std::string(254, 'x'));
  EXPECT_EQ(Contents("B1"), "1");
  EXPECT_EQ(report.Notes(), 1u);
}

TEST_F(TextImport, DeeplyNestedQuotesAndFormulasEndInLabels) {
  ImportCase c{"", Reader::kComma, "\"=" + std::string(5000, '(') + "1" + std::string(5000, ')') + "\"", {}};
  ASSERT_EQ(Read(c), 0);
  EXPECT_EQ(model::RecordKind(Cell("A1")), model::CellKind::Text);
}

}  // namespace
}  // namespace exchange
