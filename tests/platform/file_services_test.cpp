#include "platform/file_services.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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

}  // namespace
}  // namespace platform
