// DIF and dBase files: the samples other spreadsheets and libraries wrote,
// read into cells (golden listings of what each cell holds); blocks written
// and read back; the field types and widths the writer chooses; the limits;
// and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/modules/exchange/dbf_layout.h"
#include "frame/modules/exchange/dbf_reader.h"
#include "frame/modules/exchange/dbf_writer.h"
#include "frame/modules/exchange/dif_reader.h"
#include "frame/modules/exchange/dif_writer.h"
#include "frame/modules/exchange/text_field.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "model/address_text.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;

fs::path InteropDir() { return fs::path(TBLITE_SOURCE_DIR) / "tests" / "exchange" / "interop"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class DifDbf : public ExchangeTest {
 protected:
  int ReadDif(std::string_view bytes, std::string_view origin = "A1") {
    WorksheetSink sink(state, At(origin), report, {});
    return ReadDifText(bytes, TextEncoding::kDetect, sink);
  }
  int ReadDbf(std::string_view bytes, std::string_view origin = "A1") {
    WorksheetSink sink(state, At(origin), report, {});
    return ReadDbfFile(bytes, TextEncoding::kDetect, sink);
  }
  void Enter(std::string_view address, std::string_view text) {
    WorksheetSink sink(state, At(address), report, {});
    // Formulas as typed (evaluated at once), the rest as a text file's field
    // (so that ISO dates are dates).
    if (!text.empty() && text.front() == '=') {
      ASSERT_TRUE(sink.Entry(Position{}, text));
    } else {
      ASSERT_TRUE(EnterTextField(sink, Position{}, text, TextEncoding::kCp437));
    }
  }
  std::string WriteDif(std::string_view first, std::string_view last) {
    WorksheetSource source(state, model::Block{At(first), At(last)}, report);
    std::string out;
    EXPECT_EQ(WriteDifText(source, out), 0);
    return out;
  }
  int WriteDbf(std::string_view first, std::string_view last, int type, std::string& out) {
    WorksheetSource source(state, model::Block{At(first), At(last)}, report);
    return WriteDbfFile(source, type, out);
  }
  // Every cell as "address kind contents", in address order.
  std::string Listing() {
    std::vector<std::string> lines;
    state.worksheet.cells.ForEachCell([&](model::CellAddress address, model::RecordHandle) {
      const std::string text = model::AddressText(address, model::View::Front);
      const std::uint8_t* record = state.worksheet.cells.FindCell(address);
      lines.push_back(text + "\t" + std::string(model::KindName(model::RecordKind(record))) + "\t" +
                      state.ContentsText(record, address));
    });
    std::string listing;
    for (const std::string& line : lines) listing += line + "\n";
    return listing;
  }
  ExchangeReport report;
};

// ---------------------------------------------------------------------------
// The samples.

struct Sample {
  const char* file;
  bool dbf;
};

class Samples : public DifDbf, public testing::WithParamInterface<Sample> {};

TEST_P(Samples, ReadAsTheGoldenListingSays) {
  const Sample& sample = GetParam();
  const std::string bytes = ReadBytes(InteropDir() / sample.file);
  ASSERT_FALSE(bytes.empty()) << sample.file;
  ASSERT_EQ(sample.dbf ? ReadDbf(bytes) : ReadDif(bytes), 0);
  const std::string listing = Listing();
  const fs::path golden = InteropDir() / (std::string(sample.file) + ".cells");
  if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << listing;
    return;
  }
  EXPECT_EQ(listing, ReadBytes(golden)) << sample.file;
}

INSTANTIATE_TEST_SUITE_P(Interop, Samples,
                         testing::Values(Sample{"mixed.gnumeric.dif", false}, Sample{"mixed.lo.dif", false},
                                         Sample{"mixed.sheetjs.dif", false}, Sample{"mixed.lo.dbf", true},
                                         Sample{"mixed.pydbf.dbf", true}, Sample{"mixed.xbase.dbf", true},
                                         Sample{"mixed.dbffile.dbf", true}),
                         [](const testing::TestParamInfo<Sample>& param_info) {
                           std::string name = param_info.param.file;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// ---------------------------------------------------------------------------
// Writing.

TEST_F(DifDbf, DifWritesEveryColumnOfEveryRow) {
  Enter("A1", "Name");
  Enter("B1", "1.5");
  Enter("A2", "say \"hi\"");
  Enter("C2", "=B1*2");
  Enter("B3", "=1/0");
  EXPECT_EQ(WriteDif("A1", "C3"),
            "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,3\r\n\"\"\r\nTUPLES\r\n0,3\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
            "-1,0\r\nBOT\r\n1,0\r\n\"Name\"\r\n0,1.5\r\nV\r\n1,0\r\n\"\"\r\n"
            "-1,0\r\nBOT\r\n1,0\r\n\"say \"\"hi\"\"\"\r\n1,0\r\n\"\"\r\n0,3\r\nV\r\n"
            "-1,0\r\nBOT\r\n1,0\r\n\"\"\r\n0,0\r\nERROR\r\n1,0\r\n\"\"\r\n"
            "-1,0\r\nEOD\r\n");
}

TEST_F(DifDbf, DifRoundTripsValuesAndTexts) {
  Enter("A1", "Caf\x82");
  Enter("B1", "-9876543210.125");
  Enter("C1", "1.5E-10");
  Enter("A2", "'007");
  Enter("B2", "32768");
  const std::string file = WriteDif("A1", "C2");
  ASSERT_EQ(ReadDif(file, "A5"), 0);
  EXPECT_EQ(Contents("A5"), "'Caf\x82");
  EXPECT_EQ(Contents("B5"), Contents("B1"));
  EXPECT_EQ(Value("B5"), Value("B1"));  // the same 48-bit value
  EXPECT_EQ(Value("C5"), Value("C1"));
  EXPECT_EQ(Contents("A6"), "'007");
  EXPECT_EQ(Contents("B6"), "32768");
}

TEST_F(DifDbf, DbfChoosesTypesAndWidthsFromTheWholeColumn) {
  Enter("A1", "Name");
  Enter("B1", "Amount");
  Enter("C1", "When");
  Enter("D1", "Ok");
  Enter("E1", "Amount");  // the same name twice
  Enter("F1", "3rd col!");
  Enter("A2", "Widget");
  Enter("B2", "1234.5");
  Enter("C2", "2024-01-15");
  Enter("D2", "TRUE");
  Enter("E2", "7");
  Enter("F2", "x");
  Enter("A3", "A longer name");
  Enter("B3", "-0.125");
  Enter("C3", "1999-12-31");
  Enter("D3", "f");
  Enter("E3", "text");
  std::string out;
  ASSERT_EQ(WriteDbf("A1", "F3", 2, out), 0);
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
  EXPECT_EQ(bytes[dbf::kVersionAt], dbf::kVersionDbase3);
  EXPECT_EQ(dbf::U32(bytes, dbf::kRecordCountAt), 2u);
  EXPECT_EQ(dbf::U16(bytes, dbf::kHeaderLengthAt), 32u + 6u * 32u + 1u);
  EXPECT_EQ(bytes[dbf::kLanguageDriverAt], dbf::kDriverCodePage437);
  struct FieldCase {
    const char* name;
    char type;
    int length;
    int decimals;
  };
  const FieldCase fields[] = {{"NAME", 'C', 13, 0},  {"AMOUNT", 'N', 8, 3}, {"WHEN", 'D', 8, 0},
                              {"OK", 'L', 1, 0},     {"AMOUNT_2", 'C', 4, 0}, {"F3RD_COL", 'C', 1, 0}};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    const auto descriptor = bytes.subspan(32 + 32 * i, 32);
    EXPECT_EQ(dbf::FieldName(descriptor), fields[i].name) << i;
    EXPECT_EQ(descriptor[dbf::kFieldTypeAt], fields[i].type) << i;
    EXPECT_EQ(descriptor[dbf::kFieldLengthAt], fields[i].length) << i;
    EXPECT_EQ(descriptor[dbf::kFieldDecimalsAt], fields[i].decimals) << i;
  }
  const std::size_t records = 32 + 6 * 32 + 1;
  EXPECT_EQ(out.substr(records, 36), " Widget       1234.50020240115T7   x");
  EXPECT_EQ(out.back(), '\x1A');
  // Read back: the same cells below the names.
  ASSERT_EQ(ReadDbf(out, "A10"), 0);
  EXPECT_EQ(Contents("A10"), "'NAME");
  EXPECT_EQ(Contents("B11"), "1234.5");
  EXPECT_EQ(Contents("B12"), "-0.125");
  EXPECT_EQ(Value("C11"), Value("C2"));  // the same date serial
  EXPECT_EQ(Value("D11"), 1);
  EXPECT_EQ(Value("D12"), 0);
  EXPECT_EQ(Contents("E11"), "'7");  // a number in a text column stays its text
  EXPECT_EQ(Contents("A12"), "'A longer name");
}

TEST_F(DifDbf, DbfNumbersTooWideForAFieldBecomeText) {
  Enter("A1", "Big");
  Enter("A2", "1E20");
  Enter("A3", "1.5E-10");
  std::string out;
  ASSERT_EQ(WriteDbf("A1", "A3", 3, out), 0);
  EXPECT_EQ(out[32 + dbf::kFieldTypeAt], 'C');
  EXPECT_FALSE(report.Empty());
  ASSERT_EQ(ReadDbf(out, "C1"), 0);
  EXPECT_EQ(Contents("C2"), "'1E+20");
  EXPECT_EQ(Contents("C3"), "'1.5E-10");
}

TEST_F(DifDbf, DbfFieldLimitsFailTheExport) {
  for (int column = 0; column < 129; ++column) {
    WorksheetSink sink(state, At("A1"), report, {});
    ASSERT_TRUE(sink.Entry(Position{column, 0, 0}, "F"));
  }
  std::string out;
  EXPECT_EQ(WriteDbf("A1", "DY1", 2, out), kExportLimitError);  // 129 fields: dBase III holds 128
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(WriteDbf("A1", "DY1", 3, out), 0);  // dBase IV holds 255
}

TEST_F(DifDbf, OnePageOnlyAndSaysSo) {
  Enter("A1;1", "1");
  Enter("A1;2", "2");
  std::string out;
  ASSERT_EQ(WriteDbf("A1;1", "A2;2", 2, out), 0);
  EXPECT_EQ(report.Notes(), 1u);
  const std::string dif = WriteDif("A1;1", "A1;2");
  EXPECT_EQ(dif.find("0,2\r\n"), std::string::npos);
  EXPECT_EQ(report.Notes(), 2u);
}

// ---------------------------------------------------------------------------
// Damaged files: an error or a partial import that says what it skipped.

std::string SmallDbf() {
  std::string header(32, '\0');
  header[0] = 0x03;
  header[4] = 2;     // two records
  header[8] = 65;    // header length 32 + 32 + 1
  header[10] = 6;    // record length 1 + 5
  std::string field(32, '\0');
  field.replace(0, 4, "NAME");
  field[11] = 'C';
  field[16] = 5;
  return header + field + "\x0D" + " alpha" + "*gone " + "\x1A";
}

TEST_F(DifDbf, DbfDeletedRecordsArePassedOver) {
  ASSERT_EQ(ReadDbf(SmallDbf()), 0);
  EXPECT_EQ(Listing(), "A1;1\tTEXT\t'NAME\nA2;1\tTEXT\t'alpha\n");
  EXPECT_EQ(report.Notes(), 1u);
}

TEST_F(DifDbf, DamagedDbfFilesNeverReadPastTheirEnd) {
  struct Damage {
    const char* name;
    std::string bytes;
    int result;
  };
  std::string long_header = SmallDbf();
  long_header[8] = static_cast<char>(0xFF);
  long_header[9] = static_cast<char>(0xFF);
  std::string zero_record = SmallDbf();
  zero_record[10] = 0;
  std::string many_records = SmallDbf();
  many_records[7] = 0x7F;
  std::string wide_field = SmallDbf();
  wide_field[32 + 16] = static_cast<char>(200);
  std::string no_end = SmallDbf();
  no_end[64] = 'X';
  const Damage damages[] = {
      {"Empty", "", kUnreadableFileError},
      {"TooShort", SmallDbf().substr(0, 20), kUnreadableFileError},
      {"UnknownVersion", "\x42" + SmallDbf().substr(1), kUnreadableFileError},
      {"HeaderPastTheEnd", long_header, kUnreadableFileError},
      {"ZeroRecordLength", zero_record, kUnreadableFileError},
      {"MoreRecordsThanBytes", many_records, 0},
      {"FieldWiderThanItsRecord", wide_field, kUnreadableFileError},
      {"NoHeaderEnd", no_end, 0},
      {"CutInARecord", SmallDbf().substr(0, 68), 0},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    state.entries.new_worksheet(modules::kNewWorksheetFromErase);
    EXPECT_EQ(ReadDbf(damage.bytes), damage.result);
  }
}

// A numeric value is read as typed entry reads text (a date written as
// text, a label), but a formula's text in one is kept as a label, never
// taken as a formula.
TEST_F(DifDbf, DifNumericValuesNeverBecomeFormulas) {
  const std::string head = "TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nBOT\n";
  ASSERT_EQ(ReadDif(head + "0,=@SQRT(4)\nV\n0,=A1+1\nV\n0,'007\nV\n0,2024-01-15\nV\n0,=\nV\n-1,0\nEOD\n"), 0);
  EXPECT_EQ(Listing(),
            "A1;1\tTEXT\t'=@SQRT(4)\nB1;1\tTEXT\t'=A1+1\nC1;1\tTEXT\t'007\nD1;1\tNUMBER\t45306\nE1;1\tTEXT\t'=\n");
}

TEST_F(DifDbf, DamagedDifFilesEndCleanly) {
  const std::pair<const char*, int> damages[] = {
      {"", kUnreadableFileError},
      {"VECTORS\n0,1\n\"\"\n", kUnreadableFileError},
      {"TABLE\n0,1\n", kUnreadableFileError},
      {"TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nBOT\n0,12\n", 0},  // ends inside a value
      {"TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n1,0\n\"early\"\n-1,0\nBOT\n1,0\n\"unclosed\n", 0},
      {"TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nBOT\n0,x\nV\n7,0\nQ\n0,1\nMAYBE\n", 0},
  };
  for (const auto& [bytes, result] : damages) {
    SCOPED_TRACE(bytes);
    state.entries.new_worksheet(modules::kNewWorksheetFromErase);
    EXPECT_EQ(ReadDif(bytes), result);
  }
  EXPECT_FALSE(report.Empty());
}

}  // namespace
}  // namespace exchange
