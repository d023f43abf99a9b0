// The record files the build places beside the program, read through the
// readers the error box and the help viewer use.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/file_services.h"
#include "setup/config_record.h"
#include "ui/error_record.h"
#include "ui/help_record.h"

namespace {

const std::string kBin = TBLITE_BIN_DIR;
// Built from kBin, which has to stay above it: these variables are set up in the order of their
// definitions.
const std::string kErrorFile = kBin + "/TBLITE.ERR";
const std::string kHelpFile = kBin + "/TBLITE.HLP";

// Every error number the program reports.
constexpr std::uint16_t kReportedErrors[] = {0,  1,  2,  4,  6,  7,  8,  9,  10, 11, 13, 14, 15, 18, 21, 25,
                                             27, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                                             44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 60, 61, 63, 65, 67, 68,
                                             70, 71, 72, 73, 74};

// Counts the bytes it reads, from offset 0 with a limit of 1 << 24 = 16777216. A failed read marks
// the test as failed but still returns a count.
std::uint64_t FileSize(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(platform::ReadFileBytes(path, 0, 1 << 24, bytes), platform::kIoOk) << path;
  return bytes.size();
}

TEST(ErrorFile, IsWholeRecords) {
  std::uint64_t size = FileSize(kErrorFile);
  // Zero bytes would pass the remainder check below, so an empty file has to be caught here.
  EXPECT_GT(size, 0u);
  EXPECT_EQ(size % ui::kErrorRecordSize, 0u);
}

TEST(ErrorFile, HasAMessageForEveryReportedError) {
  for (std::uint16_t number : kReportedErrors) {
    ui::ErrorRecord record;
    // The error number is the record's place in the file, counted from 0. The ASSERT ends the test
    // at the first number that cannot be read.
    ASSERT_EQ(ui::ReadErrorRecord(kErrorFile, number, record), ui::RecordRead::kRead) << "error " << number;
    EXPECT_FALSE(record.Line(1).empty()) << "error " << number;
  }
}

TEST(ErrorFile, UnusedAndMissingNumbersAreNoRecord) {
  ui::ErrorRecord record;
  record.SetTitle("kept");
  // 3 is left out of kReportedErrors, and 60000 is far beyond its last number, 74. The three reads
  // share one record, so the title set above has to come through each failure.
  EXPECT_EQ(ui::ReadErrorRecord(kErrorFile, 3, record), ui::RecordRead::kNoRecord);
  EXPECT_EQ(ui::ReadErrorRecord(kErrorFile, 60000, record), ui::RecordRead::kNoRecord);
  EXPECT_EQ(ui::ReadErrorRecord(kBin + "/NO-SUCH.ERR", 1, record), ui::RecordRead::kFileMissing);
  EXPECT_EQ(record.Title(), "kept") << "a failed read leaves the record";
}

TEST(ErrorFile, IsFoundWithoutRegardToCase) {
  ui::ErrorRecord record;
  EXPECT_EQ(ui::ReadErrorRecord(kBin + "/tblite.err", 0, record), ui::RecordRead::kRead);
}

TEST(HelpFile, IndexAndReadyStateAreThere) {
  EXPECT_EQ(FileSize(kHelpFile) % ui::kHelpRecordSize, 0u);
  for (std::uint16_t topic : {std::uint16_t{0}, std::uint16_t{1}}) {
    ui::HelpRecord record;
    ASSERT_EQ(ui::ReadHelpRecord(kHelpFile, topic, record), ui::RecordRead::kRead) << topic;
    EXPECT_FALSE(record.Title().empty()) << topic;
    EXPECT_FALSE(record.Line(1).empty()) << topic;
  }
}

TEST(HelpFile, EveryLabelLeadsToATopicWithATitle) {
  std::uint64_t topics = FileSize(kHelpFile) / ui::kHelpRecordSize;
  for (std::uint16_t topic = 0; topic < topics; ++topic) {
    ui::HelpRecord record;
    ASSERT_EQ(ui::ReadHelpRecord(kHelpFile, topic, record), ui::RecordRead::kRead);
    // Labels count from 1, and each names its target by record number. Following one step is
    // enough, because the outer loop visits every topic in its turn.
    for (std::size_t label = 1; label <= record.LabelCount(); ++label) {
      ui::HelpRecord target;
      ASSERT_EQ(ui::ReadHelpRecord(kHelpFile, record.LabelTopic(label), target), ui::RecordRead::kRead);
      EXPECT_FALSE(target.Title().empty()) << "topic " << topic << " label " << record.Label(label);
    }
  }
}

TEST(HelpFile, TopicPastTheEndIsNoRecord) {
  ui::HelpRecord record;
  // 65535 is the largest topic number that 16 bits can hold.
  EXPECT_EQ(ui::ReadHelpRecord(kHelpFile, 65535, record), ui::RecordRead::kNoRecord);
}

TEST(DefaultConfigFile, HoldsTheBuiltInRecord) {
  setup::ConfigRecord record;
  setup::ConfigReadResult result = setup::ReadConfigFile(kBin + "/TBLITE.CFG", record);
  EXPECT_EQ(result.io, platform::kIoOk);
  // An equal record alone would not show that the whole of it came from the file, so the byte
  // count is checked too.
  EXPECT_EQ(result.bytes_read, setup::kConfigRecordSize);
  EXPECT_EQ(record, setup::BuiltInConfig());
}

}  // namespace
