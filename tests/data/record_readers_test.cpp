// The error and help record readers on files that were not made by the
// build: truncated, with texts that claim more room than they have, or
// missing.
#include <gtest/gtest.h>

#include <vector>

#include "tests/setup/temp_folder.h"
#include "ui/error_record.h"
#include "ui/help_record.h"

namespace {

using testing_files::TempFolder;

TEST(ErrorRecordReader, RecordCutShortByTheFileEndIsNoRecord) {
  TempFolder folder;
  ui::ErrorRecord first;
  first.SetTitle("One");
  first.SetLine(1, "line");
  std::vector<std::uint8_t> bytes(first.bytes().begin(), first.bytes().end());
  bytes.resize(bytes.size() + 100, 5);  // record 1 only partly there
  folder.Write("TBLITE.ERR", bytes);
  ui::ErrorRecord record;
  EXPECT_EQ(ui::ReadErrorRecord(folder.Path("TBLITE.ERR"), 0, record), ui::RecordRead::kRead);
  EXPECT_EQ(record.Title(), "One");
  // The stray bytes would give a title length of 5, so a partial record taken over would show in
  // the title.
  EXPECT_EQ(ui::ReadErrorRecord(folder.Path("TBLITE.ERR"), 1, record), ui::RecordRead::kNoRecord);
  EXPECT_EQ(record.Title(), "One") << "unchanged by the failed read";
}

TEST(ErrorRecordReader, LengthBytesBeyondTheRoomReadAsTheRoom) {
  ui::ErrorRecord record;
  record.bytes().fill('x');
  record.bytes()[0] = 255;
  record.bytes()[ui::ErrorRecord::LineOffset(7)] = 200;
  EXPECT_EQ(record.Title().size(), ui::kErrorTitleMax);
  EXPECT_EQ(record.Line(7).size(), ui::kErrorLineMax);
  EXPECT_EQ(record.Line(0), "");
  EXPECT_EQ(record.Line(8), "");
}

TEST(ErrorRecordReader, FolderInPlaceOfTheFileIsAReadError) {
  TempFolder folder;
  // The name exists, so the answer is not kFileMissing, yet a folder has no bytes to read as a
  // file.
  std::filesystem::create_directory(folder.Path("TBLITE.ERR"));
  ui::ErrorRecord record;
  EXPECT_EQ(ui::ReadErrorRecord(folder.Path("TBLITE.ERR"), 0, record), ui::RecordRead::kReadError);
}

TEST(HelpRecordReader, LabelsEndAtTheFirstEmptyOne) {
  ui::HelpRecord record;
  record.SetLabel(1, "Index", 0);
  record.SetLabel(2, "Ready", 1);
  record.SetLabel(4, "Hidden", 9);  // after the gap: not in use
  EXPECT_EQ(record.LabelCount(), 2u);
  EXPECT_EQ(record.LabelTopic(2), 1);
  EXPECT_EQ(record.Label(27), "");
  EXPECT_EQ(record.LabelTopic(27), 0);
  // This fills the gap at label 3 as well. With no empty label left to end the count, it has to
  // stop at the last one.
  for (std::size_t label = 1; label <= ui::kHelpLabelCount; ++label) record.SetLabel(label, "L", 3);
  EXPECT_EQ(record.LabelCount(), ui::kHelpLabelCount);
}

TEST(HelpRecordReader, TextsAreCutToTheirRoom) {
  ui::HelpRecord record;
  record.SetTitle(std::string(40, 't'));
  record.SetLine(18, std::string(90, 'l'));
  record.SetLabel(26, std::string(20, 'b'), 7);
  EXPECT_EQ(record.Title().size(), ui::kHelpTitleMax);
  EXPECT_EQ(record.Line(18).size(), ui::kHelpLineMax);
  EXPECT_EQ(record.Label(26).size(), ui::kHelpLabelMax);
  // Topics take one byte each, in label order, so the topic of label 26 is at 26 - 1 = 25.
  EXPECT_EQ(record.bytes()[ui::kHelpTopicsOffset + 25], 7);
  EXPECT_EQ(record.bytes()[ui::kHelpLabelsOffset], 0) << "label 1 untouched";
}

TEST(HelpRecordReader, TruncatedFileAndMissingFile) {
  TempFolder folder;
  // One whole record of zeros, then 10 bytes of a second. The blank record still reads as kRead,
  // even by its lower-case name; only the cut one is kNoRecord.
  folder.Write("HELP.HLP", std::vector<std::uint8_t>(ui::kHelpRecordSize + 10, 0));
  ui::HelpRecord record;
  EXPECT_EQ(ui::ReadHelpRecord(folder.Path("help.hlp"), 0, record), ui::RecordRead::kRead);
  EXPECT_EQ(ui::ReadHelpRecord(folder.Path("HELP.HLP"), 1, record), ui::RecordRead::kNoRecord);
  EXPECT_EQ(ui::ReadHelpRecord(folder.Path("OTHER.HLP"), 0, record), ui::RecordRead::kFileMissing);
}

}  // namespace
