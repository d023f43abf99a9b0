// Function results checked against an independent implementation, Gnumeric's
// ssconvert, where the semantics coincide (date serials after 1 March 1900,
// financial functions with their arguments reordered, statistics, strings).
// Skipped with a message when ssconvert is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

struct PeerCase {
  const char* ours;    // our formula; D1..D3 hold 10, 20, 30 and F1..F3 -100, 50, 70
  const char* theirs;  // the same computation in the peer's syntax
};

const PeerCase kCases[] = {
    // Date serials agree from 1 March 1900 on.
    {"=@DATE(87,1,17)", "=DATE(1987,1,17)"},
    {"=@DATE(0,3,1)", "=DATE(1900,3,1)"},
    {"=@DATE(100,2,29)", "=DATE(2000,2,29)"},
    {"=@DATE(90,13,1)", "=DATE(1990,13,1)"},
    {"=@YEAR(32143)+1900", "=YEAR(32143)"},
    {"=@MONTH(40000)", "=MONTH(40000)"},
    {"=@DAY(40000)", "=DAY(40000)"},
    {"=@TIME(13,45,30)", "=TIME(13,45,30)"},
    {"=@HOUR(0.6)", "=HOUR(0.6)"},
    {"=@MINUTE(0.6)", "=MINUTE(0.6)"},
    {"=@SECOND(0.61234)", "=SECOND(0.61234)"},
    // Finance: payments as positive amounts, arguments reordered.
    {"=@FV(100,0.1,10)", "=FV(0.1,10,-100)"},
    {"=@PV(100,0.1,10)", "=PV(0.1,10,-100)"},
    {"=@PMT(1000,0.1,10)", "=PMT(0.1,10,-1000)"},
    {"=@RATE(200,100,7)", "=RATE(7,0,-100,200)"},
    {"=@TERM(100,0.1,2000)", "=NPER(0.1,-100,0,2000)"},
    {"=@CTERM(0.1,200,100)", "=NPER(0.1,0,-100,200)"},
    {"=@SLN(1000,100,9)", "=SLN(1000,100,9)"},
    {"=@SYD(1000,100,9,3)", "=SYD(1000,100,9,3)"},
    {"=@DDB(1000,100,5,2)", "=DDB(1000,100,5,2)"},
    {"=@NPV(0.1,D1..D3)", "=NPV(0.1,10,20,30)"},
    {"=@IRR(0,F1..F3)", "=IRR({-100,50,70},0)"},
    // Statistics (population forms).
    {"=@SUM(D1..D3,5)", "=SUM(10,20,30,5)"},
    {"=@AVG(D1..D3)", "=AVERAGE(10,20,30)"},
    {"=@MIN(D1..D3)", "=MIN(10,20,30)"},
    {"=@MAX(D1..D3)", "=MAX(10,20,30)"},
    {"=@STD(D1..D3)", "=STDEVP(10,20,30)"},
    {"=@VAR(D1..D3)", "=VARP(10,20,30)"},
    // Mathematics.
    {"=@PI", "=PI()"},
    {"=@ROUND(1234.5678,2)", "=ROUND(1234.5678,2)"},
    {"=@ROUND(-2.5,0)", "=ROUND(-2.5,0)"},
    {"=@FACT(10)", "=FACT(10)"},
    {"=@SQRT(2)", "=SQRT(2)"},
    {"=@LN(10)", "=LN(10)"},
    {"=@LOG(50)", "=LOG10(50)"},
    {"=@EXP(2)", "=EXP(2)"},
    {"=@INT(-2.7)", "=TRUNC(-2.7)"},
    {"=@MOD(7,3)", "=MOD(7,3)"},
    {"=@SIN(1)", "=SIN(1)"},
    {"=@COS(1)", "=COS(1)"},
    {"=@TAN(1)", "=TAN(1)"},
    {"=@ATAN(0.5)", "=ATAN(0.5)"},
    {"=@ASIN(0.5)", "=ASIN(0.5)"},
    {"=@ACOS(0.5)", "=ACOS(0.5)"},
    {"=@ATAN2(1,2)", "=ATAN2(1,2)"},
    {"=@ATAN2(-1,-2)", "=ATAN2(-1,-2)"},
    {"=@DEGREES(1)", "=DEGREES(1)"},
    {"=@RADIANS(90)", "=RADIANS(90)"},
    {"=2^10", "=2^10"},
    {"=2^0.5", "=2^0.5"},
    // Strings.
    {"=@PROPER(\"o'neil mc2x\")", "=PROPER(\"o'neil mc2x\")"},
    {"=@MID(\"abcdef\",2,3)", "=MID(\"abcdef\",2,3)"},
    {"=@FIND(\"c\",\"abcabc\",4)", "=FIND(\"c\",\"abcabc\",4)"},
    {"=@REPLACE(\"abcdef\",2,3,\"X\")", "=REPLACE(\"abcdef\",2,3,\"X\")"},
    {"=@REPEAT(\"ab\",3)", "=REPT(\"ab\",3)"},
    {"=@TRIM(\"  a   b  \")", "=TRIM(\"  a   b  \")"},
    {"=@UPPER(\"aBc\")", "=UPPER(\"aBc\")"},
    {"=@LOWER(\"aBc\")", "=LOWER(\"aBc\")"},
    {"=@LEN(\"abcd\")", "=LEN(\"abcd\")"},
    {"=@LEFT(\"abc\",2)", "=LEFT(\"abc\",2)"},
    {"=@RIGHT(\"abc\",2)", "=RIGHT(\"abc\",2)"},
    {"=@CODE(\"A\")", "=CODE(\"A\")"},
    {"=@CHAR(66)", "=CHAR(66)"},
    {"=@EXACT(\"a\",\"A\")", "=EXACT(\"a\",\"A\")"},
    {"=@VALUE(\"12.5\")", "=VALUE(\"12.5\")"},
    {"=@STRING(3.14159,2)", "=FIXED(3.14159,2,TRUE)"},
    {"=@IF(0,2,3)", "=IF(0,2,3)"},
    {"=@CHOOSE(2,\"a\",\"b\")", "=CHOOSE(2,\"a\",\"b\")"},
};

bool PeerInstalled() { return std::system("command -v ssconvert >/dev/null 2>&1") == 0; }

std::string XmlEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Runs the peer on one column of formulas and returns its values as text,
// one per formula; empty when the run failed.
std::vector<std::string> PeerValues(const std::vector<std::string>& formulas) {
  char dir_template[] = "/tmp/tblite_peer_XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (dir == nullptr) return {};
  const std::string in = std::string(dir) + "/in.gnumeric";
  const std::string out = std::string(dir) + "/out.txt";
  {
    std::ofstream file(in);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<gnm:Workbook xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\">\n"
         << "<gnm:SheetNameIndex><gnm:SheetName>S</gnm:SheetName></gnm:SheetNameIndex>\n"
         << "<gnm:Sheets><gnm:Sheet><gnm:Name>S</gnm:Name>\n"
         << "<gnm:MaxCol>0</gnm:MaxCol><gnm:MaxRow>" << formulas.size() - 1 << "</gnm:MaxRow>\n"
         << "<gnm:Cells>\n";
    for (std::size_t row = 0; row < formulas.size(); ++row) {
      file << "<gnm:Cell Row=\"" << row << "\" Col=\"0\">" << XmlEscaped(formulas[row])
           << "</gnm:Cell>\n";
    }
    file << "</gnm:Cells></gnm:Sheet></gnm:Sheets></gnm:Workbook>\n";
  }
  const std::string command = "ssconvert --recalc -T Gnumeric_stf:stf_assistant -O 'format=raw "
                              "quoting-mode=never separator=;' '" + in + "' '" + out +
                              "' >/dev/null 2>&1";
  std::vector<std::string> values;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);) values.push_back(line);
  }
  std::filesystem::remove_all(dir);
  return values;
}

TEST(GnumericCrossCheck, FunctionResultsAgree) {
  if (!PeerInstalled()) {
    GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed; cross-check skipped";
  }
  std::vector<std::string> theirs;
  for (const PeerCase& c : kCases) theirs.emplace_back(c.theirs);
  const std::vector<std::string> values = PeerValues(theirs);
  ASSERT_EQ(values.size(), theirs.size()) << "ssconvert did not give one value per formula";

  TestSheet sheet;
  const double block[] = {10, 20, 30};
  const double flows[] = {-100, 50, 70};
  for (int i = 0; i < 3; ++i) {
    sheet.SetNumber(MakeAddress(3, i, 0), block[i]);
    sheet.SetNumber(MakeAddress(5, i, 0), flows[i]);
  }
  Evaluator evaluator(sheet);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const PeerCase& c = kCases[i];
    SCOPED_TRACE(std::string(c.ours) + " vs " + c.theirs);
    std::vector<std::uint8_t> r(kRecordBufferSize, 0);
    ASSERT_EQ(sheet.Compile(c.ours, At("J1"), r.data()), 0);
    evaluator.Evaluate(r.data(), At("J1"), EvaluationMode::kInBuffer);
    if (r[kRecordKind] == kTextFormulaKind) {
      EXPECT_EQ(RecordText(r.data()), values[i]);
      continue;
    }
    ASSERT_EQ(r[kRecordKind], kFormulaKind);
    const std::string& text = values[i];
    const double peer = text == "TRUE" ? 1 : text == "FALSE" ? 0 : std::strtod(text.c_str(), nullptr);
    const double ours = RecordValue(r.data()).ToDouble();
    EXPECT_NEAR(ours, peer, 1e-9 * std::max(1.0, std::fabs(peer))) << "peer gave " << text;
  }
}

}  // namespace
}  // namespace formula
