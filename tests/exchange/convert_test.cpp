// tblite --convert through the real program: formats from the extensions,
// the exit status, the one message on standard error, and an output file
// that is either written whole or left as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"
#include "tests/setup/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using e2e::ReadFile;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Runs tblite with `arguments` in `folder`; `err` receives standard error.
int RunIn(const fs::path& folder, std::vector<std::string> arguments, std::string& err) {
  const fs::path err_path = folder / "stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    const std::string program = std::string(TBLITE_BIN_DIR) + "/tblite";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  err = ReadFile(err_path);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class Convert : public testing::Test {
 protected:
  int Run(std::vector<std::string> arguments) { return RunIn(folder.Path(""), std::move(arguments), err); }
  fs::path File(const char* name) const { return folder.Path(name); }
  testing_files::TempFolder folder;
  std::string err;
};

TEST_F(Convert, CsvThroughTheWorksheetFileAndBack) {
  const std::string csv = "Item,Qty\r\n\"a, b\",1.25\r\n2024-01-15,-3\r\n";
  WriteText(File("in.csv"), csv);
  ASSERT_EQ(Run({"--convert", "in.csv", "mid.tbs"}), 0) << err;
  ASSERT_EQ(Run({"--convert", "mid.tbs", "out.csv"}), 0) << err;
  EXPECT_EQ(ReadFile(File("out.csv")), csv);
  EXPECT_EQ(err, "");
  ASSERT_EQ(Run({"--convert", "mid.tbs", "out.tsv"}), 0) << err;
  EXPECT_EQ(ReadFile(File("out.tsv")), "Item\tQty\r\na, b\t1.25\r\n2024-01-15\t-3\r\n");
}

// DIF and dBase carry the same table through a conversion and back.
TEST_F(Convert, CsvThroughDifAndDbase) {
  const std::string csv = "Item,Qty\r\n\"a, b\",1.25\r\nc,-3\r\n";
  WriteText(File("in.csv"), csv);
  for (const char* middle : {"mid.dif", "mid.dbf"}) {
    SCOPED_TRACE(middle);
    ASSERT_EQ(Run({"--convert", "in.csv", middle}), 0) << err;
    ASSERT_EQ(Run({"--convert", middle, "out.csv"}), 0) << err;
    // dBase field names are upper case.
    EXPECT_EQ(ReadFile(File("out.csv")), std::string(middle) == "mid.dbf" ? "ITEM,QTY\r\n\"a, b\",1.25\r\nc,-3\r\n" : csv);
  }
}

TEST_F(Convert, RecalcCalculatesWhatEntryOrderCouldNot) {
  WriteText(File("in.csv"), "=B1*2,5\n");
  ASSERT_EQ(Run({"--convert", "in.csv", "plain.csv"}), 0) << err;
  EXPECT_EQ(ReadFile(File("plain.csv")), "0,5\r\n");
  EXPECT_EQ(err, "tblite: plain.csv: 1 formula(s) written as their values\n");
  ASSERT_EQ(Run({"--convert", "in.csv", "done.csv", "--recalc"}), 0) << err;
  EXPECT_EQ(ReadFile(File("done.csv")), "10,5\r\n");
}

TEST_F(Convert, PageChoosesOnePageOfTheWorksheet) {
  WriteText(File("in.csv"), "1\n\f\n2,3\n");
  ASSERT_EQ(Run({"--convert", "in.csv", "all.tbs"}), 0) << err;
  ASSERT_EQ(Run({"--convert", "all.tbs", "two.csv", "--page", "2"}), 0) << err;
  EXPECT_EQ(ReadFile(File("two.csv")), "2,3\r\n");
  ASSERT_EQ(Run({"--convert", "all.tbs", "both.csv"}), 0) << err;
  EXPECT_EQ(ReadFile(File("both.csv")), "1\r\n\f\r\n2,3\r\n");
}

TEST_F(Convert, SkippedCellsAreListedOnStandardError) {
  WriteText(File("in.csv"), std::string(512, '\n') + "lost\n");
  ASSERT_EQ(Run({"--convert", "in.csv", "out.tbs"}), 0) << err;
  EXPECT_NE(err.find("in.csv: cell A513;1: lies outside the worksheet"), std::string::npos) << err;
}

// A worksheet file goes to text from its own bytes when its cells fill
// their block, and a table of text into a worksheet file straight from the
// reader unless it holds formulas; the other files go through the cell
// store. Each way gives the same file.
TEST_F(Convert, EveryKindOfTableGoesThroughTheWorksheetFileAndBack) {
  struct Case {
    const char* name;
    std::string csv;
    std::string back;  // empty: the CSV itself
  };
  const Case cases[] = {
      {"Plain", "Item,Qty,\"a, b\"\r\n2024-01-15,-3.25,caf\xC3\xA9\r\n\f\r\n7\r\n", ""},
      {"Formula", "2,=A1*3\r\n", "2,6\r\n"},
      // Two cells 400 rows and 300 columns apart.
      {"Sparse", "1\r\n" + std::string(400, '\n') + std::string(300, ',') + "2\r\n",
       "1\r\n" + Repeated("\r\n", 400) + std::string(300, ',') + "2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(File("in.csv"), c.csv);
    ASSERT_EQ(Run({"--convert", "in.csv", "mid.tbs"}), 0) << err;
    ASSERT_EQ(Run({"--convert", "mid.tbs", "out.csv"}), 0) << err;
    EXPECT_EQ(ReadFile(File("out.csv")), c.back.empty() ? c.csv : c.back);
    ASSERT_EQ(Run({"--convert", "mid.tbs", "mid2.tbs"}), 0) << err;
    ASSERT_EQ(Run({"--convert", "mid2.tbs", "out2.csv"}), 0) << err;
    EXPECT_EQ(ReadFile(File("out2.csv")), ReadFile(File("out.csv")));
  }
}

// --password-fd with a worksheet OUT writes it protected by that password,
// which a conversion back then needs.
TEST_F(Convert, PasswordFdProtectsAWorksheetOutput) {
  WriteText(File("in.csv"), "Smith's pay,42\r\n");
  const auto with_password = [this](const char* password, std::vector<std::string> arguments) {
    WriteText(File("password.txt"), password);
    const int fd = ::open(File("password.txt").c_str(), O_RDONLY);  // inherited by the program
    arguments.push_back("--password-fd");
    arguments.push_back(std::to_string(fd));
    const int status = Run(arguments);
    ::close(fd);
    return status;
  };
  ASSERT_EQ(with_password("s3cret\n", {"--convert", "in.csv", "locked.tbs"}), 0) << err;
  const std::string locked = ReadFile(File("locked.tbs"));
  EXPECT_EQ(locked.find("Smith"), std::string::npos);
  EXPECT_EQ(locked.find("s3cret"), std::string::npos);
  EXPECT_EQ(Run({"--convert", "locked.tbs", "out.csv"}), 1);
  EXPECT_NE(err.find("password-protected"), std::string::npos) << err;
  EXPECT_EQ(with_password("wrong\n", {"--convert", "locked.tbs", "out.csv"}), 1);
  EXPECT_FALSE(fs::exists(File("out.csv")));
  ASSERT_EQ(with_password("s3cret\n", {"--convert", "locked.tbs", "out.csv"}), 0) << err;
  EXPECT_EQ(ReadFile(File("out.csv")), "Smith's pay,42\r\n");
  // A protected worksheet converted to a worksheet stays protected.
  ASSERT_EQ(with_password("s3cret\n", {"--convert", "locked.tbs", "again.tbs"}), 0) << err;
  EXPECT_EQ(ReadFile(File("again.tbs")).find("Smith"), std::string::npos);
  ASSERT_EQ(with_password("s3cret\n", {"--convert", "again.tbs", "back.csv"}), 0) << err;
  EXPECT_EQ(ReadFile(File("back.csv")), "Smith's pay,42\r\n");
  // An empty password writes nothing.
  EXPECT_EQ(with_password("\n", {"--convert", "in.csv", "empty.tbs"}), 1);
  EXPECT_FALSE(fs::exists(File("empty.tbs")));
}

struct Failure {
  const char* name;
  const char* input_name;
  std::string input;
  std::vector<std::string> arguments;
  const char* message;  // the start of the one line on standard error
};

class ConvertFails : public Convert, public testing::WithParamInterface<Failure> {};

TEST_P(ConvertFails, WithOneMessageAndTheOldOutputKept) {
  const Failure& f = GetParam();
  if (*f.input_name != '\0') WriteText(File(f.input_name), f.input);
  WriteText(File("old.csv"), "old\r\n");
  EXPECT_EQ(Run(f.arguments), 1);
  EXPECT_EQ(err.rfind(f.message, 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(ReadFile(File("old.csv")), "old\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertFails,
    testing::Values(Failure{"MissingInput", "", "", {"--convert", "nosuch.csv", "old.csv"}, "tblite: nosuch.csv: File"},
                    Failure{"UnknownInputExtension", "in.xyz", "1", {"--convert", "in.xyz", "old.csv"},
                            "tblite: in.xyz: the extension names no format"},
                    Failure{"UnknownOutputExtension", "in.csv", "1", {"--convert", "in.csv", "out.xyz"},
                            "tblite: out.xyz: the extension names no format"},
                    Failure{"NoText", "in.csv", std::string("1\0\0\0", 4), {"--convert", "in.csv", "old.csv"},
                            "tblite: in.csv: File Cannot Be Read"},
                    Failure{"DamagedWorksheet", "in.tbs", "TBSHEET", {"--convert", "in.tbs", "old.csv"},
                            "tblite: in.tbs: "},
                    Failure{"BadPage", "in.csv", "1", {"--convert", "in.csv", "old.csv", "--page", "600"},
                            "tblite: 600: --page takes"}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.name); });

}  // namespace
