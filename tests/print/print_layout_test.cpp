// The print layout's bytes in the worksheet file, the header and footer
// fields, and the print module's part of the print-setup record.
#include <gtest/gtest.h>

#include "frame/modules/module_data.h"
#include "frame/modules/print/header_footer.h"
#include "frame/modules/print/print_layout.h"
#include "frame/modules/print/print_setup_extras.h"

namespace print {
namespace {

// Values at the edges where they matter: a footer of the full kHeaderMax characters, and a first
// page, 1234 = 0x04D2, that needs both of its bytes.
PrintLayout Sample() {
  PrintLayout layout;
  layout.left_margin = 0;
  layout.right_margin = 132;
  layout.top_margin = 3;
  layout.bottom_margin = 0;
  layout.page_length = 72;
  layout.header = "Sales|#|@";
  layout.footer = std::string(kHeaderMax, 'f');
  layout.mode = PrintMode::kContents;
  layout.output = PrintOutput::kFile;
  layout.first_page = 1234;
  layout.device = 2;
  layout.form_feed = false;
  layout.file_name = "REPORT.PDF";
  return layout;
}

TEST(PrintLayoutBytes, RoundTripAndTheModuleCheckAcceptsThem) {
  PrintLayout formulas = Sample();
  formulas.output = PrintOutput::kFormulas;
  for (const PrintLayout& layout : {PrintLayout{}, Sample(), formulas}) {
    const std::vector<std::uint8_t> bytes = EncodePrintLayout(layout);
    ASSERT_EQ(DecodePrintLayout(bytes), layout);
    EXPECT_TRUE(modules::CheckModuleData(static_cast<std::uint8_t>(modules::ModuleDataId::kPrintLayout), bytes));
  }
}

// Each case changes one field of bytes that are otherwise good, so the refusal can come from that
// field alone. The right margin 0, for example, equals the sample's left margin 0, and equal is
// already too small.
TEST(PrintLayoutBytes, BytesNoLayoutCouldHaveAreRefused) {
  const std::vector<std::uint8_t> good = EncodePrintLayout(Sample());
  struct Change {
    const char* name;
    std::size_t at;
    std::uint8_t value;
  };
  const Change changes[] = {
      {"version", 0, 2},           {"left margin past its limit", 1, 201}, {"right margin not past left", 2, 0},
      {"top margin", 3, 41},       {"bottom margin", 4, 41},               {"page length too short", 5, 9},
      {"mode", 6, 2},              {"output", 7, 4},                       {"first page 0", 8, 0},
      {"device 3", 10, 3},         {"form feed 2", 11, 2},                 {"header longer than the bytes", 12, 250},
  };
  for (const Change& change : changes) {
    std::vector<std::uint8_t> bytes = good;
    bytes[change.at] = change.value;
    // The first page takes two bytes, low byte first. Clearing byte 8 alone would turn 0x04D2 into
    // 0x0400, page 1024, which is a possible page.
    if (change.at == 8) bytes[9] = 0;
    EXPECT_FALSE(DecodePrintLayout(bytes)) << change.name;
    // The check on a worksheet's module data has to agree with the decoder, or a file could pass
    // it with a layout that cannot be decoded.
    EXPECT_FALSE(modules::CheckModuleData(static_cast<std::uint8_t>(modules::ModuleDataId::kPrintLayout), bytes))
        << change.name;
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodePrintLayout(longer)) << "a byte after the file name";
  // Every shorter length is tried, from no bytes to one byte missing, so a cut inside any field is
  // covered.
  for (std::size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(DecodePrintLayout(std::span(good.data(), size))) << "cut to " << size;
  std::vector<std::uint8_t> big_page = good;
  // Low byte first: 0x10 + 0x27 * 256 = 16 + 9984.
  big_page[8] = 0x10;
  big_page[9] = 0x27;  // 10000
  EXPECT_FALSE(DecodePrintLayout(big_page)) << "first page 10000";
}

// The left part starts the line, the centre part starts at half the space left over, and the right
// part ends at the width. With width 30, "3" starts after (30 - 1) / 2 = 14 columns and the nine
// characters of the date after 21. Spaces at the end are dropped: "Long left text" is cut to ten
// columns, the last of them a space, and comes out as "Long left".
TEST(HeaderFooter, FieldsAndParts) {
  const formula::DateTime date{2026, 3, 7, 0, 0, 0};
  struct Case {
    const char* text;
    int page, width;
    const char* line;
  };
  const Case cases[] = {
      {"Page #", 12, 20, "Page 12"},
      {"@", 1, 20, "07-Mar-26"},
      {"|Centre|", 1, 20, "       Centre"},
      {"L||R", 1, 10, "L        R"},
      {"Sales|#|@", 3, 30, "Sales         3      07-Mar-26"},
      {"a|b|c|d", 1, 9, "a   b c|d"},  // a fourth part stays in the right part
      {"", 5, 20, ""},
      {"Long left text|C|R", 1, 10, "Long left"},  // the left part wins
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderFooterLine(c.text, c.page, date, c.width), c.line) << c.text;
}

// All slots are written before any is read back, so a string or target that ran over its neighbour
// would show. Slots 1 and 16 are used for the strings.
TEST(SetupRecordExtras, SetupStringsAndTargetsKeepTheirSlots) {
  modules::PrintSetupRecord record;
  record.SetSetupName(16, "LAST");
  SetSetupString(record, 1, "\\027E");
  // Longer than a slot: it is cut to kSetupStringMax, not refused.
  SetSetupString(record, 16, std::string(50, 'x'));
  SetRecordTarget(record, 1, PrinterTarget{TargetKind::kCommand, "lpr -P office"});
  SetRecordTarget(record, 2, PrinterTarget{TargetKind::kFile, "/tmp/lpt2.out"});
  EXPECT_EQ(record.SetupName(16), "LAST");
  EXPECT_EQ(SetupString(record, 1), "\\027E");
  EXPECT_EQ(SetupString(record, 16), std::string(kSetupStringMax, 'x'));
  EXPECT_EQ(RecordTarget(record, 1), (PrinterTarget{TargetKind::kCommand, "lpr -P office"}));
  EXPECT_EQ(RecordTarget(record, 2), (PrinterTarget{TargetKind::kFile, "/tmp/lpt2.out"}));
  // The translation table and the names are untouched.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(record.Translate(static_cast<std::uint8_t>(i)), i);
}

// The three digits are decimal: \027 is byte 27, the escape character 0x1B, and \255 is 0xFF.
// Whatever does not form a byte stays in the text, backslash included.
TEST(SetupRecordExtras, SetupStringBytes) {
  const std::pair<const char*, std::string> cases[] = {
      {"\\027E", "\x1b" "E"},
      {"\\\\", "\\"},
      {"\\27", "\\27"},        // three digits or it is plain text
      {"\\300", "\\300"},      // no byte above 255
      {"\\000\\255", std::string("\0\xff", 2)},
      {"plain", "plain"},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(SetupStringBytes(text), bytes) << text;
}

}  // namespace
}  // namespace print
