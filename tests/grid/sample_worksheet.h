// The small worksheet of the golden screens: cells spread over the three
// axes so that every view shows a different page 1, with formats, a negative
// and an unprotected number, and aligned, repeated and running labels.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "formula/cell_entry.h"
#include "formula/formula_text.h"
#include "model/cell_record.h"
#include "model/cell_types.h"
#include "model/worksheet.h"
#include "real/real.h"

namespace display::testing {

// Colours that tell every role apart in an attribute dump.
inline constexpr ScreenColours kRoleColours = {0x17, 0x7F, 0x4F, 0x1F, 0x1C, 0x3F, 0x31, 0x3E, 0x00, 0x00};

inline model::CellAddress Stored(int axis1, int axis2, int axis3) {
  return model::CellAddress{static_cast<std::int16_t>(axis1), static_cast<std::int16_t>(axis2),
                            static_cast<std::int16_t>(axis3)};
}

// The contents line and the "Label" format through the formula engine's
// contents and formula texts, as the program shows them.
inline GridTexts SampleTexts(const model::Worksheet& sheet) {
  auto context = [&sheet](model::CellAddress address) {
    formula::TextContext text;
    text.references.view = sheet.settings.view;
    text.references.cell_pointer = formula::ToFormulaAddress(address);
    text.references.names = &sheet.names;
    return text;
  };
  GridTexts texts;
  texts.contents_text = [context](const std::uint8_t* record, model::CellAddress address) {
    return formula::ContentsText(record, address, context(address));
  };
  texts.formula_text = [context](const std::uint8_t* record, model::CellAddress address) {
    std::string text = formula::FormulaText(record, formula::ToFormulaAddress(address), context(address));
    return text.empty() ? text : text.substr(1);
  };
  return texts;
}

// False when the store refuses a cell.
inline bool FillSampleWorksheet(model::Worksheet& sheet) {
  auto number = [&sheet](model::CellAddress a, double value, std::uint8_t format = 0, std::uint8_t decimals = 0) {
    auto record = model::CellRecord::Number(real::Real::FromDouble(value), format, decimals);
    return sheet.cells.StoreCell(a, record.data());
  };
  auto label = [&sheet](model::CellAddress a, std::string_view text) {
    auto record = model::CellRecord::Label(text);
    return sheet.cells.StoreCell(a, record.data());
  };
  return label(Stored(0, 0, 0), "'Tierbook") && number(Stored(1, 0, 0), 1234.5, 7, 2) &&
         number(Stored(0, 1, 0), -42, 2, 0) && number(Stored(2, 2, 0), 0.125, 3, 1) &&
         label(Stored(0, 3, 0), "'A long label that runs over its neighbours") && number(Stored(4, 3, 0), 99) &&
         label(Stored(0, 0, 1), "^mid") && number(Stored(1, 1, 1), 32143, 11, 0) &&
         label(Stored(0, 2, 1), "\"right") && number(Stored(2, 0, 2), 3.14159) && label(Stored(0, 0, 2), "\\-") &&
         number(Stored(0, 1, 2), 5, 0x81, 0) && number(Stored(3, 0, 3), 1e-11);
}

}  // namespace display::testing
