/*
 * Turns the worksheet's range names into lines of text, shows them a page at a time and gets the
 * chosen name back out of its line. NameList cuts the name from the column that NameListEntry
 * pads, so the two must keep the same layout.
 */
#include "frame/name_list.h"

#include <algorithm>

#include "frame/list_picker.h"
#include "model/address_text.h"
#include "ui/text_utils.h"

namespace frame {
namespace {

constexpr std::string_view kNameListTitle = "Range Names";
// The name's column: the longest name and one blank.
constexpr std::size_t kNameColumnWidth = model::kRangeNameLength + 1;

}  // namespace

std::string NameListEntry(const model::RangeName& name, model::View view) {
  std::string entry = name.name;
  // The larger of the two sizes is used so that padding never shortens a name.
  entry.resize(std::max(entry.size(), kNameColumnWidth), ' ');
  entry += model::AddressText(name.first, view) + ".." + model::AddressText(name.last, view);
  if (entry.size() > kNameListEntryWidth) entry.resize(kNameListEntryWidth);
  return entry;
}

bool NameList(Program& program, std::string& name) {
  name.clear();
  const model::View view = program.Settings().view;
  std::vector<std::string> all;
  for (const model::RangeName* record = program.Worksheet().names.First(); record != nullptr;
       record = record->next.get()) {
    all.push_back(NameListEntry(*record, view));
  }
  if (all.empty()) return false;

  // Rounds up: 17 names give (17 + 15) / 16 = 2 pages. The list is not empty here, so the
  // remainder below never divides by zero.
  const std::size_t pages = (all.size() + kNamesPerPage - 1) / kNamesPerPage;
  std::size_t page = 0;
  for (;;) {
    const auto first = all.begin() + static_cast<std::ptrdiff_t>(page * kNamesPerPage);
    const auto last = all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), (page + 1) * kNamesPerPage));
    const std::vector<std::string> entries(first, last);
    int choice = 0;
    if (ListPicker(program, entries, kNameListTitle, true, choice)) return true;
    if (choice == kListPickerPgUp) {
      if (page > 0) --page;
    } else if (choice == kListPickerPgDn) {
      page = (page + 1) % pages;
    } else {
      // The choice counts from 1 within the page, not within the whole list.
      const std::string& entry = entries[static_cast<std::size_t>(choice - 1)];
      name = ui::Trim(std::string_view(entry).substr(0, model::kRangeNameLength)).str();
      return false;
    }
  }
}

}  // namespace frame
