// The password lock of a protected worksheet. The lock data kept in the
// worksheet settings is the check word scrambled with the password
// (ScrambleLock); a typed password unlocks when unscrambling the lock data
// with it gives the check word back exactly. Whatever sets lock data (the
// command modules, a retrieved worksheet) makes it with MakePasswordLock,
// so that the check word lives only here.
#pragma once

#include <string>
#include <string_view>

namespace model {

// Eight characters, the length of the lock data.
inline constexpr std::string_view kLockCheckWord = "TIERBOOK";

// The lock data for a password of 1 to 8 characters (longer is cut); empty
// for an empty password, which sets no lock.
std::string MakePasswordLock(std::string_view password);

// True when `password` unlocks `lock`: not empty, and the lock data
// unscrambled with it is the check word.
bool PasswordUnlocks(std::string_view lock, std::string_view password);

}  // namespace model
