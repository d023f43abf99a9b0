/*
 * Drives the save, retrieve, combine, backup and configuration commands against files in a
 * temporary folder. SetUp installs the commands into a ProgramState and starts a new worksheet;
 * the tests then call them mostly through state.entries and look at the cells, the flags and the
 * files left behind. Error numbers gather in one list, so a test can check that a command stayed
 * silent as well as what it reported.
 */
#include "frame/modules/file_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "formula/recalc.h"
#include "model/cell_record.h"
#include "platform/file_services.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "tests/modules/reported_errors.h"
#include "tests/setup/temp_folder.h"

namespace modules {
namespace {

using testing_files::TempFolder;

class FileCommands : public testing::Test {
 protected:
  // The key reader is put in place first, so an error raised by a later step is noted too. The
  // entries are called only once InstallFileCommands has run.
  void SetUp() override {
    state.read_key = KeysNotingErrors(console, errors);
    InstallFileCommands(state);
    state.entries.new_worksheet(kNewWorksheetAtStart);
  }
  // The hook lives outside the fixture, so it is cleared here even when an assertion ended the
  // test early. Otherwise the injected failure would reach the next test.
  void TearDown() override { platform::SetWriteFaultHook({}); }

  void Put(model::CellAddress a, double v) {
    state.worksheet.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromDouble(v)).data());
  }
  double Value(model::CellAddress a) {
    return model::RecordValue(state.worksheet.cells.FindCell(a)).ToDouble();
  }
  // A kind of 0 means that no cell is stored at the address.
  std::uint8_t Kind(model::CellAddress a) { return model::RecordKindByte(state.worksheet.cells.FindCell(a)); }

  // Declared before state, which is constructed from it; members are initialised in this order.
  platform::VirtualConsole console;
  ProgramState state{console};
  std::vector<int> errors;
  TempFolder folder;
};

TEST_F(FileCommands, SaveThenRetrieveReplacesTheWorksheet) {
  Put({0, 0, 0}, 1);
  Put({2, 3, 4}, 2);
  state.description = "plan";
  // The name has no extension. It is remembered as given, while the later retrieve finds the file
  // under the name with the extension and in other letter case.
  state.entries.save(folder.Path("plan"), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  EXPECT_FALSE(state.worksheet.modified);
  EXPECT_EQ(state.last_file_name, folder.Path("plan"));

  state.entries.new_worksheet(kNewWorksheetFromErase);
  EXPECT_EQ(Kind({0, 0, 0}), 0);
  EXPECT_TRUE(state.description.empty());
  // This cell is not in the file, so it must be gone after the retrieve: the worksheet is
  // replaced, not merged.
  Put({9, 9, 9}, 3);
  state.entries.retrieve(folder.Path("PLAN.tbs"), kRetrieveCommand);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Value({2, 3, 4}), 2);
  EXPECT_EQ(Kind({9, 9, 9}), 0);
  EXPECT_EQ(state.description, "plan");
  EXPECT_FALSE(state.worksheet.modified);
}

TEST_F(FileCommands, OnlyAnotherExistingFileCountsAsReplaced) {
  folder.Write("notes.txt", {'n'});
  folder.Write("OTHER.TBS", {'o'});
  state.entries.save(folder.Path("own"), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  struct Case {
    const char* name;
    bool replaced;
  };
  // "own" and "OWN.tbs" both name the file just saved, so neither counts. "other" finds OTHER.TBS
  // once the extension is added, while "notes.txt" keeps the extension it has.
  for (const Case& c : {Case{"new", false}, Case{"own", false}, Case{"OWN.tbs", false}, Case{"other", true},
                        Case{"notes.txt", true}, Case{"NOTES.TXT", true}}) {
    EXPECT_EQ(OtherFileReplaced(state, folder.Path(c.name)).has_value(), c.replaced) << c.name;
  }
  // A worksheet never saved has no file of its own.
  state.last_file_name.clear();
  EXPECT_TRUE(OtherFileReplaced(state, folder.Path("own")).has_value());
}

TEST_F(FileCommands, BackupRenamesTheFileToItsBakNameOverAnOlderBackup) {
  folder.Write("plan.TBS", {'n', 'e', 'w'});
  folder.Write("plan.BAK", {'o', 'l', 'd'});
  EXPECT_TRUE(BackUpFile(state, folder.Path("plan.TBS")));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plan.BAK"});
  EXPECT_EQ(folder.Read("plan.BAK"), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  // A missing source returns false and reports one error. The count of 1 below also shows that the
  // successful backup reported none.
  EXPECT_FALSE(BackUpFile(state, folder.Path("gone.TBS")));
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(FileCommands, MissingFileIsSilentOnlyForOptionZero) {
  state.entries.retrieve(folder.Path("TBLITE"), kRetrieveQuiet);
  EXPECT_TRUE(errors.empty());
  state.entries.retrieve(folder.Path("TBLITE"), kRetrieveCommand);
  // One number after two retrieves shows that the quiet one added nothing.
  EXPECT_EQ(errors, (std::vector<int>{50}));
}

TEST_F(FileCommands, DamagedFileIsReportedEvenQuietlyAndChangesNothing) {
  Put({1, 1, 1}, 7);
  // The file breaks off after nine bytes. The quiet option covers a missing file, not one that is
  // there but cannot be read.
  folder.Write("BAD.TBS", {'T', 'B', 'S', 'H', 'E', 'E', 'T', 0x1A, 1});
  state.entries.retrieve(folder.Path("bad"), kRetrieveQuiet);
  EXPECT_EQ(errors, (std::vector<int>{72}));
  EXPECT_EQ(Value({1, 1, 1}), 7);
}

TEST_F(FileCommands, BlockSaveAndCombineAtTheCellPointer) {
  Put({0, 0, 0}, 1);
  Put({1, 0, 0}, 2);
  Put({5, 5, 0}, 3);
  state.entries.save(folder.Path("part"), {0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(state.worksheet.modified) << "a block save does not save the worksheet";
  EXPECT_TRUE(state.last_file_name.empty());

  state.entries.new_worksheet(kNewWorksheetFromErase);
  Put({7, 7, 7}, 9);
  // The block's first corner lands on the cell pointer, a shift of (10,2,1): cell (1,0,0) arrives
  // at (11,2,1). Cell (5,5,0) would have arrived at (15,7,1), but it was outside the saved block.
  state.worksheet.settings.currentCell = {10, 2, 1};
  state.entries.combine(folder.Path("part"), kCombineFromFileList);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Value({10, 2, 1}), 1);
  EXPECT_EQ(Value({11, 2, 1}), 2);
  EXPECT_EQ(Kind({15, 7, 1}), 0);
  EXPECT_EQ(Value({7, 7, 7}), 9);
  EXPECT_EQ(state.worksheet.settings.currentCell, (model::CellAddress{10, 2, 1}));

  Put({0, 0, 0}, 1);
  Put({3, 3, 3}, 4);
  state.entries.save(folder.Path("full"), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  // The block's low corner (10,2,1) goes to the pointer, so (11,2,1) lands at (1,0,5). Page 5 held
  // nothing before, which makes the count below a count of the cells brought in.
  state.worksheet.settings.currentCell = {0, 0, 5};
  // Corners in any order: the block is (10,2,1) to (11,3,1).
  ASSERT_TRUE(CombineWorksheet(state, folder.Path("full"), model::Block{{11, 2, 1}, {10, 3, 1}}));
  EXPECT_EQ(Value({0, 0, 5}), 1);
  EXPECT_EQ(Value({1, 0, 5}), 2);
  int on_page_5 = 0;
  state.worksheet.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle) { on_page_5 += a.axis3 == 5; });
  EXPECT_EQ(on_page_5, 2) << "only the block's cells come in";
}

TEST_F(FileCommands, FailedSaveReportsAndKeepsTheOldFileAndTheModifiedFlag) {
  Put({0, 0, 0}, 1);
  state.entries.save(folder.Path("KEEP"), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  const auto old = folder.Read("KEEP.TBS");
  Put({0, 0, 0}, 2);
  // Returning true makes the write step fail. The hook is set after the first save, which has to
  // succeed to leave an old file to protect.
  platform::SetWriteFaultHook([](platform::WriteStep s) { return s == platform::WriteStep::kWrite; });
  state.entries.save(folder.Path("keep"), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(folder.Read("KEEP.TBS"), old);
  EXPECT_TRUE(state.worksheet.modified);
}

TEST_F(FileCommands, ConfigurationWriterReplacesTheFile) {
  // The writer takes its target from this path, so it is pointed into the temporary folder before
  // the call.
  state.directories.configuration_path = folder.Path("TBLITE.CFG");
  state.entries.write_configuration();
  EXPECT_TRUE(errors.empty());
  setup::ConfigRecord read;
  EXPECT_EQ(setup::ReadConfigFile(state.directories.configuration_path, read).io, platform::kIoOk);
  EXPECT_EQ(read, state.config);
}

}  // namespace
}  // namespace modules
