#include "model/password_lock.h"

#include "model/scrambler.h"
#include "model/worksheet_settings.h"

namespace model {

static_assert(kLockCheckWord.size() == kLockLength);

std::string MakePasswordLock(std::string_view password) {
  if (password.empty()) return {};
  return ScrambleLock(kLockCheckWord, password);
}

bool PasswordUnlocks(std::string_view lock, std::string_view password) {
  if (password.empty() || lock.empty()) return false;
  return ScrambleLock(lock, password) == kLockCheckWord;
}

}  // namespace model
