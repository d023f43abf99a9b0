/*
 * Checks how help sources become fixed-size topic records and which sources are refused.
 * ParseHelpSource collects topics and diagnostics, and BuildHelpFile turns accepted topics into
 * bytes that are compared at literal offsets. The limits are tested from both sides: one source
 * filled exactly to them, and a table of sources that go past them or break another rule. Two
 * generators write the sources with very many lines.
 */
#include "tools/help_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/bad_source_cases.h"

namespace tools {
namespace {

std::string Diagnostics(const std::vector<Diagnostic>& diagnostics) { return FormatDiagnostics("src", diagnostics); }

TEST(HelpSource, CompilesTopicsIntoNumberedRecords) {
  std::vector<Diagnostic> diagnostics;
  std::vector<HelpTopic> topics = ParseHelpSource(
      "topic 0 Help Index\n"
      "|first line\n"
      "label 2 Ready state\n"
      "label 0 Back\n"
      "topic 2 Ready\n"
      "|x\n",
      diagnostics);
  ASSERT_TRUE(diagnostics.empty()) << Diagnostics(diagnostics);
  std::vector<std::uint8_t> file = BuildHelpFile(topics);
  // Topics 0 and 2 need slots 0 to 2, so the unused number 1 still takes 1841 bytes.
  ASSERT_EQ(file.size(), 3 * ui::kHelpRecordSize);

  // Title at 0, lines from 31 in slots of 76, labels from 1399 in slots of
  // 16, topic bytes from 1815.
  EXPECT_EQ(file[0], 10);
  EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 11), "Help Index");
  EXPECT_EQ(file[31], 10);
  EXPECT_EQ(std::string(file.begin() + 32, file.begin() + 42), "first line");
  EXPECT_EQ(file[31 + 76], 0);
  EXPECT_EQ(file[1399], 11);
  EXPECT_EQ(std::string(file.begin() + 1400, file.begin() + 1411), "Ready state");
  EXPECT_EQ(file[1399 + 16], 4);
  EXPECT_EQ(file[1399 + 32], 0) << "the first empty label ends the list";
  // The target topics stand apart from the label texts, one byte each in label order: 2 for Ready
  // state, 0 for Back. The single byte limits label numbers to 255.
  EXPECT_EQ(file[1815], 2);
  EXPECT_EQ(file[1816], 0);

  for (std::size_t i = ui::kHelpRecordSize; i < 2 * ui::kHelpRecordSize; ++i) ASSERT_EQ(file[i], 0) << i;
  ui::HelpRecord ready;
  std::copy_n(file.begin() + 2 * ui::kHelpRecordSize, ui::kHelpRecordSize, ready.bytes().begin());
  EXPECT_EQ(ready.Title(), "Ready");
  EXPECT_EQ(ready.LabelCount(), 0u);
}

TEST(HelpSource, AcceptsTextsThatExactlyFit) {
  std::vector<Diagnostic> diagnostics;
  // Title, line length, line count and label row are at their limits together. The labels start
  // with different letters because two with the same pick letter are refused.
  std::string source = "topic 0 " + std::string(30, 'T') + "\n";
  for (int i = 0; i < 18; ++i) source += "|" + std::string(75, 'x') + "\n";
  // Five labels of 14 and two blanks between them: 5 * 14 + 4 * 2 = 78.
  for (char c = 'A'; c < 'F'; ++c) source += "label 0 " + std::string(14, c) + "\n";
  ParseHelpSource(source, diagnostics);
  EXPECT_TRUE(diagnostics.empty()) << Diagnostics(diagnostics);
}

std::string ManyLabels(int count) {
  std::string source = "topic 0 T\n";
  for (int i = 0; i < count; ++i) source += "label 0 " + std::string(1, static_cast<char>('A' + i % 26)) + "\n";
  return source;
}

std::string ManyLines(int count) {
  std::string source = "topic 0 T\n";
  for (int i = 0; i < count; ++i) source += "|x\n";
  return source;
}

const std::vector<BadSource> kBadSources = {
    {"label to a missing topic", "topic 0 T\nlabel 7 Seven\n", 2, "topic 7, which the source does not define"},
    {"label too long", "topic 0 T\nlabel 0 " + std::string(16, 'L') + "\n", 2, "16 characters long; at most 15"},
    {"label topic beyond a byte", "topic 0 T\nlabel 256 Far\n", 2, "number must be 0 to 255"},
    {"label without text", "topic 0 T\nlabel 0\n", 2, "label without text"},
    {"two labels with one pick letter", "topic 0 T\nlabel 0 Index\nlabel 0 index again\n", 3, "same letter"},
    {"labels wider than the row", "topic 0 T\nlabel 0 " + std::string(15, 'A') + "\nlabel 0 " +
                                      std::string(15, 'B') + "\nlabel 0 " + std::string(15, 'C') + "\nlabel 0 " +
                                      std::string(15, 'D') + "\nlabel 0 " + std::string(15, 'E') + "\n",
     6, "more than 78 columns"},
    {"twenty-seven labels", ManyLabels(27), 28, "more than 26 labels"},
    {"nineteen lines", ManyLines(19), 20, "more than 18 lines"},
    {"line too long", "topic 0 T\n|" + std::string(76, 'x') + "\n", 2, "76 characters long; at most 75"},
    {"title too long", "topic 0 " + std::string(31, 'T') + "\n", 1, "31 characters long; at most 30"},
    {"no index", "topic 1 Ready\n|x\n", 0, "topic 0 (the help index) is missing"},
    {"duplicate topic", "topic 0 T\ntopic 0 U\n", 2, "given twice"},
    {"topics going down", "topic 0 T\ntopic 5 U\ntopic 4 V\n", 3, "comes after topic 5"},
    {"label before any topic", "label 0 Index\ntopic 0 T\n", 1, "before the first"},
    {"unknown line", "topic 0 T\nsee 0 Index\n", 2, "expected"},
};

TEST(HelpSource, RejectsFaultySources) {
  ExpectDiagnostics(kBadSources, [](std::string_view source, std::vector<Diagnostic>& d) { ParseHelpSource(source, d); });
}

}  // namespace
}  // namespace tools
