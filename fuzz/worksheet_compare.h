// Decoded worksheet files compared field by field, and a save and reload
// of a worksheet, for the targets that check that a file gives back what
// was saved.
#pragma once

#include <vector>

#include "frame/modules/worksheet_file.h"
#include "model/worksheet.h"

namespace fuzz {

// nullptr when the two decoded files hold the same settings, names, extras
// and cells (record bytes, formula links left out), in the same order;
// otherwise what differs first.
const char* ContentsDifference(const modules::WorksheetFileContents& a, const modules::WorksheetFileContents& b);

// Writes the worksheet's file into `bytes` (checked) and decodes it into
// `contents` (checked).
void SaveAndDecode(model::Worksheet& worksheet, const modules::WorksheetExtras& extras,
                   std::vector<std::uint8_t>& bytes, modules::WorksheetFileContents& contents);

// Fixes the checksum in the header of a file after its body was changed,
// so that a mutated body reaches the checks behind the checksum.
void FixChecksum(std::vector<std::uint8_t>& file);

}  // namespace fuzz
