// The printer device against real commands: a fake "lp" that keeps what it
// reads, one that fails, one that stops reading, a missing one; the words of
// a command never pass through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/modules/print/printer_device.h"

namespace print {
namespace {

namespace fs = std::filesystem;

// Gives a test a folder of its own, where the fake commands are written and where they leave their
// output for the test to read back.
class DeviceTest : public testing::Test {
 protected:
  // The port variables are cleared here because PortTarget puts the environment before the record
  // and the default, so a value from the user's shell would change what the port test sees.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tblite_device_" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its folder behind; a stale "submitted" or
    // "args.txt" in it would decide a test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ::unsetenv("TBLITE_LPT1");
    ::unsetenv("TBLITE_LPT2");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // An executable shell script in the test's folder.
  std::string Script(const std::string& name, const std::string& body) {
    const fs::path path = folder_ / name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // and no write handle is open when the script is started.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  std::string Read(const std::string& name) {
    // Binary mode keeps "\r\n" as written. A missing file reads as an empty string, so the
    // comparison in the test is what reports it.
    std::ifstream file(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The results of Open and Write are dropped on purpose: the tests rely on Close to report a
  // fault from any of the three steps, such as a command that could not be started.
  DeviceResult PrintThrough(const PrinterTarget& target, const std::string& bytes) {
    PrinterDevice device;
    device.Open(target);
    device.Write(bytes);
    return device.Close();
  }

  fs::path folder_;
};

TEST(CommandWords, SplitAtBlanksWithQuotes) {
  // Quotes keep a blank inside a word and can make an empty one: the words of lp -t "" are three,
  // the last empty, while a text of blanks gives none.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"lp", {"lp"}},
      {"  lpr  -P office ", {"lpr", "-P", "office"}},
      {"lp -d \"Office Printer\"", {"lp", "-d", "Office Printer"}},
      {"lp -t \"\"", {"lp", "-t", ""}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(CommandWords(text), words) << text;
}

TEST_F(DeviceTest, TheCommandReadsThePrintOnItsInput) {
  const std::string lp = Script("lp", "cat > \"$1\"");
  const std::string print(100000, 'x');
  const DeviceResult result = PrintThrough({TargetKind::kCommand, lp + " " + (folder_ / "out").string()}, print);
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(Read("out"), print);
}

TEST_F(DeviceTest, FailuresGiveTheirResults) {
  struct Case {
    const char* name;
    std::string command;
    int status;
    DeviceFault fault;
  };
  // "fails" and "killed" read all their input first, so their fault comes from the way they end.
  // "stops" ends without reading, so the writes are what fail, and it has a status of its own.
  const Case cases[] = {
      {"exit status 1", Script("fails", "cat > /dev/null; exit 1"), kDeviceFault, DeviceFault::kCommandFailed},
      {"missing command", (folder_ / "no-such-lp").string(), kDeviceFault, DeviceFault::kNoCommand},
      {"not on PATH", "tblite-no-such-printer-command", kDeviceFault, DeviceFault::kNoCommand},
      {"empty command", "  ", kDeviceFault, DeviceFault::kNoCommand},
      {"stops reading", Script("stops", "exit 0"), kDeviceStopped, DeviceFault::kStopped},
      {"killed by a signal", Script("killed", "cat > /dev/null; kill -9 $$"), kDeviceFault, DeviceFault::kCommandFailed},
  };
  // More than a pipe holds, so that a command that stops reading is seen to.
  const std::string print(1 << 20, 'x');
  for (const Case& c : cases) {
    const DeviceResult result = PrintThrough({TargetKind::kCommand, c.command}, print);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.fault, c.fault) << c.name;
  }
}

TEST_F(DeviceTest, ACommandThatHangsIsGivenUpOn) {
  struct Case {
    const char* name;
    std::string command;
    DeviceFault fault;
  };
  // With exec the sleep takes over the shell's process, so the process that was started is itself
  // the one that hangs, not a child of it.
  const Case cases[] = {
      // Takes nothing: the writes wait past the patience.
      {"reads nothing", Script("asleep", "exec sleep 30"), DeviceFault::kStopped},
      // Reads everything but does not end.
      {"does not end", Script("lingers", "cat > /dev/null; exec sleep 30"), DeviceFault::kCommandFailed},
  };
  for (const Case& c : cases) {
    PrinterDevice device;
    // A short patience, so that the test need not sit out the 30 seconds of the sleep.
    device.SetPatience(200);
    ASSERT_TRUE(device.Open({TargetKind::kCommand, c.command})) << c.name;
    device.Write(std::string(1 << 20, 'x'));
    const DeviceResult result = device.Close();
    EXPECT_EQ(result.fault, c.fault) << c.name;
    EXPECT_NE(result.status, kDeviceOk) << c.name;
  }
}

TEST_F(DeviceTest, AnAbandonedPrintEndsTheCommandBeforeItsInputEnds) {
  // cat returns only at the end of its input. If Abandon merely closed the pipe, the script would
  // go on to the touch and submit half a print.
  const std::string lp = Script("lp", "cat > /dev/null; touch \"$(dirname \"$0\")/submitted\"");
  PrinterDevice device;
  ASSERT_TRUE(device.Open({TargetKind::kCommand, lp}));
  device.Write("part of a print");
  device.Flush();
  device.Abandon();
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(fs::exists(folder_ / "submitted"));
  // The same command given the whole print submits it.
  ASSERT_TRUE(PrintThrough({TargetKind::kCommand, lp}, "a whole print").Ok());
  // Shows that the script can make the file; otherwise a broken script would pass the check after
  // Abandon too.
  EXPECT_TRUE(fs::exists(folder_ / "submitted"));
}

TEST_F(DeviceTest, NoShellSeesTheCommandText) {
  const std::string marker = (folder_ / "made-by-a-shell").string();
  // printf repeats its format for each argument, so the bars show where one word ends and the next
  // begins.
  const std::string args = Script("args", "cat > /dev/null; printf '%s|' \"$@\" > \"$(dirname \"$0\")/args.txt\"");
  EXPECT_TRUE(PrintThrough({TargetKind::kCommand, args + " a;touch " + marker + " $HOME `id`"}, "x").Ok());
  EXPECT_FALSE(fs::exists(marker));
  // Four words arrive as typed. A shell would have cut the first at the semicolon, run touch and
  // replaced the last two.
  EXPECT_EQ(Read("args.txt"), "a;touch|" + marker + "|$HOME|`id`|");
}

TEST_F(DeviceTest, AFileTargetIsAddedTo) {
  const std::string path = (folder_ / "lpt.out").string();
  ASSERT_TRUE(PrintThrough({TargetKind::kFile, path}, "one\r\n").Ok());
  ASSERT_TRUE(PrintThrough({TargetKind::kFile, path}, "two\r\n").Ok());
  EXPECT_EQ(Read("lpt.out"), "one\r\ntwo\r\n");
  // The parent folders do not exist and the device does not make them, so the file cannot be
  // opened.
  const DeviceResult missing = PrintThrough({TargetKind::kFile, (folder_ / "no/such/dir").string()}, "x");
  EXPECT_EQ(missing.status, kDeviceFault);
  EXPECT_EQ(missing.fault, DeviceFault::kFileFault);
}

TEST_F(DeviceTest, PortTargetFromTheEnvironmentThenTheRecordThenLp) {
  modules::PrintSetupRecord record;
  EXPECT_EQ(PortTarget(record, 1), (PrinterTarget{TargetKind::kCommand, "lp"}));
  SetRecordTarget(record, 2, PrinterTarget{TargetKind::kCommand, "lpr -P office"});
  EXPECT_EQ(PortTarget(record, 2), (PrinterTarget{TargetKind::kCommand, "lpr -P office"}));
  ::setenv("TBLITE_LPT2", "lpt2.txt", 1);
  // The variable wins over the record set above, and its plain name gives a file target. Port 1,
  // which has neither, stays at lp.
  EXPECT_EQ(PortTarget(record, 2), (PrinterTarget{TargetKind::kFile, "lpt2.txt"}));
  EXPECT_EQ(PortTarget(record, 1), (PrinterTarget{TargetKind::kCommand, "lp"}));
  ::unsetenv("TBLITE_LPT2");
}

}  // namespace
}  // namespace print
