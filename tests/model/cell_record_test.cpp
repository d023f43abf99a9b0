/*
 * Fixes the byte layout of a cell record and the way its two variable parts, the formula area and
 * the text, share it. Records are built through the factories, changed through the setters and
 * then compared byte by byte or through the readers.
 */
#include "model/cell_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace model {
namespace {

TEST(CellRecord, BlankLayout) {
  CellRecord r;
  EXPECT_EQ(r.size(), kBlankRecordSize);
  for (std::size_t i = 0; i < kBlankRecordSize; ++i) EXPECT_EQ(r.data()[i], 0) << i;
}

TEST(CellRecord, LabelLayout) {
  CellRecord r = CellRecord::Label("'hi", 0x85);
  // Twelve fixed bytes, the last of them the text length 3, come before the text. In 0x85 the top
  // bit marks the cell unprotected and leaves format code 5.
  const std::uint8_t expected[] = {3, 0x85, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, '\'', 'h', 'i'};
  ASSERT_EQ(r.size(), sizeof expected);
  EXPECT_EQ(std::memcmp(r.data(), expected, sizeof expected), 0);
  EXPECT_EQ(RecordText(r.data()), "'hi");
  EXPECT_TRUE(IsUnprotected(RecordFormat(r.data())));
  EXPECT_EQ(FormatCode(RecordFormat(r.data())), 5);
}

TEST(CellRecord, FormulaHeaderFields) {
  const std::array<std::uint8_t, 4> tokens{9, 8, 7, 6};
  CellRecord r = CellRecord::Formula(CellKind::Formula, tokens);
  // The formula length counts the 16-byte header as well as the 4 tokens.
  EXPECT_EQ(FormulaLength(r.data()), 20u);
  EXPECT_EQ(r.size(), 32u);
  SetNextLink(r.data(), 0x11223344);
  SetPreviousLink(r.data(), kChainHead);
  SetOwnAddress(r.data(), {1, 2, 3});
  SetScanPosition(r.data(), 5);
  SetRecalcState(r.data(), 1);
  // Links take bytes 11 to 18 and the own address 19 to 24, all low byte first.
  const std::uint8_t* b = r.data();
  EXPECT_EQ(b[11], 0x44);
  EXPECT_EQ(b[14], 0x11);
  EXPECT_EQ(b[15], 0xFF);
  EXPECT_EQ(b[19], 1);
  EXPECT_EQ(b[21], 2);
  EXPECT_EQ(b[23], 3);
  EXPECT_EQ(b[25], 5);
  EXPECT_EQ(b[26], 1);
  EXPECT_EQ(b[27], 9);
  EXPECT_EQ(b[30], 6);
  EXPECT_EQ(b[31], 0) << "empty text part";
  EXPECT_EQ(TokenLength(b), 4u);
}

TEST(CellRecord, PartsKeepEachOther) {
  const std::array<std::uint8_t, 2> tokens{1, 2};
  CellRecord r = CellRecord::Formula(CellKind::TxtForm, tokens);
  r.SetTextPart("result");
  EXPECT_EQ(RecordText(r.data()), "result");
  const std::array<std::uint8_t, 20> area{};
  // The area grows from 18 to 20 bytes, so the text behind it has to move.
  r.SetFormulaArea(area);
  EXPECT_EQ(FormulaLength(r.data()), 20u);
  EXPECT_EQ(RecordText(r.data()), "result");
  EXPECT_EQ(r.size(), 12u + 20 + 6);
}

TEST(CellRecord, PartsAreCutAt255) {
  CellRecord r = CellRecord::Label(std::string(300, 'x'));
  EXPECT_EQ(TextLength(r.data()), 255u);
  std::array<std::uint8_t, 300> tokens{};
  r = CellRecord::Formula(CellKind::Formula, tokens);
  // With the header counted in, 239 tokens are kept.
  EXPECT_EQ(FormulaLength(r.data()), 255u);
  r.SetTextPart(std::string(300, 'y'));
  EXPECT_EQ(r.size(), kMaxRecordSize);
}

TEST(CellRecord, RecordFits) {
  CellRecord r = CellRecord::Label("'abc");
  EXPECT_TRUE(RecordFits(r.data(), 16));
  // A limit of 5 ends before the text length byte at offset 11.
  EXPECT_FALSE(RecordFits(r.data(), 15));
  EXPECT_FALSE(RecordFits(r.data(), 5));
}

}  // namespace
}  // namespace model
