// Printing in a real terminal: the block and a header set from the menus,
// the print previewed on the screen, then sent to the printer through a fake
// "lp" on PATH that keeps what it reads; its output stays off the screen.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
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

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PrintInATerminal, PreviewThenPrintThroughLp) {
  e2e::ScratchFolder scratch("pty_print");
  const terminal::PrivateUserDirectory user("pty_print_user");
  const fs::path folder = scratch.Path();
  fs::create_directories(folder / "bin");
  // The fake lp says something on its output, as lp does; the screen must
  // not show it.
  std::ofstream(folder / "bin" / "lp") << "#!/bin/sh\necho 'request id is fake-1'\ncat > '"
                                       << (folder / "lp.out").string() << "'\n";
  fs::permissions(folder / "bin" / "lp", fs::perms::owner_all);
  ptyharness::PtyOptions options = terminal::ClockFixedOptions();
  const char* path = std::getenv("PATH");
  options.environment.emplace_back("PATH", (folder / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  options.environment.emplace_back("TBLITE_LPT1", "");
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  ptyharness::PtySession session;
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, options));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  session.Send("Widgets\r");
  ASSERT_TRUE(session.WaitForText("Widgets")) << session.ScreenText();
  session.Send("/pb");
  ASSERT_TRUE(session.WaitForText("Print which block?:")) << session.ScreenText();
  session.Send("\r");
  session.Send("s");
  ASSERT_TRUE(session.WaitForText("Print settings")) << session.ScreenText();
  session.Send("HStock list #\r");
  ASSERT_TRUE(session.WaitForText("Stock list #")) << session.ScreenText();
  session.Send(kEsc);
  // Esc and a letter sent together read as Alt and the letter.
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenText().find("Print settings") == std::string::npos; }))
      << session.ScreenText();
  session.Send("v");
  // The preview's header and the cell under it, once the screen is drawn.
  ASSERT_TRUE(session.WaitUntil([&] {
    const std::string text = session.ScreenText();
    return text.find("Stock list 1") != std::string::npos && text.find("    Widgets") != std::string::npos;
  })) << session.ScreenText();
  session.Send(kEsc);
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenText().find("Stock list 1") == std::string::npos; }))
      << session.ScreenText();
  session.Send("g");
  ASSERT_TRUE(session.WaitUntil([&] { return Bytes(folder / "lp.out").find("Widgets") != std::string::npos; }, 10000))
      << session.ScreenText();
  EXPECT_NE(Bytes(folder / "lp.out").find("    Stock list 1\r\n"), std::string::npos);
  EXPECT_EQ(session.ScreenText().find("request id"), std::string::npos) << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(10000));
  fs::current_path(previous);
}

}  // namespace
