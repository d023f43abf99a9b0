#include "model/password_lock.h"

#include <gtest/gtest.h>

#include "model/worksheet_settings.h"

namespace {

TEST(PasswordLock, OnlyThePasswordThatMadeTheLockUnlocksIt) {
  for (const char* password : {"a", "secret", "EIGHTCHR", "longer than eight"}) {
    const std::string lock = model::MakePasswordLock(password);
    ASSERT_EQ(lock.size(), model::kLockLength) << password;
    EXPECT_NE(lock, model::kLockCheckWord) << "the check word is never stored as it is";
    EXPECT_TRUE(model::PasswordUnlocks(lock, password)) << password;
    EXPECT_FALSE(model::PasswordUnlocks(lock, "wrong")) << password;
    EXPECT_FALSE(model::PasswordUnlocks(lock, "")) << password;
  }
  // Only the first eight characters of a password count.
  EXPECT_TRUE(model::PasswordUnlocks(model::MakePasswordLock("longer than eight"), "longer t"));
  EXPECT_FALSE(model::PasswordUnlocks(model::MakePasswordLock("Secret"), "secret")) << "case counts";
}

TEST(PasswordLock, EmptyPasswordSetsNoLockAndNothingUnlocksNoLock) {
  EXPECT_TRUE(model::MakePasswordLock("").empty());
  EXPECT_FALSE(model::PasswordUnlocks("", "anything"));
}

}  // namespace
