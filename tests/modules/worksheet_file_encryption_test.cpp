// Password-protected worksheet files: the round trip keeps every byte of
// the worksheet, the file on disk holds none of its text, and a wrong
// password or any change to the file (cut short, bytes flipped, pieces
// dropped or swapped, bytes added, a made-up header) is refused.
#include "frame/modules/worksheet_file_encryption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "tests/modules/worksheet_file_cells.h"
#include "tests/setup/temp_folder.h"

namespace modules {
namespace {

using testing_files::TempFolder;

// The smallest cost Argon2id takes, so that the tests run quickly; the
// layout and the checks are the same as with the default cost.
constexpr KeyDerivationCost kQuickCost{1, kMinKeyMemoryKib};

void Password(PasswordText& password, std::string_view text) { password.Assign(text); }

bool Contains(const std::vector<std::uint8_t>& bytes, std::string_view text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class EncryptedWorksheet : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EncryptionReady());
    ws.settings.lock = "K3y!";
    ws.settings.defaultColumnWidth = 12;
    ws.cells.StoreCell({0, 0, 0}, model::CellRecord::Number(real::Real::FromDouble(1234.5), 0x82, 2).data());
    ws.cells.StoreCell({1, 0, 0}, model::CellRecord::Label("'Salary of the director", 0x80).data());
    ws.cells.StoreCell({511, 511, 511}, model::CellRecord::Label("'far corner", 0x80).data());
    ws.names.DefineRangeName("PAYROLL", true, {0, 0, 0}, {5, 5, 0});
    extras.description = "Confidential figures";
    Password(password, "correct horse");
  }

  // Enough labels for a file of three pieces.
  void FillPieces() {
    for (int row = 0; row < 500; ++row)
      for (int column = 0; column < 100; ++column)
        ws.cells.StoreCell({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 1},
                           model::CellRecord::Label("'label text of some length " + std::to_string(row * 100 + column), 0x80)
                               .data());
  }

  std::vector<std::uint8_t> Encrypted() {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(EncryptWorksheetFile(ws, extras, std::nullopt, password, kQuickCost, bytes), 0);
    return bytes;
  }

  int Open(const std::vector<std::uint8_t>& bytes, std::string_view with, WorksheetFileContents& contents) {
    PasswordText typed;
    typed.Assign(with);
    return DecodeEncryptedWorksheetFile(bytes, typed, contents);
  }
  int Open(const std::vector<std::uint8_t>& bytes, std::string_view with) {
    WorksheetFileContents contents;
    return Open(bytes, with, contents);
  }

  model::Worksheet ws;
  WorksheetExtras extras;
  PasswordText password;
  TempFolder folder;
};

TEST_F(EncryptedWorksheet, RoundTripKeepsEveryCellSettingAndName) {
  const std::string path = folder.Path("SECRET.TBS");
  ASSERT_EQ(WriteWorksheetFile(path, ws, extras, std::nullopt, &password, kQuickCost), 0);
  EXPECT_TRUE(IsWorksheetFile(path));

  WorksheetFileContents contents;
  int asked = 0;
  const PasswordQuestion ask = [&](PasswordText& typed) {
    ++asked;
    typed.Assign("correct horse");
    return false;
  };
  ASSERT_EQ(ReadWorksheetFile(path, contents, ask), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(contents.password_protected);
  model::Worksheet back;
  WorksheetExtras back_extras;
  ASSERT_TRUE(ApplyWorksheetFile(contents, back, back_extras));
  EXPECT_EQ(CellBytes(back), CellBytes(ws));
  EXPECT_EQ(back.settings, ws.settings);
  EXPECT_EQ(back_extras.description, extras.description);
  ASSERT_NE(back.names.Find("PAYROLL"), nullptr);
}

TEST_F(EncryptedWorksheet, TheFileHoldsNoneOfTheWorksheetsTextNorThePassword) {
  const std::vector<std::uint8_t> bytes = Encrypted();
  ASSERT_TRUE(StartsEncryptedWorksheet(bytes));
  for (std::string_view text : {"Salary of the director", "far corner", "PAYROLL", "Confidential", "K3y!",
                                "correct horse", "TBSHEET"})
    EXPECT_FALSE(Contains(bytes, text)) << text;
  // The same worksheet and password give another file each time (a new
  // salt and stream header).
  EXPECT_NE(Encrypted(), bytes);
}

TEST_F(EncryptedWorksheet, TheCellChunksInsideAreScrambledWithThePassword) {
  std::vector<std::uint8_t> plain;
  ASSERT_EQ(DecryptWorksheetFile(Encrypted(), password, plain), EncryptedFileError::kNone);
  EXPECT_FALSE(Contains(plain, "Salary of the director"));
  EXPECT_TRUE(Contains(plain, "Confidential figures")) << "only the cells are scrambled";
  WorksheetFileContents contents;
  EXPECT_NE(DecodeWorksheetFile(plain, contents), WorksheetFileError::kNone) << "not readable without the key";
  EXPECT_EQ(DecodeWorksheetFile(plain, contents, password.View()), WorksheetFileError::kNone);
}

TEST_F(EncryptedWorksheet, WrongOrEmptyPasswordsAreRefused) {
  const std::vector<std::uint8_t> bytes = Encrypted();
  for (std::string_view wrong : {"", "correct hors", "Correct horse", "correct horse ", "x"})
    EXPECT_EQ(Open(bytes, wrong), kWrongPasswordError) << "'" << wrong << "'";
  EXPECT_EQ(Open(bytes, "correct horse"), 0);
}

TEST_F(EncryptedWorksheet, ChangedHeadersAndBodiesAreRefused) {
  const std::vector<std::uint8_t> good = Encrypted();
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;  // stored at `at` (exclusive-or when `flip`)
    bool flip;
    int error;
  };
  const std::size_t body = kEncryptedHeaderSize;
  const Case cases[] = {
      {"a newer version", kEncryptedVersionOffset, 2, false, 71},
      {"version 0", kEncryptedVersionOffset, 0, false, kEncryptedFileDamagedError},
      {"another suite", kEncryptedSuiteOffset, 2, false, kEncryptionOutOfRangeError},
      {"the byte after the suite", kEncryptedSuiteOffset + 1, 1, false, kEncryptionOutOfRangeError},
      {"no key passes", kEncryptedOperationsOffset, 0, false, kEncryptionOutOfRangeError},
      {"too many key passes", kEncryptedOperationsOffset, 5, false, kEncryptionOutOfRangeError},
      {"key memory below the least", kEncryptedMemoryOffset, 7, false, kEncryptionOutOfRangeError},
      {"a gigabyte of key memory", kEncryptedMemoryOffset + 2, 0x10, false, kEncryptionOutOfRangeError},
      {"pieces too small", kEncryptedPieceOffset + 2, 0, false, kEncryptionOutOfRangeError},
      {"pieces too large", kEncryptedPieceOffset + 3, 1, false, kEncryptionOutOfRangeError},
      {"another key pass count in range", kEncryptedOperationsOffset, 2, false, kWrongPasswordError},
      {"a bit of the salt", kEncryptedSaltOffset + 3, 0x10, true, kWrongPasswordError},
      {"a bit of the stream header", kEncryptedStreamOffset + 5, 0x01, true, kWrongPasswordError},
      {"a bit of the first piece", body + 40, 0x80, true, kWrongPasswordError},
      {"a bit of the checksum", good.size() - 1, 0x01, true, kWrongPasswordError},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = good;
    bytes[c.at] = c.flip ? static_cast<std::uint8_t>(bytes[c.at] ^ c.value) : c.value;
    EXPECT_EQ(Open(bytes, "correct horse"), c.error) << c.what;
  }
}

TEST_F(EncryptedWorksheet, FilesCutShortOrLengthenedAreRefused) {
  const std::vector<std::uint8_t> good = Encrypted();
  struct Case {
    const char* what;
    std::size_t size;
    int error;
  };
  const Case cases[] = {
      {"empty", 0, kEncryptedFileDamagedError},
      {"the signature alone", kEncryptedWorksheetMagic.size(), kEncryptedFileDamagedError},
      {"the header alone", kEncryptedHeaderSize, kEncryptedFileDamagedError},
      {"less than a checksum", kEncryptedHeaderSize + kEncryptedPieceOverhead - 1, kWrongPasswordError},
      {"half the piece", (kEncryptedHeaderSize + good.size()) / 2, kWrongPasswordError},
      {"one byte short", good.size() - 1, kWrongPasswordError},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.size));
    EXPECT_EQ(Open(bytes, "correct horse"), c.error) << c.what;
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(Open(longer, "correct horse"), kWrongPasswordError) << "a byte added to the only piece";
}

TEST_F(EncryptedWorksheet, PiecesDroppedSwappedOrCutAtTheirEndAreRefused) {
  FillPieces();
  const std::vector<std::uint8_t> good = Encrypted();
  const std::size_t sealed = kEncryptedPieceSize + kEncryptedPieceOverhead;
  ASSERT_GT(good.size(), kEncryptedHeaderSize + 2 * sealed) << "three pieces";
  WorksheetFileContents contents;
  ASSERT_EQ(Open(good, "correct horse", contents), 0);
  model::Worksheet back;
  WorksheetExtras back_extras;
  ASSERT_TRUE(ApplyWorksheetFile(contents, back, back_extras));
  EXPECT_EQ(CellBytes(back), CellBytes(ws));

  const auto piece = [&](std::size_t i) { return good.begin() + static_cast<std::ptrdiff_t>(kEncryptedHeaderSize + i * sealed); };
  // Cut after the first or the second piece: no final tag.
  for (std::size_t pieces : {1u, 2u}) {
    const std::vector<std::uint8_t> cut(good.begin(), piece(pieces));
    EXPECT_EQ(Open(cut, "correct horse"), kEncryptedFileDamagedError) << pieces << " pieces";
  }
  // The second piece dropped.
  std::vector<std::uint8_t> dropped(good.begin(), piece(1));
  dropped.insert(dropped.end(), piece(2), good.end());
  EXPECT_EQ(Open(dropped, "correct horse"), kEncryptedFileDamagedError);
  // The first two pieces swapped.
  std::vector<std::uint8_t> swapped(good.begin(), piece(0));
  swapped.insert(swapped.end(), piece(1), piece(2));
  swapped.insert(swapped.end(), piece(0), piece(1));
  swapped.insert(swapped.end(), piece(2), good.end());
  EXPECT_EQ(Open(swapped, "correct horse"), kWrongPasswordError);
  // Bytes added after the last piece: a byte, or a piece's worth.
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(Open(longer, "correct horse"), kEncryptedFileDamagedError);
  longer = good;
  longer.insert(longer.end(), piece(1), piece(2));
  EXPECT_EQ(Open(longer, "correct horse"), kEncryptedFileDamagedError);
  // A bit flipped in a later piece: the password was right.
  std::vector<std::uint8_t> flipped = good;
  flipped[kEncryptedHeaderSize + sealed + 100] ^= 0x04;
  EXPECT_EQ(Open(flipped, "correct horse"), kEncryptedFileDamagedError);
}

TEST_F(EncryptedWorksheet, TheCostOfAMadeUpHeaderIsBoundedBeforeAnyWork) {
  // A file that asks for the most the program allows opens within it; one
  // read with a smaller bound (as the fuzz target does) is refused at once.
  std::vector<std::uint8_t> bytes = Encrypted();
  PasswordText typed;
  typed.Assign("correct horse");
  std::vector<std::uint8_t> plain;
  EXPECT_EQ(DecryptWorksheetFile(bytes, typed, plain, KeyDerivationCost{1, kMinKeyMemoryKib}), EncryptedFileError::kNone);
  EXPECT_EQ(DecryptWorksheetFile(bytes, typed, plain, KeyDerivationCost{1, kMinKeyMemoryKib - 1}),
            EncryptedFileError::kOutOfRange);
  EXPECT_TRUE(plain.empty());
}

TEST(PasswordTextTest, KeepsAtMostItsLengthAndComparesWhole) {
  PasswordText a, b;
  a.Assign(std::string(100, 'x'));
  EXPECT_EQ(a.View().size(), kMaxPasswordLength);
  b.Assign(std::string(kMaxPasswordLength, 'x'));
  EXPECT_TRUE(a.Equals(b));
  b.Assign("xx");
  EXPECT_FALSE(a.Equals(b));
  a.Clear();
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.View(), "");
}

}  // namespace
}  // namespace modules
