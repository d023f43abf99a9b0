#include "ui/path_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ui {
namespace {

struct ExtensionCase {
  const char* name;
  bool has;
  int position;
  const char* forced;  // ForceExtension(name, "TBM")
};

const ExtensionCase kExtensionCases[] = {
    {"NAME", false, 0, "NAME.TBM"},
    {"NAME.XYZ", true, 5, "NAME.TBM"},
    {"NAME.", true, 5, "NAME.TBM"},
    {"A.B\\NAME", false, 2, "A.B\\NAME.TBM"},
    {"a.b/name", false, 2, "a.b/name.TBM"},
    {"C:\\DIR.X\\F.TBS", true, 11, "C:\\DIR.X\\F.TBM"},
    {"dir/file.tar.gz", true, 13, "dir/file.tar.TBM"},
    {"", false, 0, ".TBM"},
};

TEST(PathUtils, Extensions) {
  for (const ExtensionCase& c : kExtensionCases) {
    int position = -1;
    EXPECT_EQ(HasExtension(c.name, position), c.has) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
    EXPECT_EQ(ForceExtension(c.name, "TBM"), c.forced) << c.name;
  }
}

struct SplitCase {
  const char* name;
  const char* file;
  const char* path;
};

const SplitCase kSplitCases[] = {
    {"FILE", "FILE", ""},
    {"\\FILE", "FILE", "\\"},
    {"/file", "file", "/"},
    {"C:FILE", "FILE", "C:"},
    {"C:\\FILE", "FILE", "C:\\"},
    {"C:/file", "file", "C:/"},
    {"C:\\DIR\\FILE", "FILE", "C:\\DIR"},
    {"C:\\DIR\\", "", "C:\\DIR"},
    {"C:", "", "C:"},
    {"DIR\\SUB\\FILE.TBS", "FILE.TBS", "DIR\\SUB"},
    {"/home/user/sheet.tbs", "sheet.tbs", "/home/user"},
    {"/home\\user/x", "x", "/home\\user"},
    {"", "", ""},
};

TEST(PathUtils, FileAndPathNames) {
  for (const SplitCase& c : kSplitCases) {
    EXPECT_EQ(JustFileName(c.name), c.file) << c.name;
    EXPECT_EQ(JustPathName(c.name), c.path) << c.name;
  }
}

TEST(PathUtils, FileNameIsCutToItsField) {
  std::string long_name = "/dir/" + std::string(100, 'n');
  EXPECT_EQ(JustFileName(long_name), std::string(64, 'n'));
  EXPECT_EQ(JustFileName(std::string(70, 'm')), std::string(64, 'm'));
}

struct BackslashCase {
  const char* path;
  const char* result;
};

const BackslashCase kBackslashCases[] = {
    {"", "/"},
    {"C:", "C:"},
    {"C:\\", "C:\\"},
    {"C:\\DIR", "C:\\DIR\\"},
    {"C:DIR", "C:DIR\\"},
    {"DIR\\SUB", "DIR\\SUB\\"},
    {"/home/user", "/home/user/"},
    {"/home/user/", "/home/user/"},
    {"dir", "dir/"},
    {"/", "/"},
};

TEST(PathUtils, AddBackslash) {
  for (const BackslashCase& c : kBackslashCases) EXPECT_EQ(AddBackslash(c.path), c.result) << c.path;
}

struct FullCase {
  const char* name;
  const char* directory;
  const char* full;
};

const FullCase kFullCases[] = {
    {"C:\\DIR\\FILE", "/home/u", "C:\\DIR\\FILE"},
    {"c:/file", "/home/u", "c:/file"},
    {"C:FILE", "/home/u", "/home/u/FILE"},
    {"C:", "/home/u", "/home/u/"},
    {"\\FILE", "/home/u", "\\FILE"},
    {"/etc/x", "/home/u", "/etc/x"},
    {"sheet.tbs", "/home/u", "/home/u/sheet.tbs"},
    {"sheet.tbs", "/", "/sheet.tbs"},
    {"D:sheet", "/", "/sheet"},
    {"sub\\a.tbs", "/home/u", "/home/u/sub\\a.tbs"},
    {"sheet.tbs", "", "sheet.tbs"},
    {"C:sheet", "", "sheet"},
};

TEST(PathUtils, FullPathNameAgainstADirectory) {
  for (const FullCase& c : kFullCases) {
    EXPECT_EQ(FullPathName(c.name, c.directory), c.full) << c.name << " in " << c.directory;
  }
}

TEST(PathUtils, FullPathNameNeverCutsAPath) {
  std::string deep = "/" + std::string(250, 'd');
  EXPECT_EQ(FullPathName("file.tbs", deep), "file.tbs");
  EXPECT_EQ(FullPathName("C:file.tbs", deep), "file.tbs");
  std::string fits = "/" + std::string(245, 'd');
  EXPECT_EQ(FullPathName("file.tbs", fits), fits + "/file.tbs");
}

// Changes the process's current directory for the duration of a test.
class InDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    here_ = std::filesystem::current_path().string();
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  std::filesystem::path saved_;
  std::string here_;
};

TEST_F(InDirectory, FullPathNameUsesTheCurrentDirectory) {
  std::string expected = here_ + (here_.back() == '/' ? "" : "/") + "sheet.tbs";
  EXPECT_EQ(FullPathName("sheet.tbs"), expected);
  EXPECT_EQ(FullPathName("A:sheet.tbs"), expected);
  EXPECT_EQ(FullPathName("/abs/sheet.tbs"), "/abs/sheet.tbs");
  std::filesystem::current_path("/");
  EXPECT_EQ(FullPathName("sheet.tbs"), "/sheet.tbs");
}

TEST(ExpandHome, ALeadingTildeIsTheHomeDirectory) {
  struct Case {
    const char* name;
    const char* home;
    const char* expanded;
  };
  const Case cases[] = {
      {"~/budget.tbs", "/home/ann", "/home/ann/budget.tbs"},
      {"~\\budget.tbs", "/home/ann", "/home/ann\\budget.tbs"},
      {"~", "/home/ann", "/home/ann"},
      {"~/", "/home/ann/", "/home/ann/"},
      {"~/x", "/", "/x"},
      {"~ann/x", "/home/ann", "~ann/x"},
      {"a~/x", "/home/ann", "a~/x"},
      {"/tmp/~/x", "/home/ann", "/tmp/~/x"},
      {"~/x", "", "~/x"},
      {"", "/home/ann", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandHome(c.name, c.home), c.expanded) << c.name << " with " << c.home;
}

}  // namespace
}  // namespace ui
