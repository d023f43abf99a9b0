// Worksheet files: decode, apply to a worksheet, save, decode and apply
// again. A file that passes the checks puts every one of its cells into the
// worksheet; saving and reloading that worksheet gives back the same cells,
// settings, names and extras; and saving the reloaded worksheet writes the
// same file. The checksum is put right before decoding so that changed
// bytes reach the checks behind it.
#include <map>
#include <tuple>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "fuzz/fuzz_sheet.h"
#include "fuzz/targets.h"
#include "fuzz/worksheet_compare.h"
#include "model/cell_record.h"

namespace fuzz {

void WorksheetFile(Input input) {
  std::vector<std::uint8_t> file(input.begin(), input.end());
  FixChecksum(file);
  modules::WorksheetFileContents read;
  if (modules::DecodeWorksheetFile(file, read) != modules::WorksheetFileError::kNone) return;
  model::Worksheet worksheet;
  worksheet.cells.SetErrorReport([](int) {});
  modules::WorksheetExtras extras;
  if (!modules::ApplyWorksheetFile(read, worksheet, extras)) return;  // memory ran out
  // The kind of each cell of the file; a file that gives a cell twice is
  // refused as damaged before it is applied.
  std::map<std::tuple<int, int, int>, std::uint8_t> kinds;
  for (const modules::SavedCell& cell : read.cells) {
    const bool first = kinds.emplace(std::tuple<int, int, int>{cell.address.axis1, cell.address.axis2, cell.address.axis3},
                                     read.Record(cell)[model::kKindOffset])
                           .second;
    Require(first, "a file that gives a cell twice is read");
  }
  const CellBytes cells = CellsOf(worksheet);
  Require(cells.size() == kinds.size(), "cells of the file are missing from the worksheet");
  for (const auto& [address, kind] : kinds) {
    const auto at = cells.find(address);
    Require(at != cells.end() && at->second[model::kKindOffset] == kind,
            "a cell of the file is not in the worksheet as it was");
  }

  std::vector<std::uint8_t> saved;
  modules::WorksheetFileContents reread;
  SaveAndDecode(worksheet, extras, saved, reread);
  model::Worksheet reloaded;
  reloaded.cells.SetErrorReport([](int) {});
  modules::WorksheetExtras reloaded_extras;
  Require(modules::ApplyWorksheetFile(reread, reloaded, reloaded_extras), "a saved file does not apply");
  Require(CellsOf(reloaded) == cells, "save and reload change the cells");
  Require(reloaded.settings == worksheet.settings, "save and reload change the settings");

  std::vector<std::uint8_t> resaved;
  modules::WorksheetFileContents again;
  SaveAndDecode(reloaded, reloaded_extras, resaved, again);
  const char* difference = ContentsDifference(reread, again);
  Require(difference == nullptr, difference);
  Require(resaved == saved, "saving a reloaded worksheet writes another file");
}

}  // namespace fuzz
