// Protection: the unprotected bit of the current cell and of a block, and
// worksheet protection on and off with the password lock.
#include <string>
#include <string_view>

#include "formula/block_ops.h"
#include "frame/commands.h"
#include "frame/prompts.h"
#include "model/password_lock.h"

namespace frame {

namespace {

constexpr int kLockedError = 25;
constexpr int kWrongPasswordError = 15;
constexpr std::string_view kPasswordPrompt = "Password";
constexpr std::string_view kBlockProtectionPrompt = "Block to set protection:";
constexpr int kPasswordLength = 8;

// Cell protection cannot change while a password locks the protection.
bool RefusedByLock(Program& program) {
  const model::WorksheetSettings& settings = program.Settings();
  if (!settings.protection || settings.lock.empty()) return false;
  program.state.ReportError(kLockedError);
  return true;
}

// Sets (item not 0) or clears (item 0) the unprotected bit of every position
// of the block, past the protection check.
void SetUnprotectedBit(Program& program, const model::Block& block, std::uint8_t item) {
  program.state.block_operations.DenseWalk(
      block, formula::Request(formula::BlockOperation::Protect, static_cast<std::uint8_t>(item != 0)));
}

}  // namespace

std::uint8_t ProtectCell(Program& program, std::uint8_t item) {
  if (RefusedByLock(program)) return kCommandDone;
  SetUnprotectedBit(program, CurrentCellBlock(program), item);
  return kCommandDone;
}

std::uint8_t ProtectBlock(Program& program, std::uint8_t item) {
  if (RefusedByLock(program)) return kCommandDone;
  model::Block block;
  if (!PointBlock(program, true, kBlockProtectionPrompt, block)) return kStayInMenu;
  SetUnprotectedBit(program, block, item);
  return kCommandDone;
}

// Item 1: protection on, any lock removed. Item 0: protection off, after
// the password when a lock is present; an empty or wrong one is refused.
std::uint8_t Protection(Program& program, std::uint8_t item) {
  model::WorksheetSettings& settings = program.Settings();
  if (item == 1) {
    settings.protection = true;
    settings.lock.clear();
    SetModified(program);
    return kCommandDone;
  }
  if (item != 0) return kCommandDone;
  if (!settings.lock.empty()) {
    std::string password;
    if (StringPrompt(program, kPasswordPrompt, "", kPasswordLength, password, kPasswordPromptOptions)) {
      return kStayInMenu;
    }
    if (!model::PasswordUnlocks(settings.lock, password)) {
      program.state.ReportError(kWrongPasswordError);
      return kCommandDone;
    }
  }
  settings.protection = false;
  SetModified(program);
  return kCommandDone;
}

}  // namespace frame
