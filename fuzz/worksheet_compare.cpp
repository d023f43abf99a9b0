#include "fuzz/worksheet_compare.h"

#include <algorithm>
#include <span>

#include "fuzz/targets.h"
#include "model/cell_record.h"

namespace fuzz {
namespace {

bool SameRecord(const std::uint8_t* a, const std::uint8_t* b) {
  const std::size_t size = model::RecordSize(a);
  if (size != model::RecordSize(b)) return false;
  std::vector<std::uint8_t> left(a, a + size);
  std::vector<std::uint8_t> right(b, b + size);
  if (model::IsFormulaKind(left[model::kKindOffset])) {
    std::fill(left.begin() + model::kNextLinkOffset, left.begin() + model::kOwnAddressOffset, 0);
    std::fill(right.begin() + model::kNextLinkOffset, right.begin() + model::kOwnAddressOffset, 0);
  }
  return left == right;
}

bool SameExtras(const modules::WorksheetExtras& a, const modules::WorksheetExtras& b) {
  return a.description == b.description && a.print.block == b.print.block &&
         a.print.block_defined == b.print.block_defined && a.print.borders == b.print.borders &&
         a.print.border_defined == b.print.border_defined && a.print.pending == b.print.pending &&
         a.search.find == b.search.find && a.search.replace == b.search.replace &&
         a.search.ignore_case == b.search.ignore_case && a.search.block == b.search.block &&
         a.search.by_column == b.search.by_column;
}

}  // namespace

const char* ContentsDifference(const modules::WorksheetFileContents& a, const modules::WorksheetFileContents& b) {
  if (!(a.settings == b.settings)) return "the settings differ";
  if (!SameExtras(a.extras, b.extras)) return "the description, print or search settings differ";
  if (a.names.size() != b.names.size()) return "the number of range names differs";
  for (std::size_t i = 0; i < a.names.size(); ++i) {
    if (a.names[i].name != b.names[i].name || !(a.names[i].block == b.names[i].block)) return "a range name differs";
  }
  if (a.cells.size() != b.cells.size()) return "the number of cells differs";
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    if (!(a.cells[i].address == b.cells[i].address)) return "a cell address differs";
    if (!SameRecord(a.Record(a.cells[i]), b.Record(b.cells[i]))) return "a cell record differs";
  }
  return nullptr;
}

void SaveAndDecode(model::Worksheet& worksheet, const modules::WorksheetExtras& extras,
                   std::vector<std::uint8_t>& bytes, modules::WorksheetFileContents& contents) {
  bytes.clear();
  Require(modules::EncodeWorksheetFile(worksheet, extras, std::nullopt, bytes), "the worksheet does not encode");
  Require(modules::DecodeWorksheetFile(bytes, contents) == modules::WorksheetFileError::kNone,
          "a saved worksheet does not decode");
}

void FixChecksum(std::vector<std::uint8_t>& file) {
  if (file.size() < modules::kWorksheetHeaderSize) return;
  const std::uint32_t crc =
      modules::WorksheetChecksum(std::span<const std::uint8_t>(file).subspan(modules::kWorksheetHeaderSize));
  model::WriteU32(file.data() + modules::kHeaderChecksumOffset, crc);
}

}  // namespace fuzz
