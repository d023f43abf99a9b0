#include "frame/modules/exchange/worksheet_sink.h"

#include <gtest/gtest.h>

#include "model/cell_record.h"
#include "model/column_widths.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {
namespace {

class Sink : public ExchangeTest {
 protected:
  WorksheetSink MakeSink(std::string_view origin = "A1") { return WorksheetSink(state, At(origin), report, hooks); }
  ExchangeReport report;
  SinkHooks hooks;
};

TEST_F(Sink, CellsLandRelativeToTheOriginAsEntryStoresThem) {
  WorksheetSink sink = MakeSink("B2");
  EXPECT_TRUE(sink.Number(Position{0, 0, 0}, real::Real::FromDouble(2.5), NumberFormat{2, 3}));
  EXPECT_TRUE(sink.Label(Position{1, 0, 0}, '^', "mid"));
  EXPECT_TRUE(sink.Label(Position{2, 0, 0}, 0, "plain"));
  EXPECT_TRUE(sink.Entry(Position{0, 1, 0}, "12.5"));
  EXPECT_TRUE(sink.Entry(Position{1, 1, 0}, "=B2*2"));
  CachedValue cached{CachedValue::Kind::kNumber, real::Real::FromDouble(99), {}};
  EXPECT_TRUE(sink.Formula(Position{2, 1, 0}, "=" + sink.ReferenceText(Position{0, 0, 0}, true, false) + "+1", cached));

  EXPECT_EQ(Kind("B2"), model::CellKind::Number);
  EXPECT_EQ(Value("B2"), 2.5);
  EXPECT_EQ(model::RecordFormat(Cell("B2")), 2);
  EXPECT_EQ(model::RecordDecimals(Cell("B2")), 3);
  EXPECT_EQ(Contents("C2"), "^mid");
  EXPECT_EQ(Contents("D2"), "'plain");
  EXPECT_EQ(Value("B3"), 12.5);
  EXPECT_EQ(Contents("C3"), "=B2;1*2");
  EXPECT_EQ(Value("C3"), 5.0);  // evaluated once, as an entry is
  EXPECT_EQ(Contents("D3"), "=$B2;1+1");
  EXPECT_EQ(Value("D3"), 99.0);  // the file's value until the next recalculation
  EXPECT_EQ(sink.Stored(), 6u);
  EXPECT_TRUE(report.Empty());
}

TEST_F(Sink, CellsOutsideTheWorksheetAndProtectedCellsAreNotedAndSkipped) {
  WorksheetSink sink = MakeSink("A510");
  EXPECT_TRUE(sink.Number(Position{0, 2, 0}, real::Real::FromDouble(1)));
  EXPECT_TRUE(sink.Number(Position{0, 3, 0}, real::Real::FromDouble(1)));
  state.Settings().protection = true;
  EXPECT_TRUE(sink.Label(Position{0, 0, 0}, 0, "x"));
  EXPECT_EQ(sink.Stored(), 1u);
  EXPECT_EQ(sink.Skipped(), 2u);
  const std::vector<std::string> lines = report.Text([&](Position at) { return std::to_string(at.row); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("cell 3: lies outside the worksheet"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("protected"), std::string::npos) << lines[1];
  EXPECT_TRUE(errors.empty());
}

TEST_F(Sink, FormulasThatDoNotCompileAndOverlongLabelsAreKeptAndNoted) {
  WorksheetSink sink = MakeSink();
  EXPECT_TRUE(sink.Formula(Position{0, 0, 0}, "=@NOSUCH(1)", CachedValue{}));
  EXPECT_TRUE(sink.Label(Position{0, 1, 0}, '\'', std::string(300, 'x')));
  EXPECT_EQ(Contents("A1"), "'=@NOSUCH(1)");
  EXPECT_EQ(Contents("A2"), "'" + std::string(254, 'x'));
  EXPECT_EQ(report.Notes(), 2u);
}

TEST_F(Sink, EscStopsTheImport) {
  int asked = 0;
  hooks.esc_typed = [&] { return ++asked == 1; };
  WorksheetSink sink = MakeSink();
  bool going = true;
  int row = 0;
  while (going && row < 10000) going = sink.Number(Position{0, row++ % 500, row / 500}, real::Real::FromDouble(1));
  EXPECT_FALSE(going);
  EXPECT_TRUE(sink.StoppedByEsc());
  EXPECT_LT(sink.Stored(), 1000u);
}

TEST_F(Sink, ColumnWidthsAndRangeNamesFollowTheOrigin) {
  WorksheetSink sink = MakeSink("C1");
  sink.ColumnWidth(1, 14);
  sink.ColumnWidth(2, 999);
  sink.RangeName("TOTAL", Position{0, 0, 0}, Position{1, 4, 0});
  EXPECT_EQ(model::ColumnWidthOn(state.Settings().CurrentView().widths, 0, 3, 9), 14);
  const model::RangeName* name = state.worksheet.names.Find("TOTAL");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->first, At("C1"));
  EXPECT_EQ(name->last, At("D5"));
  sink.RangeName("total", Position{0, 0, 0}, Position{0, 0, 0});
  EXPECT_EQ(state.worksheet.names.Find("TOTAL")->last, At("D5"));
  EXPECT_EQ(report.Notes(), 2u);
}

}  // namespace
}  // namespace exchange
