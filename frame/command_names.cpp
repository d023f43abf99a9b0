// Range names from the menu: creating (or redefining) a name by pointing
// out its block, deleting one, deleting them all and showing the list. The
// name records are the model's; the prompts and the pointing are given to
// it as the block-prompt callback.
#include <string>
#include <string_view>

#include "display/grid.h"
#include "frame/commands.h"
#include "frame/name_list.h"
#include "frame/pointing.h"
#include "frame/prompts.h"
#include "model/range_names.h"

namespace frame {

namespace {

constexpr std::string_view kCreatePrompt = "Name to create";
constexpr std::string_view kDeletePrompt = "Name to delete";
constexpr int kNameLength = static_cast<int>(model::kRangeNameLength);
// A new name that begins with a cell address.
constexpr int kNameIsAddressError = 55;

enum NameItem : std::uint8_t { kCreate = 0, kDelete = 1, kDeleteAll = 2, kShowList = 3 };

// A new name's block is pointed from the current cell. An existing name's
// block is edited: the cell pointer moves to its first corner and pointing
// starts anchored on its two corners.
bool PointNameBlock(Program& program, std::string_view prompt, model::Block& block, bool existing) {
  if (existing && program.state.grid != nullptr) program.state.grid->GoToCell(block.first);
  return !BlockPrompt(program, existing, prompt, block.first, block.last);
}

}  // namespace

bool NameCommand(Program& program, bool create) {
  std::string answer;
  if (StringPrompt(program, create ? kCreatePrompt : kDeletePrompt, "", kNameLength, answer)) return true;
  std::string name = model::UpperName(answer);
  // Refused like a cancel: nothing changes and the menu stays for another
  // name. An existing name of that kind (from an older file) may still be
  // edited or deleted.
  if (create && model::BeginsWithAddress(name) && program.Worksheet().names.Find(name) == nullptr) {
    program.state.ReportError(kNameIsAddressError);
    return true;
  }
  if (!create && name.empty()) {
    // A cancelled list leaves the name empty, which deletes nothing.
    if (NameList(program, name)) name.clear();
    name = model::UpperName(name);
  }
  bool cancelled = false;
  const model::BlockPrompt prompt = [&program, &cancelled](std::string_view text, model::Block& block,
                                                           bool existing) {
    cancelled = !PointNameBlock(program, text, block, existing);
    return !cancelled;
  };
  const model::CellAddress current = program.state.CurrentCell();
  program.Worksheet().names.DefineRangeName(name, create, current, current, &prompt);
  return cancelled;
}

// Every item sets the worksheet modified flag unless its prompt was
// cancelled.
std::uint8_t Names(Program& program, std::uint8_t item) {
  bool cancelled = false;
  switch (item) {
    case kCreate:
    case kDelete:
      cancelled = NameCommand(program, item == kCreate);
      break;
    case kDeleteAll:
      program.Worksheet().names.DeleteAllRangeNames();
      break;
    case kShowList: {
      std::string unused;
      cancelled = NameList(program, unused);
      break;
    }
    default:
      return kCommandDone;
  }
  if (!cancelled) SetModified(program);
  return ResultOf(cancelled);
}

}  // namespace frame
