// What the setup program writes: the record after each kind of change, the
// rules of "Update" and "Quit", and a write that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "setup/config_record.h"
#include "tests/e2e/run_program.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteRecord(const fs::path& path, const ConfigRecord& record) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(record.bytes().data()), static_cast<std::streamsize>(record.bytes().size()));
}

int RunSetup(const fs::path& folder, const std::string& keys) {
  return e2e::RunBuiltProgram("tbsetup", folder, {"--headless", "--keys", keys, "--screen-out", "screen.txt"}, 30);
}

// The record "Update" writes for a run that started from `start` and made
// the changes `change` describes.
ConfigRecord Expected(ConfigRecord start, void (*change)(ConfigRecord&)) {
  change(start);
  ApplySetupSaveRules(start);
  return start;
}

struct RecordRun {
  const char* name;
  const char* keys;  // each ends with "U", the update
  void (*change)(ConfigRecord&);
};

const RecordRun kRecordRuns[] = {
    {"NothingChanged", "U", [](ConfigRecord&) {}},
    {"PickerEscKeepsTheColourShown", "CT<Right><Esc><Esc>U",
     [](ConfigRecord& r) { r.bytes()[6] = 0x18; }},
    {"PickerEnterKeepsTheColourShown", "CT<Up><Enter><Esc>U", [](ConfigRecord& r) { r.bytes()[6] = 0x07; }},
    {"PickerWrapsBackgroundsUpward", "CT<Up><Up><Enter><Esc>U", [](ConfigRecord& r) { r.bytes()[6] = 0x77; }},
    {"PickerWrapsForegroundsRightward", "CN<Right><Right><Right><Right><Enter><Esc>U",
     [](ConfigRecord& r) { r.bytes()[10] = 0x10; }},
    {"DialogHighlightFromItsSubMenu", "CDH<Left><Enter><Esc><Esc>U", [](ConfigRecord& r) { r.bytes()[13] = 0x3E; }},
    {"MenuFrameAlsoSetsTheTitle", "CMF<Down><Enter><Esc><Esc>U",
     [](ConfigRecord& r) { r.bytes()[0] = 0x4F; }},
    {"HelpLineAlsoSetsTheLineMenuDescription", "CH<Down><Enter><Esc>U", [](ConfigRecord& r) { r.bytes()[5] = 0x2F; }},
    {"LineMenuPickColour", "DM<Right><Enter><Esc>CLP<Right><Enter><Esc><Esc>U",
     [](ConfigRecord& r) {
       r.SetMenuStyle(MenuStyle::kLotus);
       r.bytes()[228] = 0x10;
     }},
    {"FortyThreeLinesYes", "D4<Enter><Esc>U", [](ConfigRecord& r) { r.SetFortyThreeLines(true); }},
    {"FortyThreeLinesEscKeepsTheSetting", "D4<Esc><Esc>U", [](ConfigRecord&) {}},
    {"InsertModeNo", "DI<Right><Enter><Esc>U", [](ConfigRecord& r) { r.SetInsertMode(false); }},
    {"BlackAndWhiteYes", "DBY<Esc>U", [](ConfigRecord& r) { r.SetBlackAndWhite(true); }},
    {"LotusMenus", "DML<Esc>U", [](ConfigRecord& r) { r.SetMenuStyle(MenuStyle::kLotus); }},
    {"CurrencySuffixAndCommaDecimals", "DC<CtrlY>kr<Enter>S1<Esc>U",
     [](ConfigRecord& r) {
       r.SetCurrencySymbol("kr");
       r.SetCurrencyPosition(CurrencyPosition::kSuffix);
     }},
    {"CommaDecimalsStored", "DC<Enter><Enter><Right><Enter><Esc>U",
     [](ConfigRecord& r) { r.SetNumberStyle(',', '.', ':'); }},
    {"FormatEscGivesTheFirstFormat", "DC<Enter><Enter><Right><Enter>C<Enter><Enter><Esc><Esc>U", [](ConfigRecord&) {}},
    {"CurrencySymbolAtMostThreeCharacters", "DC<CtrlY>EURO<Enter><Enter><Enter><Esc>U",
     [](ConfigRecord& r) { r.SetCurrencySymbol("EUR"); }},
    {"CtrlPageKeys", "DP<Right><Enter><Esc>U", [](ConfigRecord& r) { r.SetPageKeys(PageKeys::kCtrlPgUpPgDn); }},
    {"PageKeysEscGivesTheFirstChoice", "DP<Right><Enter>P<Esc><Esc>U", [](ConfigRecord&) {}},
    {"MainMenuEscRunsItAgain", "<Esc><Esc>U", [](ConfigRecord&) {}},
};

class SetupRecord : public ::testing::TestWithParam<RecordRun> {
 protected:
  e2e::ScratchFolder scratch_{std::string("setup_record_") + GetParam().name};
};

TEST_P(SetupRecord, UpdateWritesTheChangedRecord) {
  const RecordRun& run = GetParam();
  ASSERT_EQ(RunSetup(scratch_.Path(), run.keys), 0);
  const ConfigRecord expected = Expected(SetupDefaultConfig(), run.change);
  const std::vector<std::uint8_t> bytes = FileBytes(scratch_.Path() / "TBLITE.CFG");
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(expected.bytes().begin(), expected.bytes().end()));
}

INSTANTIATE_TEST_SUITE_P(Keys, SetupRecord, ::testing::ValuesIn(kRecordRuns),
                         [](const ::testing::TestParamInfo<RecordRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(SetupUpdate, WithoutAFileWritesTheSetupDefaults) {
  e2e::ScratchFolder scratch("setup_no_file");
  ASSERT_EQ(RunSetup(scratch.Path(), "U"), 0);
  const std::vector<std::uint8_t> bytes = FileBytes(scratch.Path() / "TBLITE.CFG");
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_EQ(bytes[224], 0);
  EXPECT_EQ(bytes[225], 0);
  EXPECT_EQ(bytes[1], bytes[0]);
}

TEST(SetupUpdate, StartsFromTheFileAndKeepsWhatItDoesNotEdit) {
  e2e::ScratchFolder scratch("setup_from_file");
  ConfigRecord start = SetupDefaultConfig();
  start.SetPrinterPort(2);
  start.SetExpandedMemoryAmount(123456);
  start.SetGraphicsDriverName("EPSON");
  start.bytes()[6] = 0x2E;
  WriteRecord(scratch.Path() / "TBLITE.CFG", start);
  ASSERT_EQ(RunSetup(scratch.Path(), "CT<Right><Enter><Esc>U"), 0);
  ConfigRecord expected = start;
  expected.bytes()[6] = 0x2F;
  ApplySetupSaveRules(expected);
  const std::vector<std::uint8_t> bytes = FileBytes(scratch.Path() / "TBLITE.CFG");
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(expected.bytes().begin(), expected.bytes().end()));
}

TEST(SetupQuit, DiscardsEveryChange) {
  e2e::ScratchFolder scratch("setup_quit");
  ASSERT_EQ(RunSetup(scratch.Path(), "CT<Right><Enter><Esc>DBY<Esc>Q"), 0);
  EXPECT_FALSE(fs::exists(scratch.Path() / "TBLITE.CFG"));
  const ConfigRecord start = SetupDefaultConfig();
  WriteRecord(scratch.Path() / "TBLITE.CFG", start);
  ASSERT_EQ(RunSetup(scratch.Path(), "DML<Esc>Q"), 0);
  EXPECT_EQ(FileBytes(scratch.Path() / "TBLITE.CFG"),
            std::vector<std::uint8_t>(start.bytes().begin(), start.bytes().end()));
}

TEST(SetupUpdate, AFailedWriteIsReportedAndNothingIsLost) {
  e2e::ScratchFolder scratch("setup_write_fails");
  // A folder where the file should go: the rename over it fails.
  fs::create_directory(scratch.Path() / "TBLITE.CFG");
  ASSERT_EQ(RunSetup(scratch.Path(), "DML<Esc>U"), 0);
  const std::string screen = [&] {
    std::ifstream file(scratch.Path() / "screen.txt");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  EXPECT_NE(screen.find("TBLITE.CFG could not be written"), std::string::npos) << screen;
  EXPECT_TRUE(fs::is_directory(scratch.Path() / "TBLITE.CFG"));
  // The box goes with a key, and the main bar is back with the change still
  // there; nothing was written.
  ASSERT_EQ(RunSetup(scratch.Path(), "DML<Esc>U<Enter>"), 0);
  std::ifstream file(scratch.Path() / "screen.txt");
  const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after.find("could not be written"), std::string::npos) << after;
  EXPECT_NE(after.find("Colors  Defaults  Update  Quit"), std::string::npos) << after;
  EXPECT_TRUE(fs::is_directory(scratch.Path() / "TBLITE.CFG"));
  EXPECT_TRUE(fs::is_empty(scratch.Path() / "TBLITE.CFG"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(scratch.Path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);  // screen.txt: no temporary file is left behind
}

TEST(SetupCommandLine, HelpVersionAndUnknownOptions) {
  e2e::ScratchFolder scratch("setup_command_line");
  EXPECT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"--help"}), 0);
  EXPECT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"-h"}), 0);
  EXPECT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"--version"}), 0);
  EXPECT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"--frobnicate"}), 2);
  EXPECT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"--keys"}), 2);
}

}  // namespace
}  // namespace setup
