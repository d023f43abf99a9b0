// Range names: words of up to 10 characters that stand for blocks. Two lists
// exist, each kept in ascending name order (byte-wise, a shorter name first
// when it starts the longer one); a selector chooses which one every name
// operation and the formula parser use. Only the command modules switch to
// the second list.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/cell_types.h"

namespace model {

inline constexpr std::size_t kRangeNameLength = 10;

struct RangeName {
  std::unique_ptr<RangeName> next;
  std::string name;  // upper-case, at most kRangeNameLength characters
  CellAddress first;
  CellAddress last;
};

// The block prompt used by an interactive definition: shows `prompt`,
// starts from `block` and leaves the chosen block there; false = cancelled.
// `existing` is set when the block is an existing name's, edited from its
// corners; otherwise it is a new name's, defined from the given corners.
using BlockPrompt = std::function<bool(std::string_view prompt, Block& block, bool existing)>;

// The words of the interactive prompts, followed by the name and ": ".
inline constexpr std::string_view kEditPrompt = "Edit ";
inline constexpr std::string_view kDefinePrompt = "Define ";

class RangeNames {
 public:
  static constexpr int kListCount = 2;

  RangeNames() = default;
  ~RangeNames();
  RangeNames(const RangeNames&) = delete;
  RangeNames& operator=(const RangeNames&) = delete;

  // 0 = the normal list, 1 = the command modules' list.
  void SelectList(int list) { selected_ = (list == 1) ? 1 : 0; }
  int SelectedList() const { return selected_; }

  // Creates (create true) or deletes (create false) a name in the selected
  // list. The name is cut to 10 characters and upper-cased. Without a prompt:
  // a new name gets the two corners; an existing one stays as it is. With a
  // prompt: an existing name is edited from its corners ("Edit NAME: "), a
  // new one defined from the given corners ("Define NAME: "); a cancelled
  // prompt changes nothing. Returns the record that took a block, else
  // nullptr (deleted, unchanged, cancelled, empty name, name not found).
  RangeName* DefineRangeName(std::string_view name, bool create, CellAddress first, CellAddress last,
                             const BlockPrompt* prompt = nullptr);
  // Frees every record of the selected list.
  void DeleteAllRangeNames();

  // The selected list, in order.
  const RangeName* First() const { return heads_[static_cast<std::size_t>(selected_)].get(); }
  RangeName* First() { return heads_[static_cast<std::size_t>(selected_)].get(); }
  std::size_t Count() const;
  // Exact name (case-insensitive), or nullptr.
  const RangeName* Find(std::string_view name) const;
  // The first name in list order whose corners are exactly these.
  const RangeName* NameForBlock(CellAddress first, CellAddress last) const;
  // The name that starts `text` (case-insensitive); when several do, the
  // longest (the last one in list order). nullptr when none does.
  const RangeName* MatchAtStart(std::string_view text) const;

 private:
  std::array<std::unique_ptr<RangeName>, kListCount> heads_;
  int selected_ = 0;
};

// True when the start of `name` reads as a cell address ("A1", "B3;2",
// "Q1X"): a formula would take that for the cell, so the commands that
// make names refuse such a new name (DefineRangeName itself does not
// check: names read from files stay as they were).
bool BeginsWithAddress(std::string_view name);

// Upper-cases a to z (and only those), as the name commands do.
std::string UpperName(std::string_view name);

}  // namespace model
