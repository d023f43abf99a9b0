// The character set a user names after a text file's name: " 437" or
// " UTF8" / " UTF-8" stand over detection on import and over UTF-8 on
// export; the mark is not part of the file's name.
#include <gtest/gtest.h>

#include <string>

#include "frame/modules/exchange/exchange_commands.h"
#include "frame/modules/exchange/file_types.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/setup/temp_folder.h"

namespace exchange {
namespace {

TEST(EncodingMark, IsABlankAndACharacterSetAfterTheName) {
  struct Case {
    const char* typed;
    const char* name;
    TextEncoding encoding;
  };
  for (const Case& c : {Case{"a.csv 437", "a.csv", TextEncoding::kCp437}, Case{"a.csv utf8", "a.csv", TextEncoding::kUtf8},
                        Case{"a.csv UTF-8  ", "a.csv", TextEncoding::kUtf8}, Case{"a b.txt  437", "a b.txt", TextEncoding::kCp437},
                        Case{"a.csv", "a.csv", TextEncoding::kDetect}, Case{"a437", "a437", TextEncoding::kDetect},
                        Case{" 437", " 437", TextEncoding::kDetect}, Case{"a.csv 4370", "a.csv 4370", TextEncoding::kDetect}}) {
    TextEncoding encoding = TextEncoding::kUtf8;
    EXPECT_EQ(SplitEncodingMark(c.typed, encoding), c.name) << c.typed;
    EXPECT_EQ(encoding, c.encoding) << c.typed;
  }
  EXPECT_EQ(ExportFileName("out 437", static_cast<int>(FileType::kText)), "out.PRN");
}

class EncodingChoice : public ExchangeTest {
 protected:
  int Import(const std::string& name) {
    ExchangeReport report;
    return ImportFile(state, folder.Path("") + name, kTypeFromExtension, At("A1"), TextEncoding::kDetect, report, {});
  }
  std::string Export(const std::string& name) {
    ExchangeReport report;
    EXPECT_EQ(ExportFile(state, folder.Path("") + name, static_cast<int>(FileType::kText),
                         model::Block{At("A1"), At("A1")}, report, {}),
              0);
    const std::vector<std::uint8_t> bytes = folder.Read("out.csv");
    return std::string(bytes.begin(), bytes.end());
  }
  testing_files::TempFolder folder;
};

TEST_F(EncodingChoice, ImportReadsTheNamedCharacterSet) {
  // "é" in UTF-8 is two characters of code page 437 (├⌐).
  folder.Write("in.csv", {0xC3, 0xA9, '\n'});
  ASSERT_EQ(Import("in.csv"), 0);
  EXPECT_EQ(Contents("A1"), "'\x82");
  ASSERT_EQ(Import("in.csv 437"), 0);
  EXPECT_EQ(Contents("A1"), "'\xC3\xA9");
  ASSERT_EQ(Import("IN.CSV utf8"), 0);
  EXPECT_EQ(Contents("A1"), "'\x82");
}

TEST_F(EncodingChoice, ExportWritesTheNamedCharacterSet) {
  state.worksheet.cells.StoreCell(At("A1"), model::CellRecord::Label("'caf\x82", 0x80).data());
  EXPECT_EQ(Export("out.csv"), "caf\xC3\xA9\r\n");
  EXPECT_EQ(Export("out.csv 437"), "caf\x82\r\n");
  EXPECT_EQ(Export("out.csv UTF-8"), "caf\xC3\xA9\r\n");
}

}  // namespace
}  // namespace exchange
