#include "platform/ems_driver.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

namespace st = ems_status;
constexpr std::size_t kPage = EmsDriver::kPageBytes;

TEST(EmsDriver, CountsAndVersion) {
  EmsDriver ems(10);
  EXPECT_EQ(ems.GetStatus(), st::kOk);
  std::uint8_t* frame = nullptr;
  EXPECT_EQ(ems.GetPageFrame(frame), st::kOk);
  EXPECT_NE(frame, nullptr);
  std::uint16_t freePages = 0, total = 0;
  EXPECT_EQ(ems.GetPageCounts(freePages, total), st::kOk);
  EXPECT_EQ(freePages, 10);
  EXPECT_EQ(total, 10);
  std::uint8_t version = 0;
  EXPECT_EQ(ems.GetVersion(version), st::kOk);
  EXPECT_EQ(version, 0x40);
}

TEST(EmsDriver, AllocateAndFree) {
  EmsDriver ems(10);
  std::uint16_t a = 0, b = 0, pages = 0, count = 0, freePages = 0, total = 0;
  ASSERT_EQ(ems.AllocatePages(4, a), st::kOk);
  ASSERT_EQ(ems.AllocatePages(6, b), st::kOk);
  EXPECT_NE(a, b);
  EXPECT_EQ(ems.GetHandlePages(b, pages), st::kOk);
  EXPECT_EQ(pages, 6);
  EXPECT_EQ(ems.GetHandleCount(count), st::kOk);
  EXPECT_EQ(count, 2);
  ems.GetPageCounts(freePages, total);
  EXPECT_EQ(freePages, 0);
  std::uint16_t c = 0;
  EXPECT_EQ(ems.AllocatePages(1, c), st::kNotEnoughFreePages);
  EXPECT_EQ(ems.AllocatePages(11, c), st::kNotEnoughTotalPages);
  EXPECT_EQ(ems.AllocatePages(0, c), st::kZeroPages);
  EXPECT_EQ(ems.FreePages(a), st::kOk);
  EXPECT_EQ(ems.FreePages(a), st::kInvalidHandle);
  ems.GetPageCounts(freePages, total);
  EXPECT_EQ(freePages, 4);
  EXPECT_EQ(ems.GetHandlePages(a, pages), st::kInvalidHandle);
}

TEST(EmsDriver, MappedPagesShowTheirOwnBytes) {
  EmsDriver ems(8);
  std::uint8_t* frame = nullptr;
  ems.GetPageFrame(frame);
  std::uint16_t h = 0;
  ASSERT_EQ(ems.AllocatePages(3, h), st::kOk);
  for (std::uint16_t logical = 0; logical < 3; ++logical) {
    ASSERT_EQ(ems.MapPage(h, logical, 1), st::kOk);
    std::memset(frame + kPage, 0x10 + logical, kPage);
  }
  ASSERT_EQ(ems.MapPage(h, 0, 2), st::kOk);
  ASSERT_EQ(ems.MapPage(h, 2, 3), st::kOk);
  EXPECT_EQ(frame[2 * kPage + 100], 0x10);
  EXPECT_EQ(frame[3 * kPage + kPage - 1], 0x12);
  EXPECT_EQ(frame[1 * kPage], 0x12) << "physical page 1 still shows logical page 2";
  // One logical page in two physical pages: the same bytes.
  ASSERT_EQ(ems.MapPage(h, 0, 0), st::kOk);
  frame[5] = 0x77;
  EXPECT_EQ(frame[2 * kPage + 5], 0x77);
}

TEST(EmsDriver, MapErrors) {
  EmsDriver ems(4);
  std::uint16_t h = 0;
  ASSERT_EQ(ems.AllocatePages(2, h), st::kOk);
  EXPECT_EQ(ems.MapPage(h, 2, 0), st::kLogicalPageOutOfRange);
  EXPECT_EQ(ems.MapPage(h, 0, 4), st::kPhysicalPageOutOfRange);
  EXPECT_EQ(ems.MapPage(99, 0, 0), st::kInvalidHandle);
  EXPECT_EQ(ems.MapPage(h, EmsDriver::kUnmap, 0), st::kOk);
}

TEST(EmsDriver, SaveAndRestoreTheMap) {
  EmsDriver ems(4);
  std::uint8_t* frame = nullptr;
  ems.GetPageFrame(frame);
  std::uint16_t h = 0;
  ASSERT_EQ(ems.AllocatePages(2, h), st::kOk);
  ems.MapPage(h, 0, 1);
  frame[kPage] = 1;
  ems.MapPage(h, 1, 0);
  frame[0] = 2;
  EXPECT_EQ(ems.RestoreMap(h), st::kNoSavedMap);
  ASSERT_EQ(ems.SaveMap(h), st::kOk);
  EXPECT_EQ(ems.SaveMap(h), st::kMapAlreadySaved);
  ems.MapPage(h, 1, 1);
  ems.MapPage(h, 0, 0);
  EXPECT_EQ(frame[kPage], 2);
  EXPECT_EQ(ems.FreePages(h), st::kSaveRestoreError) << "a saved map must be restored first";
  ASSERT_EQ(ems.RestoreMap(h), st::kOk);
  EXPECT_EQ(frame[kPage], 1);
  EXPECT_EQ(frame[0], 2);
  EXPECT_EQ(ems.FreePages(h), st::kOk);
}

TEST(EmsDriver, FreedPagesComeBackZeroed) {
  EmsDriver ems(1);
  std::uint8_t* frame = nullptr;
  ems.GetPageFrame(frame);
  std::uint16_t h = 0;
  ASSERT_EQ(ems.AllocatePages(1, h), st::kOk);
  ems.MapPage(h, 0, 0);
  frame[9] = 0x55;
  ASSERT_EQ(ems.FreePages(h), st::kOk);
  ASSERT_EQ(ems.AllocatePages(1, h), st::kOk);
  ems.MapPage(h, 0, 0);
  EXPECT_EQ(frame[9], 0);
}

TEST(EmsDevice, PresentOnlyWhenInstalled) {
  RemoveEmsDevice();
  EXPECT_EQ(EmsDevice(), nullptr);
  ASSERT_TRUE(InstallEmsDevice(4));
  ASSERT_NE(EmsDevice(), nullptr);
  ASSERT_TRUE(InstallEmsDevice(0));
  EXPECT_EQ(EmsDevice(), nullptr);
}

}  // namespace
}  // namespace platform
