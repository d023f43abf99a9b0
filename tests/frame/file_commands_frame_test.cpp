// The file commands of the menus and the file keys of the ready state, run
// on the virtual console against a temporary folder that is the current
// directory: retrieve, save, combine of all and of a block, new directory,
// the file list's ending keys, and F6 search and replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/grid.h"
#include "frame/dispatcher.h"
#include "frame/file_keys.h"
#include "frame/file_menu_commands.h"
#include "frame/modules/file_commands.h"
#include "frame/program.h"
#include "frame/store_entry.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"
#include "tests/setup/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyPair;

class FileCommandsFrame : public testing::Test {
 protected:
  void SetUp() override {
    former_ = fs::current_path();
    root_ = fs::canonical(folder_.Path(""));
    fs::current_path(root_);
    program.state.config = setup::BuiltInConfig();
    frame::MakeWorksheetWindow(program);
    program.state.entries.new_worksheet(modules::kNewWorksheetAtStart);
  }
  void TearDown() override { fs::current_path(former_); }

  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, {}, reading)) << text;
    return reading.address;
  }
  void Put(std::string_view cell, std::string_view text) { ASSERT_EQ(frame::StoreEntryText(program, At(cell), text), 0); }
  std::string Contents(std::string_view cell) {
    return program.state.ContentsText(program.Worksheet().cells.FindCell(At(cell)), At(cell));
  }
  void Type(std::string_view text) { console.AddKeys(macro::TextToKeys(text)); }
  // A worksheet saved as `name`: A1 1, B2 2, C3 3, then an empty worksheet.
  void SavePart(const std::string& name) {
    Put("A1", "1");
    Put("B2", "2");
    Put("C3", "3");
    ASSERT_TRUE(modules::SaveWorksheet(program.state, name, {0, 0, 0}, {511, 511, 511}));
    program.state.entries.new_worksheet(modules::kNewWorksheetFromErase);
  }

  testing_files::TempFolder folder_;
  fs::path root_;
  fs::path former_;
  platform::VirtualConsole console;
  frame::Program program{console};
};

TEST_F(FileCommandsFrame, SaveThenRetrieveThroughTheMenuCodes) {
  Put("A1", "5");
  Type("budget<Enter>");
  EXPECT_EQ(frame::RunFileCommand(program, 0x1A00), frame::kCommandDone);
  EXPECT_TRUE(fs::exists(root_ / "budget.TBS"));
  EXPECT_EQ(program.state.last_file_name, "budget");
  Put("A1", "6");
  Type("<Enter>");  // the last file name is the default
  frame::RunFileCommand(program, 0x1A00);
  program.state.entries.new_worksheet(modules::kNewWorksheetFromErase);
  Type("BUDGET<Enter>");  // found without regard to case
  EXPECT_EQ(frame::RunFileCommand(program, 0x1900), frame::kCommandDone);
  EXPECT_EQ(Contents("A1"), "6");
  EXPECT_EQ(program.state.HelpTopic(), frame::kFileHelpTopic);
}

TEST_F(FileCommandsFrame, EscAtTheQuestionsKeepsTheMenu) {
  for (const std::uint16_t code : {std::uint16_t{0x1900}, std::uint16_t{0x5701}, std::uint16_t{0x1A00}, std::uint16_t{0x1B00}, std::uint16_t{0x1C00}}) {
    Type("<Esc>");
    EXPECT_EQ(frame::RunFileCommand(program, code), frame::kStayInMenu) << std::hex << code;
  }
  SavePart("part");
  Type("<Enter><Esc>");  // an empty answer opens the picker; Esc there
  EXPECT_EQ(frame::RunFileCommand(program, 0x1900), frame::kStayInMenu);
  EXPECT_EQ(model::RecordKindByte(program.Worksheet().cells.FindCell(At("A1"))), 0);
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
}

TEST_F(FileCommandsFrame, AnEmptyAnswerPicksTheFile) {
  SavePart("part");
  Type("<F7><Enter><Enter>");
  frame::RetrieveKey(program);
  EXPECT_EQ(Contents("C3"), "3");
}

TEST_F(FileCommandsFrame, CombineOfTheWholeFileAndOfABlock) {
  SavePart("part");
  program.Settings().currentCell = At("E5");
  Type("part<Enter>");
  frame::RunFileCommand(program, 0x5701);
  EXPECT_EQ(Contents("E5"), "1");
  EXPECT_EQ(Contents("G7"), "3");

  program.state.entries.new_worksheet(modules::kNewWorksheetFromErase);
  program.Settings().currentCell = At("E5");
  // A block that names nothing shows error 18 and asks again.
  Type("part<Enter>zz<Enter><Esc>b2..c3<Enter>");
  frame::RunFileCommand(program, 0x5702);
  EXPECT_EQ(Contents("E5"), "2");
  EXPECT_EQ(Contents("F6"), "3");
  EXPECT_EQ(model::RecordKindByte(program.Worksheet().cells.FindCell(At("D4"))), 0);
  EXPECT_EQ(program.state.HelpTopic(), frame::kCombineHelpTopic);
}

TEST_F(FileCommandsFrame, NewDirectoryChangesItOrReportsTheError) {
  fs::create_directories(root_ / "Sub");
  Type("sub<Enter>");
  EXPECT_EQ(frame::RunFileCommand(program, 0x1B00), frame::kCommandDone);
  EXPECT_EQ(fs::current_path(), root_ / "Sub");
  Type("nosuch<Enter><Esc>");  // Esc takes the error box away
  frame::RunFileCommand(program, 0x1B00);
  EXPECT_EQ(console.Beeps(), 1) << "the error box beeps";
  EXPECT_EQ(fs::current_path(), root_ / "Sub");
  // An empty answer opens the picker (on the directory column, the folder
  // having no files): entering ".." there is the change.
  Type("<Enter><Enter><Esc>");
  frame::RunFileCommand(program, 0x1B00);
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(FileCommandsFrame, TheFileListActsByTheKeyThatEndedThePick) {
  SavePart("part");
  Type("*.tbs<Enter><F3>");
  EXPECT_EQ(frame::RunFileCommand(program, 0x1C00), frame::kCommandDone);
  EXPECT_EQ(Contents("C3"), "3") << "F3 combines the whole file";
  program.state.entries.new_worksheet(modules::kNewWorksheetFromErase);
  Type("<^F6><Enter><F2>");
  frame::FilesKey(program);
  EXPECT_EQ(Contents("B2"), "2") << "F2 retrieves";
  Type("<Enter><F4>");
  EXPECT_EQ(frame::RunFileCommand(program, 0x1C00), frame::kCommandDone) << "F4 does nothing";
  EXPECT_EQ(program.state.HelpTopic(), frame::kDirectoryHelpTopic);
}

TEST_F(FileCommandsFrame, F6SearchesAndReplacesOverTheBlock) {
  Put("A1", "abc");
  Put("A2", "xAbx");
  Put("B1", "=1+2");
  // Find "ab", replace with "Q", ignore case, Start; "All" at the first find.
  Type("fab<Enter>rQ<Enter>isa");
  frame::SearchKey(program);
  EXPECT_EQ(Contents("A1"), "'Qc");
  EXPECT_EQ(Contents("A2"), "'xQx");
  EXPECT_EQ(program.state.search.find, "ab");
  EXPECT_TRUE(program.state.search.ignore_case);
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
}

TEST_F(FileCommandsFrame, F6EscLeavesTheSettingsAndTheCells) {
  Put("A1", "abc");
  Type("fab<Enter><Esc>");
  frame::SearchKey(program);
  EXPECT_EQ(Contents("A1"), "'abc");
  EXPECT_TRUE(program.state.search.find.empty());
}

TEST_F(FileCommandsFrame, F8OffersTheLastNameWithThePasswordMark) {
  Put("A1", "5");
  program.state.last_file_name = "plan";
  program.state.file_password = true;
  Type("<Esc>");
  frame::SaveKey(program);
  Type("<Enter>");
  program.state.file_password = false;
  frame::SaveKey(program);
  EXPECT_TRUE(fs::exists(root_ / "plan.TBS"));
}

}  // namespace
