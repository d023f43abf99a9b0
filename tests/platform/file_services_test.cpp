#include "platform/file_services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/setup/temp_folder.h"

namespace platform {
namespace {

using testing_files::TempFolder;

TEST(FindExisting, MatchesEachComponentWithoutRegardToCase) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("Work"));
  folder.Write("Work/Sales.TBS", {1});
  EXPECT_EQ(FindExisting(folder.Path("Work/Sales.TBS")), folder.Path("Work/Sales.TBS"));
  EXPECT_EQ(FindExisting(folder.Path("WORK/SALES.TBS")), folder.Path("Work/Sales.TBS"));
  EXPECT_EQ(FindExisting(folder.Path("work/sales.tbs")), folder.Path("Work/Sales.TBS"));
  EXPECT_EQ(FindExisting(folder.Path("work/sales.tbm")), std::nullopt);
  EXPECT_EQ(FindExisting(folder.Path("other/sales.tbs")), std::nullopt);
  EXPECT_EQ(FindExisting(""), std::nullopt);
}

TEST(FindExisting, ExactNameWinsOverOtherCases) {
  TempFolder folder;
  folder.Write("tblite.cfg", {1});
  folder.Write("TBLITE.CFG", {2});
  EXPECT_EQ(FindExisting(folder.Path("TBLITE.CFG")), folder.Path("TBLITE.CFG"));
  EXPECT_EQ(FindExisting(folder.Path("tblite.cfg")), folder.Path("tblite.cfg"));
  EXPECT_EQ(FindExisting(folder.Path("Tblite.cfg")), folder.Path("TBLITE.CFG")) << "first in byte order";
}

TEST(ReadFileBytes, ReadsARangeAndStopsAtTheEnd) {
  TempFolder folder;
  folder.Write("data", {1, 2, 3, 4, 5});
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(ReadFileBytes(folder.Path("data"), 1, 3, bytes), kIoOk);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 3, 4}));
  EXPECT_EQ(ReadFileBytes(folder.Path("data"), 3, 10, bytes), kIoOk);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(ReadFileBytes(folder.Path("data"), 50, 10, bytes), kIoOk);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadFileBytes(folder.Path("none"), 0, 10, bytes), kIoFileNotFound);
}

TEST(IoResult, LastResultIsKeptUntilTaken) {
  TempFolder folder;
  std::vector<std::uint8_t> bytes;
  ReadFileBytes(folder.Path("none"), 0, 1, bytes);
  EXPECT_EQ(TakeIoResult(), kIoFileNotFound);
  EXPECT_EQ(TakeIoResult(), kIoOk);
}

TEST(IoResult, ErrnoValuesMapToTheResultCodes) {
  struct Row {
    int error_number;
    bool writing;
    IoResult result;
  };
  const Row rows[] = {
      {ENOENT, false, kIoFileNotFound}, {ENOTDIR, false, kIoPathNotFound}, {EMFILE, false, kIoTooManyOpenFiles},
      {EACCES, true, kIoAccessDenied},  {EISDIR, true, kIoAccessDenied},   {EBADF, false, kIoInvalidHandle},
      {EROFS, true, kIoWriteProtected}, {ENOSPC, true, kIoDiskWriteError}, {EIO, false, kIoDiskReadError},
      {EIO, true, kIoDiskWriteError},   {EXDEV, true, kIoOtherFailure},    {0, false, kIoOk},
  };
  for (const Row& row : rows) EXPECT_EQ(IoResultFromErrno(row.error_number, row.writing), row.result) << row.error_number;
}

TEST(WriteFileReplacing, KeepsThePermissionsOfTheReplacedFile) {
  TempFolder folder;
  folder.Write("data", {1});
  std::filesystem::permissions(folder.Path("data"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write |
                                                         std::filesystem::perms::group_read);
  const std::uint8_t bytes[] = {9, 9};
  ASSERT_EQ(WriteFileReplacing(folder.Path("data"), bytes), kIoOk);
  EXPECT_EQ(std::filesystem::status(folder.Path("data")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(folder.Read("data"), (std::vector<std::uint8_t>{9, 9}));
}

TEST(WriteFileReplacing, RefusesToReplaceAFolder) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("data"));
  const std::uint8_t bytes[] = {9};
  EXPECT_EQ(WriteFileReplacing(folder.Path("data"), bytes), kIoAccessDenied);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("data")));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"data"});
}

// Files that are no regular file are refused at once: opened without
// waiting (a FIFO with no writer would block the open for ever) and never
// read (a device such as /dev/zero has no end).
TEST(InputFile, OpensOnlyRegularFilesAndNeverWaits) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder.Path("zeros"));
  std::filesystem::create_directory(folder.Path("folder"));
  folder.Write("plain", {7, 8});
  std::filesystem::create_symlink(folder.Path("plain"), folder.Path("link"));
  struct Row {
    const char* name;
    IoResult result;
    std::vector<std::uint8_t> bytes;
  };
  const Row rows[] = {
      {"fifo", kIoAccessDenied, {}},
      {"zeros", kIoAccessDenied, {}},
      {"folder", kIoAccessDenied, {}},
      {"plain", kIoOk, {7, 8}},
      {"link", kIoOk, {7, 8}},
  };
  for (const Row& row : rows) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadFileBytes(folder.Path(row.name), 0, 1 << 20, bytes), row.result) << row.name;
    EXPECT_EQ(bytes, row.bytes) << row.name;
  }
}

TEST(InputFile, ReadsTheFileItOpenedWhenTheNameIsReplaced) {
  TempFolder folder;
  folder.Write("data", {1, 2, 3, 4});
  InputFile file;
  ASSERT_EQ(file.Open(folder.Path("DATA")), kIoOk);
  EXPECT_EQ(file.Size(), 4u);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(file.ReadAt(0, 2, bytes), kIoOk);
  const std::uint8_t other[] = {9, 9, 9, 9, 9, 9};
  ASSERT_EQ(WriteFileReplacing(folder.Path("data"), other), kIoOk);
  ASSERT_EQ(file.ReadAt(2, 10, bytes), kIoOk);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(WriteFileReplacing, RefusesAFileMarkedReadOnlyEvenForTheSuperuser) {
  TempFolder folder;
  for (const auto mode : {std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                              std::filesystem::perms::others_read,
                          std::filesystem::perms::owner_read}) {
    folder.Write("data", {1});
    std::filesystem::permissions(folder.Path("data"), mode);
    const std::uint8_t bytes[] = {9, 9};
    EXPECT_EQ(WriteFileReplacing(folder.Path("data"), bytes), kIoAccessDenied);
    EXPECT_EQ(folder.Read("data"), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(std::filesystem::status(folder.Path("data")).permissions(), mode);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data"});
    std::filesystem::permissions(folder.Path("data"), std::filesystem::perms::owner_all);
  }
}

TEST(WriteFileReplacing, FollowsASymbolicLinkAndReplacesItsTarget) {
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("real"));
  folder.Write("real/data", {1});
  std::filesystem::permissions(folder.Path("real/data"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("real/data", folder.Path("link"));
  std::filesystem::create_symlink(folder.Path("link"), folder.Path("link2"));
  const std::uint8_t bytes[] = {5, 6};
  ASSERT_EQ(WriteFileReplacing(folder.Path("LINK2"), bytes), kIoOk);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link2")));
  EXPECT_EQ(folder.Read("real/data"), (std::vector<std::uint8_t>{5, 6}));
  EXPECT_EQ(std::filesystem::status(folder.Path("real/data")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link", "link2", "real"}));
  // A link to a file that does not exist yet makes the file where it points.
  std::filesystem::create_symlink("real/new", folder.Path("dangling"));
  ASSERT_EQ(WriteFileReplacing(folder.Path("dangling"), bytes), kIoOk);
  EXPECT_EQ(folder.Read("real/new"), (std::vector<std::uint8_t>{5, 6}));
}

TEST(WriteFileReplacing, KeepsTheOwnerAndGroupWhereAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
  TempFolder folder;
  folder.Write("data", {1});
  ASSERT_EQ(::chown(folder.Path("data").c_str(), 4321, 8765), 0);
  const std::uint8_t bytes[] = {2};
  ASSERT_EQ(WriteFileReplacing(folder.Path("data"), bytes), kIoOk);
  struct stat info {};
  ASSERT_EQ(::stat(folder.Path("data").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
}

// A process that has ended, for the name of a temporary file it left.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(WriteFileReplacing, SweepsTheTemporaryFilesOfEndedProcessesOnly) {
  TempFolder folder;
  folder.Write("data", {1});
  const std::string ended = ".data." + std::to_string(EndedProcess()) + "~";
  const std::string own = ".data." + std::to_string(::getpid()) + "~";
  const std::string running = ".data.1~";  // init runs as long as the machine does
  for (const std::string& name : {ended, own, running, std::string(".other.1~"), std::string(".data.x~")})
    folder.Write(name, {3});
  const std::uint8_t bytes[] = {2};
  ASSERT_EQ(WriteFileReplacing(folder.Path("data"), bytes), kIoOk);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{".data.1~", ".data.x~", ".other.1~", "data"}));
}

TEST(WriteFileReplacing, EachFailingStepLeavesTheOldFileAndNothingElse) {
  TempFolder folder;
  for (FileStep step : {FileStep::kCreate, FileStep::kWrite, FileStep::kFlush, FileStep::kRename}) {
    for (bool existing : {true, false}) {
      std::filesystem::remove(folder.Path("data"));
      if (existing) folder.Write("data", {1});
      SetWriteFaultHook(FailNthStep(step, 1));
      const std::uint8_t bytes[] = {2, 3};
      EXPECT_NE(WriteFileReplacing(folder.Path("data"), bytes), kIoOk);
      SetWriteFaultHook({});
      EXPECT_EQ(folder.Names(), existing ? std::vector<std::string>{"data"} : std::vector<std::string>{});
      if (existing) {
        EXPECT_EQ(folder.Read("data"), (std::vector<std::uint8_t>{1}));
      }
    }
  }
}

}  // namespace
}  // namespace platform
