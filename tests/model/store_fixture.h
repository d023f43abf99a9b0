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

class StoreTest : public ::testing::TestWithParam<Memory> {
 protected:
  static constexpr int kPoolPages = 64;

  void SetUp() override {
    if (GetParam() == Memory::Expanded) {
      ASSERT_TRUE(platform::InstallEmsDevice(kPoolPages));
      ASSERT_TRUE(pool.Setup(kPoolPages));
    }
    MakeStore();
  }

  void TearDown() override {
    store.reset();
    pool.Release();
    platform::RemoveEmsDevice();
  }

  void MakeStore() {
    store = std::make_unique<CellStore>(heap, &pool, settings, modified);
    store->SetErrorReport([this](int error) { errors.push_back(error); });
  }

  bool Expanded() const { return GetParam() == Memory::Expanded; }

  ConventionalHeap heap;
  RecordPool pool;
  WorksheetSettings settings;
  bool modified = false;
  std::unique_ptr<CellStore> store;
  std::vector<int> errors;
};

}  // namespace model::testing
