// ScanWorksheetFile checks a file as DecodeWorksheetFile does: the same
// verdict for every damage, the same cells at the same offsets for a file
// that passes, in a small file and in one large enough for its checksum to
// be taken in parts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"

namespace modules {
namespace {

// `labels` long labels and a number in a worksheet file.
std::vector<std::uint8_t> FileOf(int labels) {
  model::Worksheet ws;
  for (int i = 0; i < labels; ++i) {
    const model::CellAddress a{static_cast<std::int16_t>(i % 400), static_cast<std::int16_t>(i / 400 % 400),
                               static_cast<std::int16_t>(i / 160000)};
    ws.cells.StoreCell(a, model::CellRecord::Label("'" + std::string(250, static_cast<char>('a' + i % 26))).data());
  }
  ws.cells.StoreCell({5, 450, 0}, model::CellRecord::Number(real::Real::FromInt(7)).data());
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(EncodeWorksheetFile(ws, {}, std::nullopt, bytes));
  return bytes;
}

// The offset of the first record of the cells section.
std::size_t FirstRecord(const std::vector<std::uint8_t>& bytes) {
  WorksheetFileContents contents;
  EXPECT_EQ(DecodeWorksheetFile(bytes, contents), WorksheetFileError::kNone);
  return contents.cells.front().offset;
}

void MendChecksum(std::vector<std::uint8_t>& bytes) {
  model::WriteU32(bytes.data() + kHeaderChecksumOffset,
                  WorksheetChecksum(std::span(bytes).subspan(kWorksheetHeaderSize)));
}

struct Damage {
  const char* name;
  // Changes the file; `record` is the offset of its first record.
  void (*apply)(std::vector<std::uint8_t>& bytes, std::size_t record);
};

const Damage kDamages[] = {
    {"None", [](std::vector<std::uint8_t>&, std::size_t) {}},
    {"FirstBodyByte", [](std::vector<std::uint8_t>& b, std::size_t) { b[kWorksheetHeaderSize] ^= 1; }},
    {"MiddleByte", [](std::vector<std::uint8_t>& b, std::size_t) { b[b.size() / 2] ^= 0x40; }},
    {"ThreeQuartersByte", [](std::vector<std::uint8_t>& b, std::size_t) { b[b.size() / 4 * 3 + 1] ^= 0x80; }},
    {"LastByte", [](std::vector<std::uint8_t>& b, std::size_t) { b.back() ^= 2; }},
    {"CutShort", [](std::vector<std::uint8_t>& b, std::size_t) { b.pop_back(); }},
    {"NewerVersion", [](std::vector<std::uint8_t>& b, std::size_t) { b[kHeaderVersionOffset] = 9; }},
    {"FormatOutOfRange",
     [](std::vector<std::uint8_t>& b, std::size_t record) {
       b[record + model::kFormatOffset] = 60;
       MendChecksum(b);
     }},
    {"KindUnknown",
     [](std::vector<std::uint8_t>& b, std::size_t record) {
       b[record + model::kKindOffset] = 7;
       MendChecksum(b);
     }},
    // The second cell's address made the first's, with and without a field
    // out of range as well: a cell given twice is damage before all.
    {"CellTwice",
     [](std::vector<std::uint8_t>& b, std::size_t record) {
       const std::size_t second = record + model::RecordSize(&b[record]) + 2;
       std::copy_n(&b[record - model::kAddressBytes], model::kAddressBytes, &b[second]);
       MendChecksum(b);
     }},
    {"CellTwiceAndOutOfRange",
     [](std::vector<std::uint8_t>& b, std::size_t record) {
       const std::size_t second = record + model::RecordSize(&b[record]) + 2;
       std::copy_n(&b[record - model::kAddressBytes], model::kAddressBytes, &b[second]);
       b[record + model::kDecimalsOffset] = 40;
       MendChecksum(b);
     }},
};

TEST(WorksheetFileScan, GivesTheVerdictAndCellsOfTheDecoding) {
  for (const int labels : {3, 36000}) {  // the larger file is about 9 MB
    SCOPED_TRACE(labels);
    const std::vector<std::uint8_t> file = FileOf(labels);
    const std::size_t record = FirstRecord(file);
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(damage.name);
      std::vector<std::uint8_t> bytes = file;
      damage.apply(bytes, record);
      WorksheetFileContents decoded;
      const WorksheetFileError expected = DecodeWorksheetFile(bytes, decoded);
      // The visitor refuses a cell given twice, as it is for the reader's
      // user to do.
      std::vector<std::pair<model::CellAddress, std::size_t>> seen;
      std::set<std::tuple<int, int, int>> addresses;
      WorksheetFileContents scanned;
      const WorksheetFileError error =
          ScanWorksheetFile(bytes, scanned, [&seen, &addresses](model::CellAddress a, std::size_t at) {
            seen.emplace_back(a, at);
            return addresses.insert({a.axis1, a.axis2, a.axis3}).second;
          });
      EXPECT_EQ(error, expected);
      if (expected != WorksheetFileError::kNone) continue;
      EXPECT_TRUE(scanned.cells.empty());
      EXPECT_EQ(scanned.bytes, decoded.bytes);
      EXPECT_TRUE(scanned.settings == decoded.settings);
      ASSERT_EQ(seen.size(), decoded.cells.size());
      for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, decoded.cells[i].address);
        EXPECT_EQ(seen[i].second, decoded.cells[i].offset);
      }
    }
  }
}

}  // namespace
}  // namespace modules
