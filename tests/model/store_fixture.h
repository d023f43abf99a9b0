// A cell store on either memory: the conventional arena alone, or the
// expanded-memory pool on an emulated driver. Store tests are written once
// and run on both.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/cell_store.h"
#include "model/conventional_heap.h"
#include "model/record_pool.h"
#include "model/worksheet_settings.h"
#include "platform/ems_driver.h"

namespace model {

inline void PrintTo(CellAddress a, std::ostream* os) {
  *os << "(" << a.axis1 << "," << a.axis2 << "," << a.axis3 << ")";
}

}  // namespace model

namespace model::testing {

enum class Memory { Conventional, Expanded };

inline std::string MemoryName(const ::testing::TestParamInfo<Memory>& info) {
  return info.param == Memory::Conventional ? "Conventional" : "Expanded";
}

// A store with its heap and, when asked, a pool of `poolPages` on a driver
// of `driverPages`.
class StoreFixture {
 protected:
  void Open(bool expanded, int driverPages, int poolPages) {
    if (expanded) {
      ASSERT_TRUE(platform::InstallEmsDevice(static_cast<std::uint16_t>(driverPages)));
      ASSERT_TRUE(pool.Setup(poolPages));
    }
    store = std::make_unique<CellStore>(heap, &pool, settings, modified);
    store->SetErrorReport([this](int error) { errors.push_back(error); });
  }

  void Close() {
    store.reset();
    pool.Release();
    platform::RemoveEmsDevice();
  }

  ConventionalHeap heap;
  RecordPool pool;
  WorksheetSettings settings;
  bool modified = false;
  std::unique_ptr<CellStore> store;
  std::vector<int> errors;
};

class StoreTest : public ::testing::TestWithParam<Memory>, protected StoreFixture {
 protected:
  static constexpr int kPoolPages = 64;

  void SetUp() override { Open(Expanded(), kPoolPages, kPoolPages); }
  void TearDown() override { Close(); }
  bool Expanded() const { return GetParam() == Memory::Expanded; }
};

}  // namespace model::testing
