// Password-protected worksheet files through the real program, headless:
// the save name with " p", the two hidden password questions, retrieving
// with the right and a wrong password, entries that differ, the F8 default
// that keeps the mark, the help page; and --convert of a protected file
// with the password on a file descriptor.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

using e2e::HeadlessRun;
using e2e::KeyRun;
namespace fs = std::filesystem;

// Two cells saved as book.TBS under the password s3cret, then A1 changed.
#define SAVE_BOOK "abc<Enter><Down>42<Enter><F8>book p<Enter>s3cret<Enter>s3cret<Enter><Up>xyz<Enter>"

const KeyRun kPasswordRuns[] = {
    // The field shows a square in every place, whatever is typed.
    {"password_save_asks", "abc<Enter><F8>book p<Enter>s3cret", "", true, false},
    {"password_save_asks_again", "abc<Enter><F8>book p<Enter>s3cret<Enter>s3c", "", true, false},
    // Retrieved with its password: the saved cells come back.
    {"password_retrieve", SAVE_BOOK "<F7>book<Enter>ys3cret<Enter>", "", true, true},
    // A wrong password: the error, and the worksheet as it was.
    {"password_retrieve_wrong", SAVE_BOOK "<F7>book<Enter>yS3CRET<Enter>", "", true, true},
    {"password_retrieve_wrong_keeps", SAVE_BOOK "<F7>book<Enter>yS3CRET<Enter><Esc>", "", true, true},
    // Esc at the password question retrieves nothing and says nothing.
    {"password_retrieve_esc", SAVE_BOOK "<F7>book<Enter>y<Esc>", "", true, true},
    // Entries that differ: the error, and no file written (F7 finds none).
    {"password_entries_differ", "abc<Enter><F8>book p<Enter>one<Enter>two<Enter>", "", true, false},
    {"password_entries_differ_writes_nothing", "abc<Enter><F8>book p<Enter>one<Enter>two<Enter><Esc><F7>book<Enter>",
     "", true, false},
    // After a protected save, F8 and File Save offer the name with the mark.
    {"password_f8_offers_mark", SAVE_BOOK "<F8>", "", true, false},
    {"password_menu_save_offers_mark", SAVE_BOOK "/fst", "", true, false},
    // F1 at the question shows the help page of protected files.
    {"password_help", "<F8>book p<Enter><F1>", "", true, false},
};

INSTANTIATE_TEST_SUITE_P(PasswordFiles, HeadlessRun, ::testing::ValuesIn(kPasswordRuns), e2e::RunName);

bool FileContains(const fs::path& path, std::string_view text) {
  const std::string bytes = e2e::ReadFile(path);
  return bytes.find(text) != std::string::npos;
}

class PasswordConvert : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys",
                                        "Smith's pay<Enter><Down>42<Enter><F8>book p<Enter>s3cret<Enter>s3cret<Enter>"}),
              0);
    ASSERT_TRUE(fs::exists(folder_ / "book.TBS"));
  }

  // --convert with the password on a descriptor of a file holding `text`.
  int Convert(const std::string& text, bool give_descriptor = true) {
    std::ofstream(folder_ / "password.txt", std::ios::binary) << text;
    const int fd = ::open((folder_ / "password.txt").c_str(), O_RDONLY);  // inherited by the program
    std::vector<std::string> arguments{"--convert", "book.TBS", "out.csv"};
    if (give_descriptor) {
      arguments.push_back("--password-fd");
      arguments.push_back(std::to_string(fd));
    }
    const int status = e2e::RunProgram(folder_, arguments);
    ::close(fd);
    return status;
  }

  e2e::ScratchFolder scratch_{"e2e_password_convert"};
  fs::path folder_ = scratch_.Path();
};

TEST_F(PasswordConvert, TheFileOnDiskHoldsNoneOfTheCellsText) {
  EXPECT_FALSE(FileContains(folder_ / "book.TBS", "Smith"));
  EXPECT_FALSE(FileContains(folder_ / "book.TBS", "s3cret"));
}

TEST_F(PasswordConvert, ReadsThePasswordFromADescriptorOnly) {
  struct Case {
    const char* what;
    const char* password;
    bool descriptor;
    int status;
  };
  const std::string too_long(100, 'x');
  const Case cases[] = {
      {"the right one, with a line end", "s3cret\n", true, 0},
      {"the right one, with CR LF", "s3cret\r\nmore", true, 0},
      {"the right one, at the end", "s3cret", true, 0},
      {"a wrong one", "secret\n", true, 1},
      {"an empty one", "\n", true, 1},
      {"one too long", too_long.c_str(), true, 1},
      {"no descriptor", "", false, 1},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    fs::remove(folder_ / "out.csv", ignored);
    EXPECT_EQ(Convert(c.password, c.descriptor), c.status) << c.what;
    EXPECT_EQ(fs::exists(folder_ / "out.csv"), c.status == 0) << c.what;
    if (c.status == 0) {
      EXPECT_TRUE(FileContains(folder_ / "out.csv", "Smith's pay")) << c.what;
    }
  }
}

}  // namespace
