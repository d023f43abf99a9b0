// Files written by other spreadsheets (LibreOffice, Gnumeric, SheetJS), read
// by our text importers and compared cell by cell with what a different
// program read from the same file (the .expected.csv beside each sample):
// numbers within a relative 1e-9, dates as the same day, texts as written.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/value_format.h"
#include "frame/modules/exchange/delimited_reader.h"
#include "frame/modules/exchange/fixed_width_reader.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "model/cell_entry.h"
#include "model/date_serial.h"
#include "platform/cp437.h"
#include "real/real_text.h"
#include "tests/e2e/golden_run.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {
namespace {

std::string Fixture(const std::string& name) {
  return e2e::ReadFile(std::string(TBLITE_SOURCE_DIR) + "/tests/exchange/fixtures/interop/" + name);
}

// A plain reading of the expected file (RFC 4180), kept apart from the
// reader under test.
std::vector<std::vector<std::string>> ExpectedRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else if (c != '\r') {
      rows.back().back() += c;
    }
  }
  while (!rows.empty() && rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
  return rows;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool ExpectedNumber(const std::string& text, double& value) {
  real::Real r;
  if (text.empty() || real::ReadReal(Trimmed(text), r) != 0) return false;
  value = r.ToDouble();
  // The expected files write wide numbers past the 48-bit range too.
  if (value == 0 && Trimmed(text).find_first_not_of("0.-+E") != std::string::npos) value = std::stod(text);
  return true;
}

bool ExpectedDate(const std::string& text, std::int32_t& serial) {
  const std::string t = Trimmed(text);
  if (t.size() != 10 || (t[4] != '/' && t[4] != '-')) return false;
  return model::SerialOfDate(std::stoi(t.substr(0, 4)) - 1900, std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2)),
                             serial);
}

struct Sample {
  const char* file;
  bool fixed_width;
};

class Interop : public ExchangeTest, public testing::WithParamInterface<Sample> {};

TEST_P(Interop, ReadsWhatAnotherProgramRead) {
  const Sample& sample = GetParam();
  ExchangeReport report;
  WorksheetSink sink(state, At("A1"), report, {});
  const std::string bytes = Fixture(sample.file);
  ASSERT_FALSE(bytes.empty()) << sample.file;
  ASSERT_EQ(sample.fixed_width ? ReadFixedWidthText(bytes, TextEncoding::kDetect, sink)
                               : ReadDelimitedText(bytes, ',', TextEncoding::kDetect, sink),
            0);
  const auto rows = ExpectedRows(Fixture(std::string(sample.file) + ".expected.csv"));
  ASSERT_FALSE(rows.empty());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const model::CellAddress at{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), 0};
      const std::uint8_t* record = state.worksheet.cells.FindCell(at);
      const std::string& expected = rows[r][c];
      const std::string where = std::string(sample.file) + " row " + std::to_string(r + 1) + " column " +
                                std::to_string(c + 1) + ": " + expected;
      const model::CellKind kind = model::RecordKind(record);
      double number = 0;
      std::int32_t serial = 0;
      if (Trimmed(expected).empty()) {
        EXPECT_EQ(kind, model::CellKind::Blank) << where;
      } else if (ExpectedDate(expected, serial)) {
        ASSERT_EQ(kind, model::CellKind::Number) << where;
        EXPECT_EQ(model::RecordValue(record).ToDouble(), serial) << where;
        EXPECT_TRUE(display::IsDateFormat(model::FormatCode(model::RecordFormat(record)))) << where;
      } else if (ExpectedNumber(expected, number)) {
        ASSERT_EQ(kind, model::CellKind::Number) << where;
        const double ours = model::RecordValue(record).ToDouble();
        EXPECT_LE(std::fabs(ours - number), 1e-9 * std::fabs(number)) << where << " read as " << ours;
      } else {
        ASSERT_EQ(kind, model::CellKind::Text) << where;
        // The label without its prefix, unless the text began with one
        // (entry takes a leading apostrophe as the prefix).
        std::string text(model::RecordText(record));
        if (!model::IsLabelPrefix(expected.front())) text.erase(0, 1);
        EXPECT_EQ(platform::Cp437ToUtf8(text), expected) << where;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, Interop,
                         testing::Values(Sample{"mixed.lo.csv", false}, Sample{"mixed.gnumeric.csv", false},
                                         Sample{"mixed.sheetjs.csv", false}, Sample{"wide.lo.csv", false},
                                         Sample{"mixed.lo.prn", true}, Sample{"mixed.sheetjs.prn", true}),
                         [](const testing::TestParamInfo<Sample>& param) {
                           std::string name = param.param.file;
                           for (char& ch : name) if (ch == '.') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace exchange
