// The shell's swap engine on real memory: the pieces it writes, the checks
// it makes when reading back, what it does when a step fails before or
// after the child runs, the pages it gives back, and the file's protection.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/cell_record.h"
#include "model/ems.h"
#include "model/swap_engine.h"
#include "model/worksheet.h"
#include "platform/ems_driver.h"
#include "platform/file_services.h"
#include "platform/memory_pages.h"
#include "platform/swap_file.h"
#include "real/real.h"

namespace model {
namespace {

namespace fs = std::filesystem;
using platform::FileStep;

constexpr std::size_t kSwapped = 40000;  // one 32 KB piece and one of 7,232 bytes

struct FreeMemory {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

// A page-aligned block of memory filled with a pattern, a folder for the
// swap file, and the fault switch and expanded memory left as they were.
class SwapEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tblite_swap_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::size_t page = platform::MemoryPageSize();
    memory_.reset(static_cast<std::uint8_t*>(std::aligned_alloc(page, (kSwapped + page - 1) / page * page)));
    for (std::size_t i = 0; i < kSwapped; ++i) memory_.get()[i] = Pattern(i);
  }
  void TearDown() override {
    SwapRelease();
    platform::SetWriteFaultHook({});
    platform::RemoveEmsDevice();
    fs::remove_all(folder_);
  }

  static std::uint8_t Pattern(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + i / 251); }
  SwapRegions Memory() const { return {std::span<std::uint8_t>(memory_.get(), kSwapped)}; }
  std::string SwapPath() const { return (folder_ / std::string(kSwapFileName)).string(); }
  bool MemoryIntact() const {
    for (std::size_t i = 0; i < kSwapped; ++i)
      if (memory_.get()[i] != Pattern(i)) return false;
    return true;
  }
  // Whole pages of the memory that are resident now.
  std::size_t ResidentPages() const {
    const std::size_t page = platform::MemoryPageSize();
    std::vector<unsigned char> resident(kSwapped / page);
    if (::mincore(memory_.get(), resident.size() * page, resident.data()) != 0) return ~std::size_t{0};
    std::size_t count = 0;
    for (const unsigned char r : resident) count += r & 1;
    return count;
  }
  void Damage(std::uint64_t offset) const {
    std::fstream file(SwapPath(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.put('\x5A');
  }

  fs::path folder_;
  std::unique_ptr<std::uint8_t, FreeMemory> memory_;
};

TEST_F(SwapEngineTest, FileRunWritesPiecesGivesPagesBackAndReadsThemBack) {
  int writes = 0;
  platform::SetWriteFaultHook([&writes](FileStep step) {
    if (step == FileStep::kWrite) ++writes;
    return false;
  });
  ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
  EXPECT_TRUE(SwapInFile());
  EXPECT_FALSE(SwapInEms());
  EXPECT_FALSE(SwapPrepare(Memory(), SwapPath())) << "one swap target at a time";
  bool checked = false;
  SwapRunSteps steps;
  steps.keep_elsewhere = [] { return true; };
  steps.run_child = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(SwapPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(kSwapped));
    EXPECT_EQ(writes, 2);  // 32,768 + 7,232
    EXPECT_EQ(ResidentPages(), 0u) << "the memory's pages are given back while the child runs";
    checked = true;
    return 42;
  };
  const SwapRunResult result = SwapRun(steps);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(result.swapped);
  EXPECT_EQ(result.child_result, 42);
  EXPECT_EQ(result.failed_exit_code, 0);
  EXPECT_TRUE(MemoryIntact());
  SwapRelease();
  EXPECT_FALSE(fs::exists(SwapPath()));
  EXPECT_FALSE(SwapInFile());
}

TEST_F(SwapEngineTest, ExpandedMemoryTakesTheSwapWhenPresent) {
  ASSERT_TRUE(platform::InstallEmsDevice(16));
  ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
  EXPECT_TRUE(SwapInEms());
  EXPECT_EQ(EmsFreePages(), 13) << "40,000 bytes take 3 pages";
  EXPECT_FALSE(fs::exists(SwapPath()));
  SwapRunSteps steps;
  steps.run_child = [&] {
    EXPECT_EQ(ResidentPages(), 0u);
    return 0;
  };
  const SwapRunResult result = SwapRun(steps);
  EXPECT_TRUE(result.swapped);
  EXPECT_EQ(result.failed_exit_code, 0);
  EXPECT_TRUE(MemoryIntact());
  SwapRelease();
  EXPECT_EQ(EmsFreePages(), 16);
}

TEST_F(SwapEngineTest, ExpandedMemoryOffOrTooSmallLeavesTheFile) {
  ASSERT_TRUE(platform::InstallEmsDevice(2));  // 32 KB: too small for 40,000 bytes
  ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
  EXPECT_TRUE(SwapInFile());
  SwapRelease();
  ASSERT_TRUE(platform::InstallEmsDevice(16));
  SetSwapEmsAllowed(false);
  const bool prepared = SwapPrepare(Memory(), SwapPath());
  SetSwapEmsAllowed(true);
  ASSERT_TRUE(prepared);
  EXPECT_TRUE(SwapInFile());
  EXPECT_EQ(EmsFreePages(), 16);
}

// A failure before the child runs leaves the memory where it is and runs
// nothing: the caller runs the child without swapping.
TEST_F(SwapEngineTest, FailureBeforeTheChildKeepsTheMemoryAndRunsNothing) {
  struct Case {
    const char* name;
    platform::WriteFaultHook fault;
    bool keep_elsewhere;
  };
  const Case cases[] = {
      {"first write (disk full)", platform::FailNthStep(FileStep::kWrite, 1), true},
      {"last write", platform::FailNthStep(FileStep::kWrite, 2), true},
      {"flush", platform::FailNthStep(FileStep::kFlush, 1), true},
      {"no copy kept elsewhere", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
    platform::SetWriteFaultHook(c.fault);
    bool ran = false;
    SwapRunSteps steps;
    steps.keep_elsewhere = [&c] { return c.keep_elsewhere; };
    steps.run_child = [&ran] {
      ran = true;
      return 0;
    };
    const SwapRunResult result = SwapRun(steps);
    platform::SetWriteFaultHook({});
    EXPECT_FALSE(result.swapped);
    EXPECT_FALSE(result.child_ran);
    EXPECT_FALSE(ran);
    EXPECT_EQ(ResidentPages(), kSwapped / platform::MemoryPageSize());
    EXPECT_TRUE(MemoryIntact());
    SwapRelease();
    EXPECT_FALSE(fs::exists(SwapPath()));
  }
}

// After the child the memory must come back whole: a piece that cannot be
// read, or reads back other than it was written, is reported with the exit
// code of the failure.
TEST_F(SwapEngineTest, FailureAfterTheChildIsReportedWithThePiece) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> during_child;
    platform::WriteFaultHook fault;
    std::size_t bad_piece;
  };
  const Case cases[] = {
      {"first read fails", {}, platform::FailNthStep(FileStep::kRead, 1), 0},
      {"second read fails", {}, platform::FailNthStep(FileStep::kRead, 2), 1},
      {"first piece damaged", [this](const std::string&) { Damage(100); }, {}, 0},
      {"second piece damaged", [this](const std::string&) { Damage(32768 + 7000); }, {}, 1},
      {"file cut short", [](const std::string& path) { fs::resize_file(path, 32768 + 10); }, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
    SwapRunSteps steps;
    steps.run_child = [&] {
      if (c.during_child) c.during_child(SwapPath());
      platform::SetWriteFaultHook(c.fault);
      return 0;
    };
    const SwapRunResult result = SwapRun(steps);
    platform::SetWriteFaultHook({});
    EXPECT_TRUE(result.swapped);
    EXPECT_EQ(result.failed_exit_code, kSwapExitFileFailed);
    EXPECT_EQ(result.bad_piece, c.bad_piece);
    SwapRelease();
    EXPECT_FALSE(fs::exists(SwapPath()));
    for (std::size_t i = 0; i < kSwapped; ++i) memory_.get()[i] = Pattern(i);
  }
}

TEST_F(SwapEngineTest, ExpandedMemoryGoneWhileTheChildRanIsReported) {
  ASSERT_TRUE(platform::InstallEmsDevice(16));
  ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
  SwapRunSteps steps;
  steps.run_child = [] {
    platform::RemoveEmsDevice();
    return 0;
  };
  EXPECT_EQ(SwapRun(steps).failed_exit_code, kSwapExitEmsFailed);
}

TEST_F(SwapEngineTest, SwapFileIsNeverAnotherProgramsFileNorALink) {
  // Held by another program (its lock taken): not used, not removed.
  {
    platform::SwapFile other;
    ASSERT_EQ(other.Create(SwapPath()), platform::kIoOk);
    EXPECT_FALSE(SwapPrepare(Memory(), SwapPath()));
    EXPECT_TRUE(fs::exists(SwapPath()));
  }
  EXPECT_FALSE(fs::exists(SwapPath()));
  // Left by a run that was killed (nobody holds it): replaced.
  std::ofstream(SwapPath()) << "left over";
  fs::permissions(SwapPath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_TRUE(SwapPrepare(Memory(), SwapPath()));
  struct stat info {};
  ASSERT_EQ(::stat(SwapPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_size, 0);
  SwapRelease();
  // A symbolic link in its place is not followed.
  const fs::path target = folder_ / "target";
  std::ofstream(target) << "keep me";
  fs::create_symlink(target, SwapPath());
  EXPECT_FALSE(SwapPrepare(Memory(), SwapPath()));
  std::string text;
  std::getline(std::ifstream(target), text);
  EXPECT_EQ(text, "keep me");
  EXPECT_TRUE(fs::is_symlink(SwapPath()));
}

TEST_F(SwapEngineTest, NothingToSwapOrNowhereToPutIt) {
  EXPECT_FALSE(SwapPrepare({}, SwapPath()));
  EXPECT_FALSE(SwapPrepare(Memory(), ""));
  EXPECT_FALSE(SwapPrepare(Memory(), (folder_ / "missing" / std::string(kSwapFileName)).string()));
  EXPECT_FALSE(SwapInFile());
}

// The worksheet's own memory: cells stored in the heap read the same after
// a swap of the heap's regions.
TEST_F(SwapEngineTest, WorksheetHeapSurvivesASwap) {
  Worksheet worksheet;
  for (int i = 0; i < 3000; ++i) {
    const CellRecord number = CellRecord::Number(real::Real::FromDouble(i * 1.5), 0, 0);
    ASSERT_TRUE(worksheet.cells.StoreCell({static_cast<std::int16_t>(i % 500), static_cast<std::int16_t>(i / 500), 0},
                                          number.data()));
  }
  const SwapRegions regions = worksheet.heap.UsedRegions();
  ASSERT_FALSE(regions.empty());
  for (const std::span<std::uint8_t> region : regions)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region.data()) % platform::MemoryPageSize(), 0u);
  ASSERT_TRUE(SwapPrepare(regions, SwapPath()));
  SwapRunSteps steps;
  steps.run_child = [] { return 0; };
  ASSERT_EQ(SwapRun(steps).failed_exit_code, 0);
  SwapRelease();
  for (int i = 0; i < 3000; ++i) {
    const std::uint8_t* record =
        worksheet.cells.FindCell({static_cast<std::int16_t>(i % 500), static_cast<std::int16_t>(i / 500), 0});
    ASSERT_EQ(RecordValue(record).ToDouble(), i * 1.5) << i;
  }
}

}  // namespace
}  // namespace model
