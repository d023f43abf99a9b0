#include "formula/worksheet.h"

#include "formula/general_text.h"
#include "formula/record_view.h"

namespace formula {
namespace {

// Bit groups of the index levels: the low bit of each group and the number
// of values a group takes.
constexpr int kGroupShift[4] = {5, 3, 1, 0};
constexpr int kGroupValues[4] = {16, 4, 4, 2};

void VisitLevel(int level, const int base[3], const CellAddress& first, const CellAddress& last,
                FunctionRef<void(const CellAddress&)> visit) {
  const int span = 1 << kGroupShift[level];
  int lo[3];
  for (int v1 = 0; v1 < kGroupValues[level]; ++v1) {
    lo[0] = base[0] + v1 * span;
    if (lo[0] + span - 1 < Coord(first, 0) || lo[0] > Coord(last, 0)) continue;
    for (int v2 = 0; v2 < kGroupValues[level]; ++v2) {
      lo[1] = base[1] + v2 * span;
      if (lo[1] + span - 1 < Coord(first, 1) || lo[1] > Coord(last, 1)) continue;
      for (int v3 = 0; v3 < kGroupValues[level]; ++v3) {
        lo[2] = base[2] + v3 * span;
        if (lo[2] + span - 1 < Coord(first, 2) || lo[2] > Coord(last, 2)) continue;
        const CellAddress at = MakeAddress(lo[0], lo[1], lo[2]);
        if (level == 3) {
          visit(at);
        } else {
          VisitLevel(level + 1, lo, first, last, visit);
        }
      }
    }
  }
}

}  // namespace

void ForEachPositionInKeyOrder(const CellAddress& first, const CellAddress& last,
                               FunctionRef<void(const CellAddress&)> visit) {
  const int base[3] = {0, 0, 0};
  VisitLevel(0, base, first, last, visit);
}

void Worksheet::WalkBlock(const CellAddress& first, const CellAddress& last, CellVisitor visit) {
  ForEachPositionInKeyOrder(first, last, [&](const CellAddress& at) {
    const std::uint8_t* record = FindCell(at);
    if (record[kRecordKind] != kBlankKind) visit(at, record);
  });
}

std::string Worksheet::DisplayText(const std::uint8_t* record, const CellAddress&, int width) {
  switch (record[kRecordKind]) {
    case kTextKind: {
      const std::string_view label = RecordText(record);
      return std::string(label.empty() ? label : label.substr(1));
    }
    case kTextFormulaKind:
      return std::string(RecordText(record));
    case kNumberKind:
    case kFormulaKind:
      return GeneralText(RecordValue(record), width - 1);
    case kErrorKind:
      return "ERROR";
    default:
      return std::string();
  }
}

}  // namespace formula
