// Runs that start in a folder holding LOCKED.TBS, a worksheet with
// protection on and a password lock ("secret"); a run retrieves it at start
// by naming it among its option words.
#pragma once

#include <optional>

#include "frame/modules/worksheet_file.h"
#include "model/password_lock.h"
#include "model/worksheet.h"
#include "tests/e2e/golden_run.h"

namespace e2e {

inline constexpr const char* kLockedWorksheet = "LOCKED.TBS";

class LockedWorksheetRun : public HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    model::Worksheet locked;
    locked.settings.protection = true;
    locked.settings.lock = model::MakePasswordLock("secret");
    ASSERT_EQ(modules::WriteWorksheetFile((folder_ / kLockedWorksheet).string(), locked, {}, std::nullopt), 0);
  }
};

}  // namespace e2e
