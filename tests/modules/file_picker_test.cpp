// The file picker over a real folder on the virtual screen: mask matching
// without regard to case, the three columns, entering a folder, the keys
// that end a mode-1 pick, Esc; and the file-list action's details box.
#include "frame/modules/file_picker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/modules/file_commands.h"
#include "frame/modules/file_list_action.h"
#include "platform/scan_codes.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "tests/setup/temp_folder.h"

namespace modules {
namespace {

namespace fs = std::filesystem;
using platform::KeyPair;

// The flag tells the two kinds of key apart: false goes with a character code such as 13 or 27,
// true with a scan code.
constexpr KeyPair kEnter{13, false};
constexpr KeyPair kEsc{27, false};
constexpr KeyPair kDown{platform::scan::kDown, true};
constexpr KeyPair kLeft{platform::scan::kLeft, true};
constexpr KeyPair kRight{platform::scan::kRight, true};
constexpr KeyPair kEnd{platform::scan::kEnd, true};
// Counts on from the scan code of F1, so F(3) is kF1 + 2. This holds while the codes run without a
// gap.
constexpr KeyPair F(int n) { return KeyPair{static_cast<std::uint8_t>(platform::scan::kF1 + n - 1), true}; }
constexpr KeyPair Letter(char c) { return KeyPair{static_cast<std::uint8_t>(c), false}; }

struct MaskCase {
  const char* mask;
  const char* name;
  bool matches;
};

// A star may stand for nothing, so "B*T.TBS" takes "bt.tbs", while a question mark needs exactly
// one character, so "?LAN.TBS" refuses "pplan.tbs". "*.*" also takes names without a dot, "*."
// takes just those, and an empty mask takes any name.
const MaskCase kMaskCases[] = {
    {"*.TBS", "budget.tbs", true},      {"*.TBS", "BUDGET.TBS", true},  {"*.tbs", "Plan.Tbs", true},
    {"*.TBS", "budget.tbm", false},     {"*.TBS", "budget", false},     {"*.*", "readme", true},
    {"*.*", "a.b.c", true},             {"B*.*", "budget", true},       {"B*.*", "plan.tbs", false},
    {"?LAN.TBS", "plan.tbs", true},     {"?LAN.TBS", "pplan.tbs", false}, {"*.", "readme", true},
    {"*.", "readme.txt", false},        {"", "anything.x", true},       {"*A*", "xAx", true},
    {"B*X.TBS", "budget.tbs", false},   {"B*T.TBS", "bt.tbs", true},
};

TEST(MaskMatching, FollowsTheWildcardsWithoutRegardToCase) {
  for (const MaskCase& c : kMaskCases) EXPECT_EQ(MaskMatches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

// A folder of worksheet files in mixed case, other files, hidden entries and
// two sub-folders; the picker works in it as the current directory, with
// the home folder set to it.
class PickerFolder : public testing::Test {
 protected:
  void SetUp() override {
    // The current directory and HOME belong to the whole process, so both are kept before they are
    // changed and put back in TearDown.
    former_ = fs::current_path();
    const char* home = std::getenv("HOME");
    if (home != nullptr) former_home_ = home;
    // Resolved of symbolic links, because the tests compare it with current_path(), which returns
    // a resolved path.
    root_ = fs::canonical(folder_.Path(""));
    for (const char* name : {"Budget.tbs", "PLAN.TBS", "notes.txt", "readme", ".hidden.tbs"}) Touch(root_ / name);
    fs::create_directories(root_ / "Sub");
    fs::create_directories(root_ / "archive");
    fs::create_directories(root_ / ".git");
    // Comes after the folder is made, since opening an output stream does not create folders.
    Touch(root_ / "Sub" / "inner.TBS");
    fs::current_path(root_);
    ::setenv("HOME", root_.c_str(), 1);
    // Each key is read with the screen as the picker last showed it kept.
    state_.read_key = [this](KeyPair& key) {
      // Copied before the read, so the picture outlives the box and is there even when the read
      // finds no key left.
      screen_ = console_.Shown();
      return console_.ReadKey(key);
    };
  }
  // Runs before folder_ is destroyed, so the process has left the temporary folder by the time it
  // goes away.
  void TearDown() override {
    fs::current_path(former_);
    if (former_home_.empty()) {
      ::unsetenv("HOME");
    } else {
      ::setenv("HOME", former_home_.c_str(), 1);
    }
  }
  static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

  std::string Pick(const std::vector<KeyPair>& keys, int mode, bool& cancelled) {
    // The keys are queued beforehand because FilePicker reads them within this one call. If they
    // run out, the pick ends as cancelled.
    console_.AddKeys(keys);
    return FilePicker(state_, "*.TBS", mode, cancelled);
  }

  testing_files::TempFolder folder_;
  fs::path root_;
  fs::path former_;
  std::string former_home_;
  platform::ScreenGrid screen_;
  // Row `row` of the kept screen as its bytes.
  std::string Row(int row) const {
    std::string text;
    // Screen columns count from 1, so column n is at index n - 1 of the text.
    for (int column = 1; column <= platform::ScreenGrid::kColumns; ++column)
      text.push_back(static_cast<char>(screen_.At(column, row).character));
    return text;
  }
  // Has to stay above state_, which is constructed from it.
  platform::VirtualConsole console_;
  ProgramState state_{console_};
};

TEST_F(PickerFolder, ListsDrivesFoldersAndMatchingFiles) {
  // The drives are passed in, so the result does not depend on the machine. The mask filters files
  // but not folders, and names starting with a dot are left out. "archive" comes before "Sub"
  // because the order ignores case; by character code the capital S would be first.
  const PickerListing listing = ListForPicker(root_.string(), "*.TBS", {"/", root_.string()});
  EXPECT_EQ(listing.columns[kDriveColumn], (std::vector<std::string>{"/", root_.string()}));
  EXPECT_EQ(listing.columns[kDirectoryColumn], (std::vector<std::string>{"..", "archive", "Sub"}));
  EXPECT_EQ(listing.columns[kFileColumn], (std::vector<std::string>{"Budget.tbs", "PLAN.TBS"}));
  EXPECT_EQ(ListForPicker("/", "*.*", {}).columns[kDirectoryColumn].front() == "..", false) << "no parent of the root";
}

struct PickCase {
  const char* name;
  std::vector<KeyPair> keys;
  int mode;
  bool cancelled;
  const char* picked;
  // Stays 0 when the pick is cancelled.
  std::uint8_t end_key;
  const char* directory;  // the current directory afterwards, under the folder
  // Set when the keys run out before the picker ends, which leaves its box open.
  bool input_ends = false;
};

// The base is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PickerKeys : public PickerFolder, public testing::WithParamInterface<PickCase> {};

TEST_P(PickerKeys, EndWithThePickOrCancelled) {
  const PickCase& c = GetParam();
  bool cancelled = false;
  const std::string picked = Pick(c.keys, c.mode, cancelled);
  EXPECT_EQ(cancelled, c.cancelled);
  EXPECT_EQ(picked, c.picked);
  EXPECT_EQ(state_.picker_end_key, c.end_key);
  // An empty directory has to give root_ itself: root_ / "" would add a trailing separator and
  // compare unequal.
  EXPECT_EQ(fs::current_path(), *c.directory ? root_ / c.directory : root_);
  EXPECT_EQ(state_.windows.OpenCount(), c.input_ends ? 1u : 0u) << "keys that run out leave the box";
}

// The picker starts on the first file. In "EnteringAFolderListsIt", Left goes to the folders "..",
// "archive" and "Sub", End to "Sub", and Enter opens it; the second Enter then picks inner.TBS, so
// the file column is active again. In "FunctionKeysNeedAFile" the same Left makes F2 do nothing,
// and Esc is what ends the pick.
const PickCase kPickCases[] = {
    {"EnterPicksTheFirstFile", {kEnter}, kPickName, false, "Budget.tbs", kPickerEndEnter, ""},
    {"DownMovesToTheNext", {kDown, kEnter}, kPickName, false, "PLAN.TBS", kPickerEndEnter, ""},
    {"ALetterJumpsToItsEntry", {Letter('p'), kEnter}, kPickName, false, "PLAN.TBS", kPickerEndEnter, ""},
    {"EscCancels", {kDown, kEsc}, kPickName, true, "", 0, ""},
    {"EndOfInputCancels", {kDown}, kPickName, true, "", 0, "", true},
    {"EnteringAFolderListsIt", {kLeft, kEnd, kEnter, kEnter}, kPickName, false, "inner.TBS", kPickerEndEnter, "Sub"},
    {"DotDotGoesBackUp", {kLeft, kEnd, kEnter, kLeft, kEnter, kRight, kEnter}, kPickName, false, "Budget.tbs",
     kPickerEndEnter, ""},
    {"FolderChangeStaysWhenCancelled", {kLeft, kEnd, kEnter, kEsc}, kPickName, true, "", 0, "Sub"},
    {"FunctionKeysDoNotEndModeZero", {F(3), kEsc}, kPickName, true, "", 0, ""},
    {"F2EndsModeOne", {F(2)}, kPickWithAction, false, "Budget.tbs", PickerEndKey(2), ""},
    {"F3EndsModeOne", {kDown, F(3)}, kPickWithAction, false, "PLAN.TBS", PickerEndKey(3), ""},
    {"F7EndsModeOne", {F(7)}, kPickWithAction, false, "Budget.tbs", PickerEndKey(7), ""},
    {"F8IsNoEndingKey", {F(8), kEsc}, kPickWithAction, true, "", 0, ""},
    {"FunctionKeysNeedAFile", {kLeft, F(2), kEsc}, kPickWithAction, true, "", 0, ""},
};
// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, PickerKeys, testing::ValuesIn(kPickCases),
                         [](const testing::TestParamInfo<PickCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(PickerFolder, ShowsTheColumnHeadsTheMaskAndTheFolder) {
  bool cancelled = false;
  // With no keys queued, the first read fails, and the screen kept just before it shows the
  // complete picker.
  Pick({}, kPickWithAction, cancelled);
  std::vector<std::string> lines;
  // Rows count from 1 but the vector from 0, so lines[3] is screen row 4 and lines[19] is row 20.
  for (int row = 1; row <= 25; ++row) lines.push_back(Row(row));
  EXPECT_NE(lines[3].find(" *.TBS "), std::string::npos) << lines[3];
  // Index 3 is screen column 4. The trailing blanks are part of the check: the head fills nine
  // characters.
  EXPECT_EQ(lines[4].substr(3, 9), "drive    ") << lines[4];
  EXPECT_EQ(lines[4].substr(21, 9), "directory");
  EXPECT_EQ(lines[4].substr(47, 9), "file     ");
  EXPECT_NE(lines[5].find(" /  "), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(" ..  "), std::string::npos);
  EXPECT_NE(lines[5].find(" Budget.tbs "), std::string::npos);
  // SetUp made this folder the home folder, so it appears as the second drive entry, below "/".
  EXPECT_NE(lines[6].find(" ~  "), std::string::npos) << "the home folder is shown as ~";
  EXPECT_NE(lines[19].find("~ "), std::string::npos) << lines[19];
  EXPECT_NE(lines[19].find("F2 retrieve  F3 combine  F7 details"), std::string::npos);
}

TEST(FileDetails, LinesOfAWorksheetAndOfOtherFiles) {
  platform::DirectoryEntry entry{"BUDGET.TBS", false, 1234567, 0};
  // A header of zeros with just the magic and the version filled in is enough to be named as a
  // worksheet.
  std::vector<std::uint8_t> head(kWorksheetHeaderSize, 0);
  std::copy(kWorksheetMagic.begin(), kWorksheetMagic.end(), head.begin());
  head[kHeaderVersionOffset] = 1;
  std::vector<std::string> lines = FileDetailLines(entry, "~/plans", head);
  // Stops the test here if the count is wrong, because the checks below index into the lines.
  ASSERT_EQ(lines.size(), kFileDetailLabels.size());
  EXPECT_EQ(lines[0], "Name    BUDGET.TBS");
  EXPECT_EQ(lines[1], "Folder  ~/plans");
  EXPECT_EQ(lines[2], "Size    1,234,567 bytes");
  EXPECT_EQ(lines[5], "Kind    Tierbook worksheet, version 1");
  // A macro file is known by its name, with no content given. A worksheet needs its header:
  // BUDGET.TBS holding a single other byte is listed as "Other file" below.
  EXPECT_EQ(FileDetailLines({"go.tbm", false, 1, 0}, "~", {})[5], "Kind    Macro file");
  EXPECT_EQ(FileDetailLines({"go.tbm", false, 1, 0}, "~", {})[2], "Size    1 byte");
  EXPECT_EQ(FileDetailLines({"BUDGET.TBS", false, 3, 0}, "~", {'x'})[5], "Kind    Other file");
  // The two sides of the first thousands separator: 999 has none, 1000 has one.
  EXPECT_EQ(SizeText(999), "999 bytes");
  EXPECT_EQ(SizeText(1000), "1,000 bytes");
}

}  // namespace
}  // namespace modules
