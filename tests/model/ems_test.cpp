#include "model/ems.h"

#include <gtest/gtest.h>

#include "platform/ems_driver.h"

namespace model {
namespace {

TEST(EmsFunctions, ReportErrorsWithoutADriver) {
  platform::RemoveEmsDevice();
  EXPECT_FALSE(EmsDriverPresent());
  EXPECT_FALSE(EmsStatus());
  EXPECT_EQ(EmsFreePages(), -1);
  EXPECT_EQ(EmsTotalPages(), -1);
  EXPECT_EQ(EmsFrame(), nullptr);
  EXPECT_EQ(EmsAllocate(1), -1);
  EXPECT_FALSE(EmsMap(1, 0, 0));
  EXPECT_FALSE(EmsFree(1));
  EXPECT_EQ(EmsVersion(), 0);
  EXPECT_FALSE(EmsSaveMap(1));
  EXPECT_FALSE(EmsRestoreMap(1));
  EXPECT_EQ(EmsHandleCount(), -1);
  EXPECT_EQ(EmsHandlePages(1), -1);
}

TEST(EmsFunctions, OnTheDriver) {
  ASSERT_TRUE(platform::InstallEmsDevice(12));
  EXPECT_TRUE(EmsDriverPresent());
  EXPECT_TRUE(EmsStatus());
  EXPECT_EQ(EmsTotalPages(), 12);
  EXPECT_NE(EmsFrame(), nullptr);
  EXPECT_EQ(EmsVersion(), 0x40);
  int h = EmsAllocate(5);
  ASSERT_GE(h, 1);
  EXPECT_EQ(EmsFreePages(), 7);
  EXPECT_EQ(EmsHandlePages(h), 5);
  EXPECT_EQ(EmsHandleCount(), 1);
  EXPECT_EQ(EmsAllocate(8), -1);
  EXPECT_TRUE(EmsMap(h, 4, 3));
  EXPECT_FALSE(EmsMap(h, 5, 3));
  EXPECT_FALSE(EmsMap(h, 0, -1));
  EXPECT_TRUE(EmsSaveMap(h));
  EXPECT_TRUE(EmsRestoreMap(h));
  EXPECT_TRUE(EmsFree(h));
  EXPECT_FALSE(EmsFree(h));
  EXPECT_EQ(EmsHandlePages(h), -1);
  platform::RemoveEmsDevice();
}

}  // namespace
}  // namespace model
