#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/file_services.h"
#include "setup/config_record.h"
#include "tests/setup/temp_folder.h"

namespace setup {
namespace {

using testing_files::TempFolder;

std::vector<std::uint8_t> BytesOf(const ConfigRecord& record) {
  return std::vector<std::uint8_t>(record.bytes().begin(), record.bytes().end());
}

// A full record that differs from the built-in one in every colour.
ConfigRecord FileRecord() {
  ConfigRecord record = SetupDefaultConfig();
  record.SetCurrencySymbol("kr");
  record.SetPrinterPort(2);
  return record;
}

TEST(ConfigFileReading, FullFileReplacesTheWholeRecord) {
  TempFolder folder;
  folder.Write("TBLITE.CFG", BytesOf(FileRecord()));
  ConfigReadResult result;
  ConfigRecord record = LoadSpreadsheetConfig(folder.Path("TBLITE.CFG"), false, &result);
  EXPECT_EQ(result.io, platform::kIoOk);
  EXPECT_EQ(result.bytes_read, kConfigRecordSize);
  EXPECT_FALSE(result.longer);
  EXPECT_EQ(record, FileRecord());
}

TEST(ConfigFileReading, ShortFileLeavesTheRestAsBuiltIn) {
  TempFolder folder;
  std::vector<std::uint8_t> bytes = BytesOf(FileRecord());
  bytes.resize(17);  // colours and the 43-line byte only
  folder.Write("TBLITE.CFG", bytes);
  ConfigReadResult result;
  ConfigRecord record = LoadSpreadsheetConfig(folder.Path("TBLITE.CFG"), false, &result);
  EXPECT_EQ(result.io, platform::kIoOk);
  EXPECT_EQ(result.bytes_read, 17u);
  EXPECT_EQ(record.GetMenuColours(), kSetupMenuColours);
  EXPECT_EQ(record.GetScreenColours(), kSetupScreenColours);
  EXPECT_EQ(record.CurrencySymbol(), "$");
  EXPECT_EQ(record.PrinterPort(), 1);
  EXPECT_EQ(record.GetLineMenuColours(), kBuiltInMenuColours);
}

TEST(ConfigFileReading, EmptyFileGivesTheBuiltInRecord) {
  TempFolder folder;
  folder.Write("TBLITE.CFG", {});
  ConfigReadResult result;
  EXPECT_EQ(LoadSpreadsheetConfig(folder.Path("TBLITE.CFG"), false, &result), BuiltInConfig());
  EXPECT_EQ(result.io, platform::kIoOk);
  EXPECT_EQ(result.bytes_read, 0u);
}

TEST(ConfigFileReading, LongerFileGivesItsFirstRecord) {
  TempFolder folder;
  std::vector<std::uint8_t> bytes = BytesOf(FileRecord());
  bytes.resize(1000, 0xEE);
  folder.Write("TBLITE.CFG", bytes);
  ConfigReadResult result;
  EXPECT_EQ(LoadSpreadsheetConfig(folder.Path("TBLITE.CFG"), false, &result), FileRecord());
  EXPECT_EQ(result.bytes_read, kConfigRecordSize);
  EXPECT_TRUE(result.longer);
}

TEST(ConfigFileReading, MissingFileIsReportedAndLeavesTheRecord) {
  TempFolder folder;
  ConfigRecord record = FileRecord();
  ConfigReadResult result = ReadConfigFile(folder.Path("TBLITE.CFG"), record);
  EXPECT_EQ(result.io, platform::kIoFileNotFound);
  EXPECT_EQ(record, FileRecord());
}

TEST(ConfigFileReading, FolderInPlaceOfTheFileIsAccessDenied) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("TBLITE.CFG"));
  ConfigRecord record = FileRecord();
  ConfigReadResult result = ReadConfigFile(folder.Path("TBLITE.CFG"), record);
  EXPECT_EQ(result.io, platform::kIoAccessDenied);
  EXPECT_EQ(record, FileRecord());
}

TEST(ConfigFileReading, NameMatchesWithoutRegardToCase) {
  TempFolder folder;
  folder.Write("tblite.cfg", BytesOf(FileRecord()));
  EXPECT_EQ(LoadSpreadsheetConfig(folder.Path("TBLITE.CFG"), false), FileRecord());
}

TEST(ConfigFileReading, BlackAndWhiteFileGetsBuiltInColours) {
  TempFolder folder;
  ConfigRecord file = FileRecord();
  file.SetBlackAndWhite(true);
  folder.Write("TBLITE.CFG", BytesOf(file));
  ConfigRecord record = LoadSpreadsheetConfig(folder.Path("TBLITE.CFG"), false);
  EXPECT_EQ(record.GetMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.GetScreenColours(), kBuiltInScreenColours);
  EXPECT_EQ(record.GetLineMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.CurrencySymbol(), "kr");
}

TEST(ConfigFileReading, SetupProgramStartsFromItsDefaultsWithoutAFile) {
  TempFolder folder;
  ConfigReadResult result;
  EXPECT_EQ(LoadSetupConfig(folder.Path("TBLITE.CFG"), &result), SetupDefaultConfig());
  EXPECT_EQ(result.io, platform::kIoFileNotFound);
}

class ConfigFileWriting : public testing::Test {
 protected:
  void TearDown() override { platform::SetWriteFaultHook({}); }
  TempFolder folder_;
};

TEST_F(ConfigFileWriting, WritesExactlyTheRecord) {
  ConfigRecord record = FileRecord();
  ASSERT_EQ(WriteConfigFile(folder_.Path("TBLITE.CFG"), record), platform::kIoOk);
  EXPECT_EQ(folder_.Read("TBLITE.CFG"), BytesOf(record));
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"TBLITE.CFG"});
}

TEST_F(ConfigFileWriting, ReplacesTheFileWhoseNameMatchesWithoutCase) {
  folder_.Write("Tblite.Cfg", BytesOf(BuiltInConfig()));
  ASSERT_EQ(WriteConfigFile(folder_.Path("TBLITE.CFG"), FileRecord()), platform::kIoOk);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Tblite.Cfg"});
  EXPECT_EQ(folder_.Read("Tblite.Cfg"), BytesOf(FileRecord()));
}

// Fails each step of the write in turn, the way a full or faulty disk
// would, until a write goes through: every failed attempt must leave the old
// file as it was and no temporary file behind.
TEST_F(ConfigFileWriting, FailureAtAnyStepLeavesTheOldFileIntact) {
  std::vector<std::uint8_t> old_bytes = BytesOf(BuiltInConfig());
  folder_.Write("TBLITE.CFG", old_bytes);
  int attempts = 0;
  for (int fail_at = 1;; ++fail_at) {
    int step = 0;
    platform::SetWriteFaultHook([&](platform::WriteStep) { return ++step == fail_at; });
    platform::IoResult result = WriteConfigFile(folder_.Path("TBLITE.CFG"), FileRecord());
    ++attempts;
    if (result == platform::kIoOk) break;
    EXPECT_EQ(folder_.Read("TBLITE.CFG"), old_bytes) << "failing step " << fail_at;
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"TBLITE.CFG"}) << "failing step " << fail_at;
    ASSERT_LT(fail_at, 10) << "the write never succeeds";
  }
  EXPECT_EQ(attempts, 5) << "create, write, flush and rename can each fail";
  EXPECT_EQ(folder_.Read("TBLITE.CFG"), BytesOf(FileRecord()));
}

TEST_F(ConfigFileWriting, MissingFolderIsPathNotFound) {
  EXPECT_EQ(WriteConfigFile(folder_.Path("no-such-folder/TBLITE.CFG"), FileRecord()), platform::kIoPathNotFound);
}

TEST_F(ConfigFileWriting, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::vector<std::uint8_t> old_bytes = BytesOf(BuiltInConfig());
  folder_.Write("TBLITE.CFG", old_bytes);
  std::filesystem::permissions(folder_.Path(""), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(WriteConfigFile(folder_.Path("TBLITE.CFG"), FileRecord()), platform::kIoAccessDenied);
  std::filesystem::permissions(folder_.Path(""), std::filesystem::perms::owner_all);
  EXPECT_EQ(folder_.Read("TBLITE.CFG"), old_bytes);
}

}  // namespace
}  // namespace setup
