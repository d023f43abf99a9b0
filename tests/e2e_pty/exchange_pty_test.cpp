// Import and export in a real terminal: File Import ASCII reads a CSV file
// in at the cell pointer and lists what it could not take in the report
// window, which Esc closes; File Export ASCII writes the pointed block as
// CSV.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kEsc;
using terminal::kProgram;
using terminal::kRight;

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ExchangeInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    options_ = terminal::ClockFixedOptions();
    // The program starts in the test's folder, where the files are.
    previous_ = fs::current_path();
    fs::current_path(folder_);
    ASSERT_TRUE(session_.Start(kProgram, {user_.Argument()}, options_));
    ASSERT_TRUE(session_.WaitForText("1=Help")) << session_.ScreenText();
  }
  void TearDown() override {
    ASSERT_TRUE(session_.Signal(SIGTERM));
    EXPECT_TRUE(session_.WaitForExit(10000));
    fs::current_path(previous_);
  }
  std::string Row(int row) const { return session_.ScreenLines()[static_cast<std::size_t>(row - 1)]; }

  e2e::ScratchFolder scratch_{"pty_exchange"};
  const terminal::PrivateUserDirectory user_{"pty_exchange_user"};
  fs::path folder_ = scratch_.Path();
  fs::path previous_;
  ptyharness::PtyOptions options_;
  ptyharness::PtySession session_;
};

TEST_F(ExchangeInATerminal, ImportShowsTheCellsAndTheReport) {
  std::ofstream(folder_ / "data.csv", std::ios::binary) << "Item,Qty\r\nWidget,3\r\n=INT(B2),=B2*2\r\n";
  session_.Send("/fia");
  ASSERT_TRUE(session_.WaitForText("File to import")) << session_.ScreenText();
  session_.Send("data.csv\r");
  ASSERT_TRUE(session_.WaitForText("Import report")) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForText("cell A3;1: formula kept as a label")) << session_.ScreenText();
  session_.Send(kEsc);
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find("Import report") == std::string::npos; }))
      << session_.ScreenText();
  // The cells may be drawn before the recalculation that follows the import
  // is: the screen is read once it shows the computed 6.
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(7).find("6") != std::string::npos; })) << session_.ScreenText();
  EXPECT_EQ(Row(6).substr(0, 20), "  2Widget          3") << session_.ScreenText();
  EXPECT_NE(Row(7).find("=INT(B2)"), std::string::npos) << session_.ScreenText();
}

TEST_F(ExchangeInATerminal, ExportWritesThePointedBlock) {
  session_.Send("1.5\r");
  session_.Send(kRight);
  session_.Send("\"a, b\r");
  ASSERT_TRUE(session_.WaitForText("a, b")) << session_.ScreenText();
  session_.Send("/fea");
  ASSERT_TRUE(session_.WaitForText("Range to export?:")) << session_.ScreenText();
  session_.Send(".");
  session_.Send(terminal::kHome);
  session_.Send("\r");
  ASSERT_TRUE(session_.WaitForText("File to export to")) << session_.ScreenText();
  session_.Send("out.csv\r");
  ASSERT_TRUE(session_.WaitUntil([&] { return fs::exists(folder_ / "out.csv"); }, 10000)) << session_.ScreenText();
  EXPECT_EQ(Bytes(folder_ / "out.csv"), "1.5,\"a, b\"\r\n");
}

}  // namespace
