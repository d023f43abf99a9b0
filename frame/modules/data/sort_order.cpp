/*
 * Reduces a cell record to a class with a number or a text, and compares two such values under a
 * key. ValueOf makes the reduction, Rank places the classes, and CompareValues looks at the
 * contents only when the ranks agree. The query uses the same reduction for its names and its
 * repeats.
 */
#include "frame/modules/data/sort_order.h"

#include <algorithm>

#include "model/cell_record.h"
#include "model/worksheet_settings.h"
#include "ui/text_utils.h"

namespace data {

SortValue ValueOf(const std::uint8_t* record) {
  SortValue value;
  if (record == nullptr) return value;
  switch (model::RecordKind(record)) {
    case model::CellKind::Number:
    case model::CellKind::Formula:
      value.kind = ValueClass::kNumber;
      value.number = model::RecordValue(record).ToDouble();
      break;
    case model::CellKind::Text: {
      value.kind = ValueClass::kLabel;
      value.text = model::RecordText(record);
      const bool prefixed = !value.text.empty() && std::find(model::kLabelPrefixes.begin(), model::kLabelPrefixes.end(),
                                                            value.text.front()) != model::kLabelPrefixes.end();
      // Only one leading prefix goes; the result of a text formula, below, is taken whole.
      if (prefixed) value.text.remove_prefix(1);
      break;
    }
    case model::CellKind::TxtForm:
      value.kind = ValueClass::kLabel;
      value.text = model::RecordText(record);
      break;
    case model::CellKind::Error:
      value.kind = ValueClass::kError;
      break;
    default:
      break;
  }
  return value;
}

int CompareLabels(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(ui::UpperChar(a[i]));
    const auto y = static_cast<unsigned char>(ui::UpperChar(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // A label that is the start of a longer one comes first: "ab" before "ABC".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Breaks the tie between labels that differ only in case: "Ab" comes before "aB", though
  // SameLabel calls them equal.
  const int exact = a.compare(b);
  return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

bool SameLabel(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ui::UpperChar(a[i]) != ui::UpperChar(b[i])) return false;
  }
  return true;
}

namespace {

int Rank(ValueClass kind, bool text_first) {
  switch (kind) {
    case ValueClass::kNumber: return text_first ? 1 : 0;
    case ValueClass::kLabel: return text_first ? 0 : 1;
    case ValueClass::kError: return 2;
    case ValueClass::kBlank: return 3;
  }
  return 3;
}

}  // namespace

int CompareValues(const SortValue& a, const SortValue& b, KeyOrder order) {
  const int rank_a = Rank(a.kind, order.text_first);
  const int rank_b = Rank(b.kind, order.text_first);
  // Returns before the descending flip, so with a descending key a number still precedes a label
  // unless text_first is set.
  if (rank_a != rank_b) return rank_a < rank_b ? -1 : 1;
  int result = 0;
  if (a.kind == ValueClass::kNumber) {
    result = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  } else if (a.kind == ValueClass::kLabel) {
    result = CompareLabels(a.text, b.text);
  }
  // Two errors or two blanks keep the result 0 and tie.
  return order.descending ? -result : result;
}

}  // namespace data
