/*
 * Checks the reader of error message sources and the builder of their record file against fixed
 * texts. A good source goes through ParseErrorSource and then BuildErrorFile, and the bytes are
 * compared at literal offsets, so a moved field shows. Faulty sources go to ParseErrorSource
 * alone, through the shared case runner. An empty diagnostics list is the sign of acceptance,
 * which is why it is asserted before the file is built.
 */
#include "tools/error_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/bad_source_cases.h"

namespace tools {
namespace {

std::string Diagnostics(const std::vector<Diagnostic>& diagnostics) { return FormatDiagnostics("src", diagnostics); }

TEST(ErrorSource, CompilesMessagesIntoNumberedRecords) {
  std::vector<Diagnostic> diagnostics;
  std::vector<ErrorMessage> messages = ParseErrorSource(
      "# comment\n"
      "error 0 Protection Is On\n"
      "|first line\n"
      "|\n"
      "|third line   \n"
      "\n"
      "error 3 Third\r\n"
      "|only line\r\n",
      diagnostics);
  ASSERT_TRUE(diagnostics.empty()) << Diagnostics(diagnostics);
  std::vector<std::uint8_t> file = BuildErrorFile(messages);
  // The highest number sets the size: errors 0 and 3 give slots 0 to 3, 4 * 238 = 952 bytes.
  ASSERT_EQ(file.size(), 4 * ui::kErrorRecordSize);

  // Record 0 at the start: title in bytes 0-20, line n from byte 21 + 31(n-1).
  EXPECT_EQ(file[0], 16);
  EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 17), "Protection Is On");
  // Each text is a length byte followed by its characters: byte 21 holds 10 and bytes 22-31 the
  // text.
  EXPECT_EQ(file[21], 10);
  EXPECT_EQ(std::string(file.begin() + 22, file.begin() + 32), "first line");
  EXPECT_EQ(file[52], 0) << "an empty line";
  EXPECT_EQ(file[83], 10) << "trailing blanks are dropped";
  EXPECT_EQ(file[114], 0);

  // Records 1 and 2 are empty slots; record 3 holds its message.
  for (std::size_t i = ui::kErrorRecordSize; i < 3 * ui::kErrorRecordSize; ++i) ASSERT_EQ(file[i], 0) << i;
  ui::ErrorRecord third;
  std::copy_n(file.begin() + 3 * ui::kErrorRecordSize, ui::kErrorRecordSize, third.bytes().begin());
  EXPECT_EQ(third.Title(), "Third");
  EXPECT_EQ(third.Line(1), "only line");
}

// A title of 20, lines of 30 and seven of them are the most a message holds; the table below goes
// one past each.
TEST(ErrorSource, AcceptsTextsThatExactlyFit) {
  std::vector<Diagnostic> diagnostics;
  std::string source = "error 5 " + std::string(20, 'T') + "\n";
  for (int i = 0; i < 7; ++i) source += "|" + std::string(30, 'x') + "\n";
  ParseErrorSource(source, diagnostics);
  EXPECT_TRUE(diagnostics.empty()) << Diagnostics(diagnostics);
}

const std::vector<BadSource> kBadSources = {
    {"line too long", "error 1 T\n|" + std::string(31, 'x') + "\n", 2, "31 characters long; at most 30"},
    {"title too long", "error 1 " + std::string(21, 'T') + "\n|x\n", 1, "21 characters long; at most 20"},
    {"eight lines", "error 1 T\n|1\n|2\n|3\n|4\n|5\n|6\n|7\n|8\n", 9, "more than 7 lines"},
    {"duplicate number", "error 1 T\n|x\nerror 1 U\n|y\n", 3, "given twice"},
    {"numbers going down", "error 2 T\n|x\nerror 1 U\n|y\n", 3, "comes after error 2"},
    {"no title", "error 1\n|x\n", 1, "no title"},
    {"no lines", "error 1 T\nerror 2 U\n|y\n", 1, "no text lines"},
    {"text before any message", "|stray\nerror 1 T\n|x\n", 1, "before the first"},
    {"number that is no number", "error x T\n|x\n", 1, "number must be 0 to 999"},
    {"number too large", "error 1000 T\n|x\n", 1, "number must be 0 to 999"},
    {"number run into the title", "error 12T\n|x\n", 1, "blank expected"},
    {"unknown line", "error 1 T\n|x\nmessage 2 U\n", 3, "expected"},
    {"character outside ASCII", "error 1 T\n|caf\xc3\xa9\n", 2, "not printable ASCII"},
    {"tab in a line", "error 1 T\n|a\tb\n", 2, "not printable ASCII"},
    {"nothing at all", "# only a comment\n", 0, "no error messages"},
};

TEST(ErrorSource, RejectsFaultySources) {
  ExpectDiagnostics(kBadSources, [](std::string_view source, std::vector<Diagnostic>& d) { ParseErrorSource(source, d); });
}

}  // namespace
}  // namespace tools
