#include "model/range_names.h"

#include <utility>

#include "model/address_text.h"

namespace model {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithUpper(std::string_view text, std::string_view name) {
  if (name.size() > text.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Upper(text[i]) != name[i]) return false;
  }
  return true;
}

// Frees a list without recursing once per record.
void FreeList(std::unique_ptr<RangeName>& head) {
  while (head) head = std::move(head->next);
}

}  // namespace

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = Upper(c);
  return upper;
}

RangeNames::~RangeNames() {
  for (auto& head : heads_) FreeList(head);
}

RangeName* RangeNames::DefineRangeName(std::string_view name, bool create, CellAddress first, CellAddress last,
                                       const BlockPrompt* prompt) {
  std::string key = UpperName(name.substr(0, std::min(name.size(), kRangeNameLength)));
  if (key.empty()) return nullptr;
  // Walk while names are not greater; `link` ends at the insertion place.
  std::unique_ptr<RangeName>* link = &heads_[static_cast<std::size_t>(selected_)];
  while (*link && (*link)->name <= key) {
    RangeName& record = **link;
    if (record.name == key) {
      if (!create) {
        *link = std::move(record.next);
        return nullptr;
      }
      if (prompt == nullptr || !*prompt) return nullptr;
      Block block{record.first, record.last};
      if (!(*prompt)(std::string(kEditPrompt) + key + ": ", block, true)) return nullptr;
      record.first = block.first;
      record.last = block.last;
      return &record;
    }
    link = &record.next;
  }
  if (!create) return nullptr;
  Block block{first, last};
  if (prompt != nullptr && *prompt && !(*prompt)(std::string(kDefinePrompt) + key + ": ", block, false)) return nullptr;
  auto record = std::make_unique<RangeName>();
  record->name = std::move(key);
  record->first = block.first;
  record->last = block.last;
  record->next = std::move(*link);
  *link = std::move(record);
  return link->get();
}

void RangeNames::DeleteAllRangeNames() { FreeList(heads_[static_cast<std::size_t>(selected_)]); }

std::size_t RangeNames::Count() const {
  std::size_t count = 0;
  for (const RangeName* r = First(); r != nullptr; r = r->next.get()) ++count;
  return count;
}

const RangeName* RangeNames::Find(std::string_view name) const {
  std::string key = UpperName(name);
  for (const RangeName* r = First(); r != nullptr; r = r->next.get()) {
    if (r->name == key) return r;
  }
  return nullptr;
}

const RangeName* RangeNames::NameForBlock(CellAddress first, CellAddress last) const {
  for (const RangeName* r = First(); r != nullptr; r = r->next.get()) {
    if (r->first == first && r->last == last) return r;
  }
  return nullptr;
}

const RangeName* RangeNames::MatchAtStart(std::string_view text) const {
  const RangeName* match = nullptr;
  for (const RangeName* r = First(); r != nullptr; r = r->next.get()) {
    if (!r->name.empty() && StartsWithUpper(text, r->name)) match = r;
  }
  return match;
}

bool BeginsWithAddress(std::string_view name) {
  AddressReading reading;
  return ReadAddress(name, View::Front, CellAddress{}, reading);
}

}  // namespace model
