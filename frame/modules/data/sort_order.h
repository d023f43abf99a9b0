// The order of the sort: what a cell counts as under a key, and how two
// cells compare. Numbers (and numeric formulas) come before labels (and
// formulas with a text result), or after them when the key puts text
// first; then cells holding an error; blanks always last. Numbers compare
// by value; labels compare without regard to case (letters a to z), and
// only when they are equal so, by their characters, capitals first. A
// descending key reverses the order of numbers and of labels, never the
// place of errors and blanks.
#pragma once

#include <cstdint>
#include <string_view>

namespace data {

enum class ValueClass : std::uint8_t { kNumber, kLabel, kError, kBlank };

struct SortValue {
  ValueClass kind = ValueClass::kBlank;
  double number = 0;
  std::string_view text;  // a label without its alignment prefix
};

// What the record (nullptr: an empty position) holds for sorting and
// matching. The text stays valid as long as the record does.
SortValue ValueOf(const std::uint8_t* record);

// The label order: -1, 0 or 1.
int CompareLabels(std::string_view a, std::string_view b);
// True when the labels are equal without regard to case.
bool SameLabel(std::string_view a, std::string_view b);

struct KeyOrder {
  bool descending = false;
  bool text_first = false;
};

// -1 when a sorts before b under the key, 1 after, 0 when the key ties them.
int CompareValues(const SortValue& a, const SortValue& b, KeyOrder order);

}  // namespace data
