// What we write, read by other programs: a CSV file of numbers (wide, tiny,
// negative, with many digits), dates, and labels with quotes, commas and
// characters beyond ASCII (the number does not follow the quoted comma:
// Gnumeric's guess of the separator misreads that in a short file), read back by Gnumeric's ssconvert, LibreOffice and
// Python's csv module wherever they are installed (a test whose program is
// missing is skipped and says so).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/modules/exchange/delimited_writer.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/e2e/golden_run.h"
#include "tests/setup/temp_folder.h"

namespace exchange {
namespace {

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

using e2e::ReadFile;

// One row of text fields per line; "" for an empty one.
std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    rows.push_back(fields);
  }
  return rows;
}

class PeerRead : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    WorksheetSink sink(state, At("A1"), report, {});
    const char* row1[] = {"Name", "When", "Amount"};
    for (int c = 0; c < 3; ++c) sink.Entry(Position{c, 0, 0}, row1[c]);
    sink.Label(Position{0, 1, 0}, '\'', "He said \"hi\", ok");
    sink.Number(Position{2, 1, 0}, real::Real::FromDouble(-9876543210.125));
    sink.Number(Position{1, 1, 0}, real::Real::FromInt(45306), NumberFormat{13, 0});
    sink.Label(Position{0, 2, 0}, '\'', "Caf\x82");
    sink.Number(Position{2, 2, 0}, real::Real::FromDouble(1e20));
    sink.Number(Position{1, 2, 0}, real::Real::FromInt(36585), NumberFormat{13, 0});
    sink.Number(Position{2, 3, 0}, real::Real::FromDouble(1.5e-10));
    sink.Number(Position{1, 3, 0}, real::Real::FromDouble(0.1));
    // Plain rows after them, as a real table has: a reader that guesses the
    // separator counts it line by line.
    for (int r = 4; r < 12; ++r) {
      sink.Label(Position{0, r, 0}, '\'', "row " + std::to_string(r));
      sink.Number(Position{1, r, 0}, real::Real::FromDouble(r / 4.0));
      sink.Number(Position{2, r, 0}, real::Real::FromInt(r * 10));
    }
    WorksheetSource source(state, model::Block{At("A1"), At("C12")}, report);
    std::string csv;
    ASSERT_EQ(WriteDelimitedText(source, ',', csv), 0);
    std::ofstream(folder.Path("ours.csv"), std::ios::binary) << csv;
  }

  // The peer's rows against the cells: numbers within 1e-9, dates as
  // year, month and day in any of the usual orders, texts as written.
  void ExpectCells(const std::vector<std::vector<std::string>>& rows) {
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "Name");
    EXPECT_EQ(rows[1][0], "He said \"hi\", ok");
    EXPECT_EQ(rows[2][0], "Caf\xC3\xA9");
    const double numbers[] = {-9876543210.125, 1e20, 1.5e-10};
    for (int r = 1; r <= 3; ++r) {
      ASSERT_GE(rows[static_cast<std::size_t>(r)].size(), 3u);
      const double read = std::strtod(rows[static_cast<std::size_t>(r)][2].c_str(), nullptr);
      const double want = numbers[r - 1];
      EXPECT_LE(std::fabs(read - want), 1e-9 * std::fabs(want)) << rows[static_cast<std::size_t>(r)][2];
    }
    const std::string date = rows[1][1];
    EXPECT_TRUE(date.find("2024") != std::string::npos && date.find("15") != std::string::npos) << date;
  }

  ExchangeReport report;
  testing_files::TempFolder folder;
};

TEST_F(PeerRead, Ssconvert) {
  if (!Installed("ssconvert")) GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed";
  const std::string command = "ssconvert --import-encoding=UTF-8 '" + folder.Path("ours.csv") + "' '" +
                              folder.Path("gnumeric.csv") + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectCells(Rows(ReadFile(folder.Path("gnumeric.csv"))));
}

TEST_F(PeerRead, LibreOffice) {
  if (!Installed("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const std::string command = "cd '" + folder.Path("") +
                              "' && soffice --headless --infilter=CSV:44,34,76 --convert-to ods ours.csv >/dev/null 2>&1"
                              " && soffice --headless --convert-to csv:Text\\ -\\ txt\\ -\\ csv\\ \\(StarCalc\\):44,34,76"
                              " --outdir lo ours.ods >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectCells(Rows(ReadFile(folder.Path("lo/ours.csv"))));
}

TEST_F(PeerRead, PythonCsvModule) {
  if (!Installed("python3")) GTEST_SKIP() << "python3 is not installed";
  const std::string command = "python3 -c \"import csv,sys; w=csv.writer(sys.stdout, lineterminator='\\n');"
                              " [w.writerow(r) for r in csv.reader(open(sys.argv[1], newline='', encoding='utf-8'))]\" '" +
                              folder.Path("ours.csv") + "' > '" + folder.Path("python.csv") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ExpectCells(Rows(ReadFile(folder.Path("python.csv"))));
}

}  // namespace
}  // namespace exchange
