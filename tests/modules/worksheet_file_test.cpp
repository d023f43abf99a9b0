/*
 * Saves a filled worksheet to bytes or to a file, reads it back, and checks both what survives and
 * which damage is refused. Most tests share one fixture, whose SetUp stores known cells, names and
 * settings, and whose Encoded turns them into a good file in memory. The damage tests copy those
 * bytes, change a few at computed offsets, and mend the checksum when the change must get past it.
 * Reading fills a WorksheetFileContents first; a worksheet changes only when ApplyWorksheetFile or
 * CombineWorksheetFile is then given those contents. The last tests need no fixture and check the
 * checksum and the file name rule alone.
 */
#include "frame/modules/worksheet_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "formula/extract_chunks.h"
#include "frame/modules/data/data_settings.h"
#include "frame/modules/graph_settings.h"
#include "model/cell_record.h"
#include "platform/file_services.h"
#include "tests/modules/worksheet_file_cells.h"
#include "tests/setup/temp_folder.h"

namespace modules {
namespace {

using testing_files::TempFolder;

// Builds a formula record whose format, decimals, value, scan position and recalculation state are
// all set to distinct nonzero values, so that a byte comparison after a round trip shows a field
// that was lost or swapped.
model::CellRecord FormulaRecord(model::CellKind kind, std::vector<std::uint8_t> tokens, std::string text) {
  model::CellRecord r = model::CellRecord::Formula(kind, tokens);
  r.SetTextPart(text);
  model::SetRecordFormat(r.data(), 0x85);
  model::SetRecordDecimals(r.data(), 3);
  model::SetRecordValue(r.data(), real::Real::FromDouble(2.5));
  model::SetScanPosition(r.data(), 7);
  model::SetRecalcState(r.data(), 1);
  return r;
}

// A worksheet with every cell kind, names and settings different from the
// defaults.
class FilledWorksheet : public testing::Test {
 protected:
  void SetUp() override {
    auto& s = ws.settings;
    // Offsets further down rely on this lock having four characters: kDefaultFormatAt counts 5
    // bytes for it and the bad view case 1 + 4. Another length here moves the fields that those
    // tests overwrite.
    s.lock = "K3y!";
    s.currentCell = {3, 4, 5};
    s.view = model::View::Top;
    s.firstColumn = 10;
    s.firstRow = 20;
    s.labelAlignment = 2;
    s.autoRecalc = false;
    s.recalcPending = true;
    s.zeroSuppression = true;
    s.defaultFormat = 3;
    s.defaultDecimals = 5;
    s.defaultSetupIndex = 4;
    s.defaultColumnWidth = 12;
    s.views[0].titles = {true, {1, 2, 3}, {4, 5, 6}};
    s.views[0].widths = {{-1, 2, 15}, {7, 3, 4}};
    s.views[5].pageFormats = {{9, 2, 1}, {511, 17, 0}};
    ws.cells.StoreCell({0, 0, 0}, model::CellRecord::Number(real::Real::FromDouble(1234.5), 0x82, 2).data());
    // This is the last cell on each axis, so a combine that shifts it by even one column drops it.
    // The combine test counts on that.
    ws.cells.StoreCell({511, 511, 511}, model::CellRecord::Label("'far corner", 0x80).data());
    ws.cells.StoreCell({1, 0, 0}, model::CellRecord::Format(0x84, 1).data());
    // Eight token bytes: a code, a second byte, then three two-byte coordinates with the low byte
    // first. The test of impossible token streams overwrites bytes 0 to 3 of this cell, so its
    // address and stream length matter there.
    ws.cells.StoreCell({2, 0, 0}, FormulaRecord(model::CellKind::Formula, {1, 0, 1, 0, 2, 0, 0, 0}, "").data());
    ws.cells.StoreCell({3, 0, 0}, FormulaRecord(model::CellKind::TxtForm, {6, 2, 'h', 'i'}, "text result").data());
    // The stream is one number token, its code 0 followed by the six bytes of a real.
    // ValuesThatStandForOthersAreReadPlainly overwrites those six bytes.
    ws.cells.StoreCell({4, 0, 1}, FormulaRecord(model::CellKind::Error, {0, 0x81, 0, 0, 0, 0, 0}, "").data());
    ws.names.DefineRangeName("TOTALS", true, {0, 0, 0}, {5, 5, 0});
    ws.names.DefineRangeName("A", true, {1, 1, 1}, {1, 1, 1});
    extras.description = "Quarterly figures";
    extras.print.block = {{0, 0, 0}, {9, 9, 0}};
    extras.print.block_defined = true;
    extras.print.borders[1] = {{0, 1, 0}, {0, 2, 0}};
    extras.print.border_defined[1] = true;
    extras.search.find = "north";
    extras.search.replace = "south";
    extras.search.ignore_case = true;
    extras.search.by_column = true;
    data::DataSettings sort;
    sort.sort_block_set = true;
    sort.sort_block = {{0, 1, 0}, {5, 9, 0}};
    sort.keys[0] = data::SortKey{true, {2, 1, 0}, true, false};
    // The bytes come from the module's own encoder because the reader checks them: settings bytes
    // that the data module never writes make the whole file damaged, as one of the bad files
    // shows.
    extras.module_data[ModuleDataId::kData] = data::EncodeDataSettings(sort);
    extras.module_data[ModuleDataId::kGraphs] = EncodeGraphBook(GraphBook{});
    ws.settings.protection = true;  // last, so the stores above pass
  }
  // The fault hook is not part of the fixture and would outlive it. Clearing it here keeps a test
  // that ends early from making the saves of later tests fail.
  void TearDown() override { platform::SetWriteFaultHook({}); }

  // Without a block the whole worksheet is encoded; with one, only the cells inside it, while the
  // settings still go in complete.
  std::vector<std::uint8_t> Encoded(const std::optional<model::Block>& block = std::nullopt) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(EncodeWorksheetFile(ws, extras, block, bytes));
    return bytes;
  }

  model::Worksheet ws;
  WorksheetExtras extras;
  TempFolder folder;
};

// Walks the two linked lists in step, so the order of the names counts as well as their contents.
// The loop stops at the shorter list, and the two null checks after it catch a list that has names
// left over.
void ExpectSameNames(model::RangeNames& a, model::RangeNames& b) {
  const model::RangeName* x = a.First();
  const model::RangeName* y = b.First();
  for (; x != nullptr && y != nullptr; x = x->next.get(), y = y->next.get()) {
    EXPECT_EQ(x->name, y->name);
    EXPECT_EQ(x->first, y->first);
    EXPECT_EQ(x->last, y->last);
  }
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(y, nullptr);
}

// The target worksheet starts with a cell, a name and the modified flag of its own, so the test
// also shows that applying a file replaces what was there instead of adding to it.
TEST_F(FilledWorksheet, SaveAndRetrieveKeepEveryRecordByteAndSetting) {
  const std::string path = folder.Path("BUDGET.TBS");
  ASSERT_EQ(WriteWorksheetFile(path, ws, extras, std::nullopt), 0);

  model::Worksheet back;
  back.cells.StoreCell({7, 7, 7}, model::CellRecord::Number(real::Real::FromDouble(9)).data());  // must go
  back.names.DefineRangeName("OLD", true, {0, 0, 0}, {0, 0, 0});
  back.modified = true;
  WorksheetFileContents contents;
  ASSERT_EQ(ReadWorksheetFile(folder.Path("budget.tbs"), contents), 0) << "opened without regard to case";
  WorksheetExtras back_extras;
  ASSERT_TRUE(ApplyWorksheetFile(contents, back, back_extras));

  EXPECT_EQ(CellBytes(back), CellBytes(ws));
  EXPECT_EQ(back.settings, ws.settings);
  ExpectSameNames(back.names, ws.names);
  EXPECT_EQ(back_extras.description, extras.description);
  EXPECT_EQ(back_extras.print.block, extras.print.block);
  EXPECT_EQ(back_extras.print.borders, extras.print.borders);
  EXPECT_EQ(back_extras.print.border_defined, extras.print.border_defined);
  EXPECT_EQ(back_extras.search.find, extras.search.find);
  EXPECT_EQ(back_extras.search.replace, extras.search.replace);
  EXPECT_TRUE(back_extras.search.ignore_case);
  EXPECT_TRUE(back_extras.search.by_column);
  EXPECT_EQ(back_extras.module_data, extras.module_data);
  // The flag was set before the file was applied, so it is the applying that must clear it.
  EXPECT_FALSE(back.modified);
  // The formula cells are on the chain again: saving the copy gives the same file.
  EXPECT_EQ(Encoded(), [&] {
    std::vector<std::uint8_t> again;
    EXPECT_TRUE(EncodeWorksheetFile(back, back_extras, std::nullopt, again));
    return again;
  }());
}

TEST_F(FilledWorksheet, BlockSaveWritesOnlyTheBlocksCells) {
  WorksheetFileContents contents;
  // The corners are given in falling order, 3 before 1, and must still mean columns 1 to 3. That
  // takes in the format cell and two formula cells, and leaves out the cells at 0, 4 and 511.
  ASSERT_EQ(DecodeWorksheetFile(Encoded(model::Block{{3, 0, 0}, {1, 0, 0}}), contents), WorksheetFileError::kNone);
  ASSERT_EQ(contents.cells.size(), 3u);
  for (const SavedCell& c : contents.cells) EXPECT_TRUE(c.address.axis1 >= 1 && c.address.axis1 <= 3);
  EXPECT_EQ(contents.settings, ws.settings);
}

// Combining moves cells by the distance between the source's low corner and the target cell. Cells
// that land outside the worksheet are dropped without making the call fail.
TEST_F(FilledWorksheet, CombinePlacesTheFileOrABlockAtTheCellPointer) {
  WorksheetFileContents contents;
  ASSERT_EQ(DecodeWorksheetFile(Encoded(), contents), WorksheetFileError::kNone);
  auto before = CellBytes(ws);

  model::Worksheet all;
  // With no block the source corner is 0,0,0, so each cell moves ten columns: 0 goes to 10, while
  // 511 would go to 521 and is left out.
  ASSERT_TRUE(CombineWorksheetFile(contents, all, std::nullopt, {10, 0, 0}));
  auto got = CellBytes(all);
  EXPECT_EQ(got.size(), before.size() - 1) << "the far corner falls outside";
  std::vector<std::uint8_t> number = before[{0, 0, 0}];
  EXPECT_EQ((got[{10, 0, 0}]), number);

  model::Worksheet part;
  part.cells.StoreCell({0, 0, 0}, model::CellRecord::Number(real::Real::FromDouble(5)).data());
  // The block's corners are reversed again. Its low corner 2,0,0 lands on 0,5,2 and 3,0,0 on
  // 1,5,2; with the number already at 0,0,0 that makes three cells, as combining keeps what the
  // worksheet holds.
  ASSERT_TRUE(CombineWorksheetFile(contents, part, model::Block{{3, 0, 0}, {2, 0, 0}}, {0, 5, 2}));
  got = CellBytes(part);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got.count({0, 0, 0}));
  EXPECT_EQ(model::RecordKindByte((got[{0, 5, 2}]).data()), static_cast<std::uint8_t>(model::CellKind::Formula));
  EXPECT_EQ(model::RecordKindByte((got[{1, 5, 2}]).data()), static_cast<std::uint8_t>(model::CellKind::TxtForm));
  // A stored cell carries its own address, which must be the new place and not the 3,0,0 it had in
  // the file.
  EXPECT_EQ(model::OwnAddress(part.cells.FindCell({1, 5, 2})), (model::CellAddress{1, 5, 2}));
}

// Changes made to a good file, and the error each must give.
struct BadFile {
  const char* what;
  // Runs on a fresh copy of the good file. A change to the body must end with Rechecksum if a
  // later check is to be reached, as otherwise the checksum alone would refuse the file.
  std::function<void(std::vector<std::uint8_t>&)> change;
  WorksheetFileError error;
};

// The checksum covers what follows the header and is kept in the header itself. Call this after
// the last change to the body; a change to header bytes alone does not alter the result.
void Rechecksum(std::vector<std::uint8_t>& b) {
  model::WriteU32(b.data() + kHeaderChecksumOffset, WorksheetChecksum(std::span(b).subspan(kWorksheetHeaderSize)));
}

// Where the module section starts: after the five sections before it.
std::size_t ModuleSectionOffset(const std::vector<std::uint8_t>& b) {
  std::size_t at = kWorksheetHeaderSize;
  // Each section starts with an id byte and a 32-bit length of its contents, so the next one is
  // found by adding the header size and that length. Five steps pass sections 1 to 5.
  for (int i = 1; i < 6; ++i) at += kSectionHeaderSize + model::ReadU32(b.data() + at + 1);
  return at;
}

// The module section's contents replaced by `contents`, the body's length
// and checksum mended; `contents` empty and `version1` drop the section.
void ReplaceModuleSection(std::vector<std::uint8_t>& b, std::vector<std::uint8_t> contents, bool version1 = false) {
  // Both ends of the old section are worked out before anything is erased, since the length is
  // read from the bytes about to go.
  const std::size_t at = ModuleSectionOffset(b);
  const std::size_t old_end = at + kSectionHeaderSize + model::ReadU32(b.data() + at + 1);
  std::vector<std::uint8_t> section;
  if (!version1) {
    section.resize(kSectionHeaderSize);
    section[0] = static_cast<std::uint8_t>(WorksheetSection::kModules);
    model::WriteU32(section.data() + 1, static_cast<std::uint32_t>(contents.size()));
    section.insert(section.end(), contents.begin(), contents.end());
  }
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(old_end));
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), section.begin(), section.end());
  // A version 1 header also counts one section fewer. Changing the version alone gives a file that
  // is refused, which is a case of its own among the bad files.
  if (version1) {
    b[kHeaderVersionOffset] = 1;
    b[kHeaderSectionsOffset] = static_cast<std::uint8_t>(kWorksheetSectionCount - 1);
  }
  // The new section may differ in size from the old one, so the body length is taken from the
  // final size of the file. With the old length the file would be refused for its length before
  // its modules were looked at.
  model::WriteU32(b.data() + kHeaderBodyLengthOffset, static_cast<std::uint32_t>(b.size() - kWorksheetHeaderSize));
  Rechecksum(b);
}

// Offset of the first cell entry's record (after the cell count and the chunk header).
std::size_t FirstRecordOffset(const std::vector<std::uint8_t>& b) {
  // Steps over all sections but the last, which holds the cells. There the section header, a
  // four-byte cell count, the chunk header and the entry header come before the first record.
  std::size_t at = kWorksheetHeaderSize;
  for (std::size_t i = 1; i < kWorksheetSectionCount; ++i) at += kSectionHeaderSize + model::ReadU32(b.data() + at + 1);
  return at + kSectionHeaderSize + 4 + formula::kExtractChunkHeaderSize + formula::kExtractEntryHeaderSize;
}

TEST_F(FilledWorksheet, BadFilesAreRefusedAndLeaveTheWorksheetAsItWas) {
  // The expected errors show which check wins: a wrong signature is foreign even in a short file,
  // eight bytes with the right one are truncated, and extra bytes at the end are damage. In the
  // module cases an entry is an id, a four-byte length with the low byte first, and its data: {1,
  // 9, 0, 0, 0, 0xAA} promises nine bytes and has one, and the ten-byte case holds two empty
  // entries with ids 2 and 1.
  const std::vector<BadFile> cases = {
      {"empty file", [](auto& b) { b.clear(); }, WorksheetFileError::kForeign},
      {"another program's file", [](auto& b) { b[0] = 'P'; b[1] = 'K'; }, WorksheetFileError::kForeign},
      {"text file", [](auto& b) { b.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }, WorksheetFileError::kForeign},
      {"magic only", [](auto& b) { b.resize(8); }, WorksheetFileError::kTruncated},
      {"cut in the header", [](auto& b) { b.resize(15); }, WorksheetFileError::kTruncated},
      {"cut in the cells", [](auto& b) { b.resize(b.size() - 7); }, WorksheetFileError::kTruncated},
      {"header only", [](auto& b) { b.resize(kWorksheetHeaderSize); }, WorksheetFileError::kTruncated},
      {"newer version", [](auto& b) { b[kHeaderVersionOffset] = kWorksheetVersion + 1; }, WorksheetFileError::kNewerVersion},
      {"version 1 with the module section",
       [](auto& b) {
         b[kHeaderVersionOffset] = 1;
         Rechecksum(b);
       },
       WorksheetFileError::kDamaged},
      {"module bytes of no module, checksum redone",
       [](auto& b) { ReplaceModuleSection(b, {0x7F, 1, 0, 0, 0, 0xAA}); },
       WorksheetFileError::kDamaged},
      {"module ids not rising, checksum redone",
       [](auto& b) { ReplaceModuleSection(b, {2, 0, 0, 0, 0, 1, 0, 0, 0, 0}); },
       WorksheetFileError::kDamaged},
      {"sort and query settings the data module never writes, checksum redone",
       [](auto& b) { ReplaceModuleSection(b, {2, 3, 0, 0, 0, 1, 2, 3}); },
       WorksheetFileError::kDamaged},
      {"module bytes past their section, checksum redone",
       [](auto& b) { ReplaceModuleSection(b, {1, 9, 0, 0, 0, 0xAA}); },
       WorksheetFileError::kDamaged},
      {"version 0", [](auto& b) { b[kHeaderVersionOffset] = 0; }, WorksheetFileError::kDamaged},
      {"bytes after the end", [](auto& b) { b.push_back(0); }, WorksheetFileError::kDamaged},
      {"one bit flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }, WorksheetFileError::kDamaged},
      {"bad view, checksum redone",
       [](auto& b) {
         // The lock takes 1 + 4 bytes and the current cell three two-byte coordinates, so the view
         // is byte 11 of the settings, counted from 0.
         b[kWorksheetHeaderSize + kSectionHeaderSize + 1 + 4 + 6] = 9;  // lock "K3y!" then the current cell
         Rechecksum(b);
       },
       WorksheetFileError::kDamaged},
      {"bad cell kind, checksum redone",
       [](auto& b) {
         b[FirstRecordOffset(b)] = 7;
         Rechecksum(b);
       },
       WorksheetFileError::kDamaged},
      {"record length past its entry, checksum redone",
       [](auto& b) {
         // Only the length inside the record grows; the size in the entry header stays, so the two
         // no longer agree and the reader must not follow the larger one.
         b[FirstRecordOffset(b) + model::kFormulaLengthOffset] = 200;
         Rechecksum(b);
       },
       WorksheetFileError::kDamaged},
      {"a cell given twice, checksum redone",
       [](auto& b) {
         // The second entry of the first chunk names the first one's cell.
         const std::size_t first = FirstRecordOffset(b);
         // An entry header is eight bytes: a two-byte record size, low byte first, then a six-byte
         // address. Seen from the record, the size is therefore at -8 and -7 and the address
         // starts at -6.
         const std::size_t first_size = b[first - 8] | (b[first - 7] << 8);
         // The second entry begins right after the first record, and the 2 skips its size bytes,
         // so only its address is overwritten and the entry still reads correctly in other
         // respects.
         std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(first - 6), 6,
                     b.begin() + static_cast<std::ptrdiff_t>(first + first_size + 2));
         Rechecksum(b);
       },
       WorksheetFileError::kDamaged},
      {"section out of order, checksum redone",
       [](auto& b) {
         // This is the id byte of the first section, so the ids no longer come in the order the
         // reader expects.
         b[kWorksheetHeaderSize] = 2;
         Rechecksum(b);
       },
       WorksheetFileError::kDamaged},
  };
  const std::vector<std::uint8_t> good = Encoded();
  const auto cells_before = CellBytes(ws);
  const model::WorksheetSettings settings_before = ws.settings;
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = good;
    c.change(bytes);
    folder.Write("BAD.TBS", bytes);
    WorksheetFileContents contents;
    // The same damage is judged twice, once through the file on disk and once from memory, and the
    // error number must match the verdict of the decoder.
    EXPECT_EQ(ReadWorksheetFile(folder.Path("BAD.TBS"), contents), ErrorNumberFor(c.error));
    EXPECT_EQ(DecodeWorksheetFile(bytes, contents), c.error);
    EXPECT_EQ(CellBytes(ws), cells_before);
    EXPECT_EQ(ws.settings, settings_before);
  }
}

// Offset of the record of the cell at `a` (the fixture's cells fit in one chunk).
std::size_t RecordOffsetAt(const std::vector<std::uint8_t>& b, model::CellAddress a) {
  // Goes from entry to entry, starting at the header of the first. Each step adds the eight-byte
  // header and the record size; no chunk header is stepped over, so cells in a second chunk would
  // not be found.
  for (std::size_t at = FirstRecordOffset(b) - formula::kExtractEntryHeaderSize; at + 8 < b.size();) {
    if (model::ReadAddressBytes(b.data() + at + 2) == a) return at + formula::kExtractEntryHeaderSize;
    at += formula::kExtractEntryHeaderSize + (b[at] | (b[at + 1] << 8));
  }
  // Offset 0 is only a placeholder after the failure is recorded; a caller that goes on would be
  // changing bytes counted from the start of the file.
  ADD_FAILURE() << "no record for the cell";
  return 0;
}

// A file of the first version has no module section: it reads as one
// whose modules keep nothing.
TEST_F(FilledWorksheet, FilesWithoutTheModuleSectionStillRead) {
  std::vector<std::uint8_t> bytes = Encoded();
  ReplaceModuleSection(bytes, {}, true);
  WorksheetFileContents contents;
  ASSERT_EQ(DecodeWorksheetFile(bytes, contents), WorksheetFileError::kNone);
  // Only the module data is absent. The print and search extras and the cells have sections of
  // their own and must come through, although the cells now start earlier in the file.
  EXPECT_TRUE(contents.extras.module_data.empty());
  EXPECT_EQ(contents.extras.search.find, "north");
  EXPECT_EQ(contents.cells.size(), CellBytes(ws).size());
}

// The default format byte of the settings: after the lock "K3y!", the
// current cell, the view, the first column and row and five yes/no and
// alignment bytes; the default decimals, setup index and width follow it.
constexpr std::size_t kDefaultFormatAt = kWorksheetHeaderSize + kSectionHeaderSize + 5 + 6 + 1 + 4 + 5;

TEST_F(FilledWorksheet, FieldsOutOfTheirRangeRefuseTheFile) {
  struct Row {
    const char* what;
    // A function and not a plain offset, because a cell's fields must be looked up in the bytes
    // while the settings lie at a fixed place.
    std::function<std::size_t(const std::vector<std::uint8_t>&)> at;
    std::uint8_t value;
  };
  const model::CellAddress number{0, 0, 0};
  // Here k counts bytes from the default format: 0 is the format, 1 the decimals, 2 the setup
  // index and 3 the column width.
  auto setting = [](std::size_t k) { return [k](const std::vector<std::uint8_t>&) { return kDefaultFormatAt + k; }; };
  auto field = [number](std::size_t k) {
    return [number, k](const std::vector<std::uint8_t>& b) { return RecordOffsetAt(b, number) + k; };
  };
  const Row rows[] = {
      {"default format code", setting(0), 20},
      {"default decimals", setting(1), 12},
      {"default setup index", setting(2), 17},
      {"default column width 0", setting(3), 0},
      {"default column width", setting(3), 241},
      {"cell format code", field(model::kFormatOffset), 0x80 | 20},
      {"cell decimals", field(model::kDecimalsOffset), 12},
      {"cell setup index", field(model::kSetupOffset), 17},
  };
  const std::vector<std::uint8_t> good = Encoded();
  for (const Row& row : rows) {
    std::vector<std::uint8_t> bytes = good;
    bytes[row.at(bytes)] = row.value;
    Rechecksum(bytes);
    folder.Write("BAD.TBS", bytes);
    WorksheetFileContents contents;
    // A readable field with a value beyond its range has a verdict of its own, apart from
    // kDamaged, and so a separate error number when the file is read from disk.
    EXPECT_EQ(DecodeWorksheetFile(bytes, contents), WorksheetFileError::kOutOfRange) << row.what;
    EXPECT_EQ(ReadWorksheetFile(folder.Path("BAD.TBS"), contents), 80) << row.what;
  }
}

// Token streams the compiler cannot make, in a file whose checksum is right.
TEST_F(FilledWorksheet, FormulaRecordsTheCompilerCouldNotMakeAreDamage) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes;  // at the token area of the formula
  };
  // The first row leaves the bytes 1 7 0 2 2 0 0 0, where 0 2 is column 512, one past the last. In
  // the third, code 0 turns the first seven bytes into a number token, and the eighth, also 0,
  // starts another with no bytes left for its value.
  const Row rows[] = {
      {"absolute reference past the last column", {{1, 7}, {2, 0}, {3, 2}}},
      {"code that is no token", {{0, 3}}},
      {"number token running past the stream", {{0, 0}}},
      {"operator without operands", {{0, 21}}},
  };
  const std::vector<std::uint8_t> good = Encoded();
  // Found once in the good file; the changes replace bytes without moving them, so the offset
  // holds for each copy.
  const std::size_t tokens = RecordOffsetAt(good, {2, 0, 0}) + model::kTokenOffset;
  for (const Row& row : rows) {
    std::vector<std::uint8_t> bytes = good;
    for (const auto& [at, value] : row.changes) bytes[tokens + at] = value;
    Rechecksum(bytes);
    WorksheetFileContents contents;
    EXPECT_EQ(DecodeWorksheetFile(bytes, contents), WorksheetFileError::kDamaged) << row.what;
  }
}

// A real whose exponent byte is 0 is zero whatever its other bytes hold; a
// setup index 0 stands for 1. The reader stores both plainly, so that no
// later step sees the odd form.
TEST_F(FilledWorksheet, ValuesThatStandForOthersAreReadPlainly) {
  std::vector<std::uint8_t> bytes = Encoded();
  bytes[kDefaultFormatAt + 2] = 0;
  const std::size_t number = RecordOffsetAt(bytes, {0, 0, 0});
  const std::uint8_t odd_zero[] = {0, 0x12, 0, 0, 0x12, 0x80};
  std::copy(std::begin(odd_zero), std::end(odd_zero), bytes.begin() + number + model::kValueOffset);
  bytes[number + model::kSetupOffset] = 0;
  // The 1 steps over the token's code to the six bytes of its real. Zeros must be made plain
  // inside formulas too, and not just in the value field of a record.
  const std::size_t constant = RecordOffsetAt(bytes, {4, 0, 1}) + model::kTokenOffset + 1;
  std::copy(std::begin(odd_zero), std::end(odd_zero), bytes.begin() + constant);
  Rechecksum(bytes);
  WorksheetFileContents contents;
  ASSERT_EQ(DecodeWorksheetFile(bytes, contents), WorksheetFileError::kNone);
  EXPECT_EQ(contents.settings.defaultSetupIndex, 1);
  const std::vector<std::uint8_t> zero(model::kValueBytes, 0);
  for (const SavedCell& cell : contents.cells) {
    // Records are read from the bytes kept in the contents, so the plain forms must have been
    // written there by the decoding itself.
    const std::uint8_t* record = contents.Record(cell);
    if (cell.address == model::CellAddress{0, 0, 0}) {
      EXPECT_EQ(std::vector<std::uint8_t>(record + model::kValueOffset, record + model::kValueOffset + 6), zero);
      EXPECT_EQ(model::RecordSetupIndex(record), 1);
    }
    if (cell.address == model::CellAddress{4, 0, 1}) {
      EXPECT_EQ(std::vector<std::uint8_t>(model::TokenArea(record) + 1, model::TokenArea(record) + 7), zero);
    }
  }
}

TEST_F(FilledWorksheet, MissingFileGivesTheFileNotFoundError) {
  WorksheetFileContents contents;
  EXPECT_EQ(ReadWorksheetFile(folder.Path("NONE.TBS"), contents), 50);
}

// A save must not touch the old file until the new one is complete. Each of the four writing steps
// is made to fail in turn, and after each the old three bytes must still be there.
TEST_F(FilledWorksheet, FailedSaveLeavesThePreviousFile) {
  const std::string path = folder.Path("KEEP.TBS");
  folder.Write("KEEP.TBS", {1, 2, 3});
  for (platform::WriteStep step : {platform::WriteStep::kCreate, platform::WriteStep::kWrite,
                                   platform::WriteStep::kFlush, platform::WriteStep::kRename}) {
    // The hook is asked at each step and answers true for the one that is to fail; setting it
    // again replaces the one from the round before.
    platform::SetWriteFaultHook([step](platform::WriteStep s) { return s == step; });
    EXPECT_NE(WriteWorksheetFile(path, ws, extras, std::nullopt), 0);
    EXPECT_EQ(folder.Read("KEEP.TBS"), (std::vector<std::uint8_t>{1, 2, 3}));
  }
  platform::SetWriteFaultHook({});
  // Counts the entries in the folder: KEEP.TBS must be the only one after four failed saves.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1) << "no temporary file left";
}

// Files far larger than any worksheet that costs nothing on disk: the
// reader must look at the signature and the header's length before it reads
// the rest (reading these whole would take gigabytes of memory).
TEST_F(FilledWorksheet, HugeFilesAreJudgedByTheirFirstBytes) {
  // Six GiB, more than 32 bits can count. The shift is done in uintmax_t because 6 << 30 does not
  // fit in a 32-bit int.
  constexpr std::uintmax_t kHuge = std::uintmax_t{6} << 30;
  std::vector<std::uint8_t> worksheet = Encoded();
  // Keeps a genuine header that still states the small body's length, so a file of six GiB
  // contradicts it and can be refused from the header alone.
  worksheet.resize(kWorksheetHeaderSize);
  struct Row {
    const char* what;
    std::vector<std::uint8_t> head;
    int error;
  };
  const Row rows[] = {
      {"another program's file", {'P', 'K', 3, 4}, ErrorNumberFor(WorksheetFileError::kForeign)},
      {"a worksheet header with a sparse tail", worksheet, ErrorNumberFor(WorksheetFileError::kDamaged)},
  };
  for (const Row& row : rows) {
    folder.Write("HUGE.TBS", row.head);
    // Lengthens the file without writing data; the added part reads as zeros and takes no space on
    // file systems with sparse files.
    std::filesystem::resize_file(folder.Path("HUGE.TBS"), kHuge);
    WorksheetFileContents contents;
    EXPECT_EQ(ReadWorksheetFile(folder.Path("HUGE.TBS"), contents), row.error) << row.what;
    // Only the signature counts here, so the header with the wrong length is still taken for a
    // worksheet although reading it fails.
    EXPECT_EQ(IsWorksheetFile(folder.Path("HUGE.TBS")), row.head[0] == 'T') << row.what;
  }
}

TEST_F(FilledWorksheet, OnlyRegularFilesWithTheSignatureAreWorksheets) {
  ASSERT_EQ(WriteWorksheetFile(folder.Path("GOOD.TBS"), ws, extras, std::nullopt), 0);
  folder.Write("TEXT.TBS", {'T', 'B', 'S', 'H', 'E', 'E'});
  // Opening a named pipe for reading normally blocks until something opens it for writing, so a
  // reader that did not check the file type first would hang this test.
  ASSERT_EQ(::mkfifo(folder.Path("PIPE.TBS").c_str(), 0600), 0);
  // The target is relative to the folder that holds the link, so the bare name is enough.
  std::filesystem::create_symlink("GOOD.TBS", folder.Path("LINK.TBS"));
  EXPECT_TRUE(IsWorksheetFile(folder.Path("good.tbs")));
  EXPECT_TRUE(IsWorksheetFile(folder.Path("LINK.TBS")));
  EXPECT_FALSE(IsWorksheetFile(folder.Path("TEXT.TBS")));
  EXPECT_FALSE(IsWorksheetFile(folder.Path("PIPE.TBS")));
  EXPECT_FALSE(IsWorksheetFile(folder.Path("NONE.TBS")));
  WorksheetFileContents contents;
  EXPECT_EQ(ReadWorksheetFile(folder.Path("PIPE.TBS"), contents), 53) << "refused at once, not waited on";
}

// CRC-32 one bit a step, with no table: what the eight-byte steps of the
// program are compared with.
std::uint32_t ChecksumBitByBit(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// The eight-byte steps against the bit steps, on random bytes of every
// length up to a few hundred and at every start within a word; and the
// standard check value of CRC-32.
TEST(WorksheetChecksum, EightByteStepsGiveTheBitByBitChecksum) {
  const std::string check = "123456789";
  EXPECT_EQ(WorksheetChecksum(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
            0xCBF43926u);
  // The fixed seed gives the same bytes and lengths on each run, so a failure can be repeated from
  // the start and length it prints.
  std::mt19937 random(3);
  std::vector<std::uint8_t> bytes(600);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  for (std::size_t start = 0; start < 8; ++start) {
    // Begins with the empty span and grows by 1 to 7 bytes, never by a whole eight, so the tail
    // left after the last full step differs from one round to the next.
    for (std::size_t length = 0; start + length <= bytes.size(); length += 1 + random() % 7) {
      const auto part = std::span<const std::uint8_t>(bytes).subspan(start, length);
      ASSERT_EQ(WorksheetChecksum(part), ChecksumBitByBit(part)) << start << " " << length;
    }
  }
}

TEST(WorksheetFileName, AddsTheExtensionOnlyWhenThereIsNone) {
  EXPECT_EQ(WorksheetFileName("BUDGET"), "BUDGET.TBS");
  EXPECT_EQ(WorksheetFileName("budget.old"), "budget.old");
  // Only a dot in the last part of the path counts as an extension; the one in the folder's name
  // must not stop the extension from being added.
  EXPECT_EQ(WorksheetFileName("dir.v2/budget"), "dir.v2/budget.TBS");
}

}  // namespace
}  // namespace modules
