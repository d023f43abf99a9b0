// 1-2-3 files through the real program: tblite --convert from a file that
// another program wrote, to one that another program reads, and from a file
// that is no 1-2-3 worksheet; exit status, messages and the files written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/exchange/lotus_fixture.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;

class LotusConvert : public testing::Test {
 protected:
  // Runs tblite --convert with `arguments` in the scratch folder; its
  // standard error, and the exit status in `status`.
  std::string Convert(const std::string& arguments, int& status) {
    const CommandRun run = RunCommand("cd " + folder_.Path().string() + " && " + std::string(TBLITE_BIN_DIR) +
                                      "/tblite --convert " + arguments + " 2>&1; echo \"exit $?\"");
    const std::size_t at = run.output.rfind("exit ");
    status = std::stoi(run.output.substr(at + 5));
    return run.output.substr(0, at);
  }
  fs::path File(const std::string& name) const { return folder_.Path() / name; }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  e2e::ScratchFolder folder_{"lotus_convert"};
};

// The probe file to CSV, recalculated by our engine: the values of the
// other readers, and the notes of what has no counterpart here.
TEST_F(LotusConvert, ProbeFileRecalculatesToTheValuesOfOtherReaders) {
  Write("OPS.WK1", LotusSample("formula_ops.wk1"));
  int status = -1;
  const std::string messages = Convert("OPS.WK1 ops.csv --recalc", status);
  EXPECT_EQ(status, 0) << messages;
  std::vector<std::vector<std::string>> written;
  std::istringstream lines(Read("ops.csv"));
  for (std::string line; std::getline(lines, line);) written.push_back(CsvFields(line));
  // The other program shows the byte 0xE9 of C35 as "?" and day 60 as a
  // date that 1-2-3 does not count; error values are empty in our CSV.
  const int compared = ForEachExpectedField(
      LotusSample("formula_ops.wk1.expected.csv"), {"B30", "C35"},
      [&](const std::string& address, int row, int column, const std::string& want) {
        SCOPED_TRACE(address + " expected " + want);
        ASSERT_LT(static_cast<std::size_t>(row), written.size());
        const std::vector<std::string>& fields = written[static_cast<std::size_t>(row)];
        const std::string got = static_cast<std::size_t>(column) < fields.size() ? fields[column] : "";
        char* end = nullptr;
        const double number = std::strtod(want.c_str(), &end);
        if (want == "#N/A") {
          EXPECT_EQ(got, "");
        } else if (end != want.c_str() && *end == '\0') {
          EXPECT_NEAR(std::strtod(got.c_str(), nullptr), number, WrittenPrecision(want));
        } else {
          EXPECT_EQ(got, want);
        }
      });
  EXPECT_GT(compared, 100);
  EXPECT_NE(messages.find("tblite: OPS.WK1: cell B21;1: formula kept as its value: @NA has no counterpart here\n"),
            std::string::npos)
      << messages;
}

// A CSV with formulas becomes a WK1 file whose formulas libwps reads.
TEST_F(LotusConvert, CsvFormulasReachAnotherReaderOfTheWk1File) {
  if (!Installed("wks2csv")) GTEST_SKIP() << "wks2csv (Debian package libwps-tools) is not installed";
  Write("in.csv", "Item,Qty,Price,Total\nWidget,3,1.25,=B2*C2\n\"Gadget, large\",-4,2.5,=B3*C3\n,,,\"=ROUND(SUM(D2:D3),1)\"\n");
  int status = -1;
  const std::string messages = Convert("in.csv out.wk1", status);
  ASSERT_EQ(status, 0) << messages;
  EXPECT_EQ(messages, "tblite: out.wk1: a 1-2-3 file holds one page: the page of A1;1 was written\n");
  EXPECT_EQ(RunCommand("wks2csv -F " + File("out.wk1").string() + " 2>/dev/null").output,
            "Col1,Col2,Col3,Col4\n"
            "\"Item\",\"Qty\",\"Price\",\"Total\"\n"
            "\"Widget\",\"3\",\"1.25\",\"=B3*C3\"\n"
            "\"Gadget, large\",\"-4\",\"2.5\",\"=B4*C4\"\n"
            "\"\",\"\",\"\",\"=Round(Sum(D3:D4);1)\"\n\n");
}

// One page of a three-dimensional worksheet: a 1-2-3 file read onto page 2
// with --page, and that page written again, its formula relative to its
// own page.
TEST_F(LotusConvert, PageOfAWorksheetBecomesTheSheet) {
  Write("in.csv", "3,=A1*2\n");
  int status = -1;
  ASSERT_EQ((Convert("in.csv in.wk1", status), status), 0);
  ASSERT_EQ((Convert("in.wk1 book.tbs --page 2", status), status), 0);
  const std::string messages = Convert("book.tbs page2.wk1 --page 2", status);
  ASSERT_EQ(status, 0) << messages;
  EXPECT_EQ(messages, "tblite: page2.wk1: a 1-2-3 file holds one page: the page of A1;2 was written\n");
  ASSERT_EQ((Convert("page2.wk1 back.csv --recalc", status), status), 0);
  EXPECT_EQ(Read("back.csv"), "3,6\r\n");
}

// A file that is no 1-2-3 worksheet: one message, status 1, and the old
// output file as it was.
TEST_F(LotusConvert, AFileOfAnotherKindChangesNothing) {
  Write("bad.wk1", "ID;PWXL;N;E\r\nC;X1;Y1;K1\r\nE\r\n");
  Write("out.csv", "old\n");
  int status = -1;
  const std::string messages = Convert("bad.wk1 out.csv", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
  EXPECT_NE(messages.find("tblite: bad.wk1: "), std::string::npos) << messages;
  EXPECT_EQ(Read("out.csv"), "old\n");
}

}  // namespace
}  // namespace exchange
