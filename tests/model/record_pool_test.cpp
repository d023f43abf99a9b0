#include "model/record_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/ems.h"
#include "platform/ems_driver.h"

namespace model {
namespace {

constexpr std::uint32_t kPageBytes = 16384;

class RecordPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::InstallEmsDevice(16)); }
  void TearDown() override {
    pool.Release();
    platform::RemoveEmsDevice();
  }
  std::uint32_t Allocate(std::size_t size) {
    std::uint32_t h = 0;
    EXPECT_TRUE(pool.PoolAllocate(size, h)) << size;
    return h;
  }
  RecordPool pool;
};

TEST(RecordPoolSetup, NeedsADriver) {
  platform::RemoveEmsDevice();
  RecordPool pool;
  EXPECT_FALSE(pool.Setup(4));
  EXPECT_FALSE(pool.InUse());
  std::uint32_t h = 0;
  EXPECT_FALSE(pool.PoolAllocate(12, h));
}

TEST_F(RecordPoolTest, SetupState) {
  ASSERT_TRUE(pool.Setup(8));
  EXPECT_TRUE(pool.InUse());
  EXPECT_EQ(EmsHandlePages(pool.EmsHandle()), 8);
  EXPECT_EQ(pool.FreeBytes(), 8 * kPageBytes);
  EXPECT_EQ(pool.NextPage(), 0);
  EXPECT_EQ(pool.NextParagraph(), 1);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(pool.WindowPage(p), -1);
    EXPECT_EQ(pool.UseCounter(p), 0u);
  }
  EXPECT_EQ(pool.FreeRunCapacity(), RecordPool::kMinFreeRuns);
  EXPECT_FALSE(RecordPool{}.Setup(20)) << "more pages than the driver has";
  pool.Release();
  EXPECT_EQ(EmsHandleCount(), 0);
}

TEST_F(RecordPoolTest, SizesRoundToParagraphs) {
  struct Case {
    std::size_t size;
    int paragraphs;
  };
  for (Case c : {Case{1, 1}, Case{12, 1}, Case{16, 1}, Case{17, 2}, Case{267, 17}, Case{522, 33}}) {
    EXPECT_EQ(RecordPool::Paragraphs(c.size), c.paragraphs) << c.size;
  }
  ASSERT_TRUE(pool.Setup(2));
  EXPECT_EQ(Allocate(12), RecordPool::MakeHandle(0, 1));
  EXPECT_EQ(Allocate(17), RecordPool::MakeHandle(0, 2));
  EXPECT_EQ(Allocate(12), RecordPool::MakeHandle(0, 4));
  EXPECT_EQ(pool.FreeBytes(), 2 * kPageBytes - 4 * 16);
}

TEST_F(RecordPoolTest, HandleLayout) {
  std::uint32_t h = RecordPool::MakeHandle(3, 1024);
  EXPECT_EQ(h & 0xFFFF, 3u);
  EXPECT_EQ(h >> 16, 1024u);
  EXPECT_EQ(RecordPool::PageOf(h), 3);
  EXPECT_EQ(RecordPool::ParagraphOf(h), 1024);
}

TEST_F(RecordPoolTest, FreeingTwoNeighboursLeavesOneRun) {
  ASSERT_TRUE(pool.Setup(2));
  std::uint32_t a = Allocate(12);
  std::uint32_t b = Allocate(30);
  Allocate(12);
  pool.PoolFree(a, 12);
  pool.PoolFree(b, 30);
  ASSERT_EQ(pool.FreeRuns().size(), 1u);
  EXPECT_EQ(pool.FreeRuns()[0].page, 0);
  EXPECT_EQ(pool.FreeRuns()[0].paragraph, 1);
  EXPECT_EQ(pool.FreeRuns()[0].length, 3);
  // Freed the other way round: the run grows at its front.
  std::uint32_t c = Allocate(12);
  std::uint32_t d = Allocate(30);
  EXPECT_EQ(c, RecordPool::MakeHandle(0, 1));
  EXPECT_EQ(d, RecordPool::MakeHandle(0, 2));
  EXPECT_TRUE(pool.FreeRuns().empty());
  pool.PoolFree(d, 30);
  pool.PoolFree(c, 12);
  ASSERT_EQ(pool.FreeRuns().size(), 1u);
  EXPECT_EQ(pool.FreeRuns()[0].paragraph, 1);
  EXPECT_EQ(pool.FreeRuns()[0].length, 3);
}

TEST_F(RecordPoolTest, FirstFitFromTheEndOfTheTable) {
  ASSERT_TRUE(pool.Setup(2));
  std::vector<std::uint32_t> h;
  for (int i = 0; i < 6; ++i) h.push_back(Allocate(32));  // two paragraphs each
  pool.PoolFree(h[0], 32);
  pool.PoolFree(h[2], 32);
  pool.PoolFree(h[4], 32);
  ASSERT_EQ(pool.FreeRuns().size(), 3u);
  EXPECT_EQ(Allocate(12), h[4]) << "the most recently freed run";
  EXPECT_EQ(Allocate(16), RecordPool::MakeHandle(0, 10));
  EXPECT_EQ(pool.FreeRuns().size(), 2u) << "an emptied run leaves the table";
}

TEST_F(RecordPoolTest, RunsNeverPass255Paragraphs) {
  ASSERT_TRUE(pool.Setup(2));
  std::vector<std::uint32_t> h;
  for (int i = 0; i < 9; ++i) h.push_back(Allocate(512));  // 32 paragraphs each
  Allocate(12);  // keeps the pool from being empty
  for (int i = 0; i < 9; ++i) pool.PoolFree(h[static_cast<std::size_t>(i)], 512);
  std::uint32_t total = 0;
  for (const RecordPool::FreeRun& run : pool.FreeRuns()) {
    EXPECT_LE(run.length, 255);
    total += run.length;
  }
  EXPECT_EQ(total, 9u * 32);
  EXPECT_EQ(pool.FreeRuns().size(), 2u);
  EXPECT_EQ(pool.FreeRuns()[0].length, 7 * 32);
}

TEST_F(RecordPoolTest, RecordThatDoesNotFitStartsTheNextPage) {
  ASSERT_TRUE(pool.Setup(2));
  for (int i = 0; i < 1020; ++i) Allocate(16);
  EXPECT_EQ(pool.NextParagraph(), 1021);
  std::uint32_t h = Allocate(100);  // 7 paragraphs, 4 left
  EXPECT_EQ(h, RecordPool::MakeHandle(1, 1));
  ASSERT_EQ(pool.FreeRuns().size(), 1u);
  EXPECT_EQ(pool.FreeRuns()[0].page, 0);
  EXPECT_EQ(pool.FreeRuns()[0].paragraph, 1021);
  EXPECT_EQ(pool.FreeRuns()[0].length, 4);
  EXPECT_EQ(Allocate(64), RecordPool::MakeHandle(0, 1021)) << "the rest is used later";
}

TEST_F(RecordPoolTest, FillingTheLastPageExactlyThenRunningOut) {
  ASSERT_TRUE(pool.Setup(1));
  for (int i = 0; i < 1024; ++i) Allocate(16);
  EXPECT_EQ(pool.FreeBytes(), 0u);
  EXPECT_EQ(pool.NextPage(), 1) << "past the last page";
  std::uint32_t h = 1;
  EXPECT_FALSE(pool.PoolAllocate(12, h));
  EXPECT_EQ(h, 0u);
  pool.PoolFree(RecordPool::MakeHandle(0, 500), 16);
  EXPECT_EQ(Allocate(12), RecordPool::MakeHandle(0, 500)) << "freed space is still used";
}

TEST_F(RecordPoolTest, PoolRunsOutWhenTheNextPageIsMissing) {
  ASSERT_TRUE(pool.Setup(1));
  for (int i = 0; i < 1000; ++i) Allocate(16);
  std::uint32_t h = 0;
  EXPECT_FALSE(pool.PoolAllocate(522, h));
  EXPECT_EQ(pool.FreeRuns().size(), 1u) << "the page's rest became a run";
  EXPECT_TRUE(pool.PoolAllocate(300, h)) << "and serves what fits in it";
}

TEST_F(RecordPoolTest, MappingAddressesInsideTheFrame) {
  ASSERT_TRUE(pool.Setup(4));
  std::uint8_t* frame = EmsFrame();
  std::uint32_t h = RecordPool::MakeHandle(0, 5);
  EXPECT_EQ(pool.PoolMap(h), frame + 3 * kPageBytes + 4 * 16) << "first miss goes to physical page 3";
  EXPECT_EQ(pool.WindowPage(3), 0);
  EXPECT_EQ(pool.PoolMap(0), nullptr);
}

TEST_F(RecordPoolTest, WindowReplacesTheLeastUsedPageTiesGoHigher) {
  ASSERT_TRUE(pool.Setup(8));
  auto map = [&](int page) { pool.PoolMap(RecordPool::MakeHandle(page, 1)); };
  auto window = [&] { return std::vector<int>{pool.WindowPage(1), pool.WindowPage(2), pool.WindowPage(3)}; };
  map(0);
  EXPECT_EQ(window(), (std::vector<int>{-1, -1, 0}));
  map(1);  // counters were reset, all 0: page 3 again
  EXPECT_EQ(window(), (std::vector<int>{-1, -1, 1}));
  map(1);
  map(1);  // hits on page 3 only
  EXPECT_EQ(pool.UseCounter(3), 2u);
  map(2);  // goes to page 2
  EXPECT_EQ(window(), (std::vector<int>{-1, 2, 1}));
  map(2);
  map(1);
  map(1);  // page 1 has 0 uses, strictly least
  map(3);
  EXPECT_EQ(window(), (std::vector<int>{3, 2, 1}));
  for (int i = 0; i < 3; ++i) map(3);
  map(2);
  map(2);  // counters: page1 3, page2 2, page3 0
  map(4);
  EXPECT_EQ(window(), (std::vector<int>{3, 2, 4}));
  EXPECT_EQ(pool.UseCounter(1), 0u) << "all counters reset on a remap";
}

TEST_F(RecordPoolTest, DataSurvivesRemapping) {
  ASSERT_TRUE(pool.Setup(8));
  std::vector<std::uint32_t> handles;
  for (int page = 0; page < 8; ++page) {
    std::uint32_t h = RecordPool::MakeHandle(page, 7);
    handles.push_back(h);
    pool.PoolMap(h)[0] = static_cast<std::uint8_t>(0xA0 + page);
  }
  for (int page = 7; page >= 0; --page) {
    EXPECT_EQ(pool.PoolMap(handles[static_cast<std::size_t>(page)])[0], 0xA0 + page);
  }
}

TEST_F(RecordPoolTest, FreeingTheLastRecordStartsAfresh) {
  ASSERT_TRUE(pool.Setup(2));
  std::uint32_t a = Allocate(100);
  std::uint32_t b = Allocate(1000);
  pool.PoolFree(a, 100);
  EXPECT_EQ(pool.FreeRuns().size(), 1u);
  pool.PoolFree(b, 1000);
  EXPECT_TRUE(pool.FreeRuns().empty());
  EXPECT_EQ(pool.NextParagraph(), 1);
  EXPECT_EQ(pool.FreeBytes(), pool.TotalBytes());
  EXPECT_EQ(Allocate(12), RecordPool::MakeHandle(0, 1));
}

TEST_F(RecordPoolTest, FullRunTableDropsTheShortestRun) {
  ASSERT_TRUE(pool.Setup(16));
  ASSERT_EQ(pool.FreeRunCapacity(), RecordPool::kMinFreeRuns);
  // Every other paragraph freed: no run joins another.
  std::vector<std::uint32_t> h;
  const std::size_t count = 2 * pool.FreeRunCapacity() + 2;
  for (std::size_t i = 0; i < count; ++i) h.push_back(Allocate(16));
  std::uint32_t before = pool.FreeBytes();
  for (std::size_t i = 0; i + 2 < count; i += 2) pool.PoolFree(h[i], 16);
  EXPECT_EQ(pool.FreeRuns().size(), pool.FreeRunCapacity());
  EXPECT_EQ(pool.LostParagraphs(), 0u);
  std::uint32_t big = Allocate(48);
  (void)big;
  pool.PoolFree(h[count - 2], 16);  // one more run of 1: dropped
  EXPECT_EQ(pool.LostParagraphs(), 1u);
  EXPECT_EQ(pool.FreeBytes(), before + pool.FreeRunCapacity() * 16 - 48);
  pool.Reset();
  EXPECT_EQ(pool.FreeBytes(), pool.TotalBytes());
  EXPECT_TRUE(pool.FreeRuns().empty());
}

}  // namespace
}  // namespace model
