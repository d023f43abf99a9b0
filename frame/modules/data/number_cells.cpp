/*
 * Overwrites positions with plain numbers; a caller asks MayWriteNumber first, because WriteNumber
 * itself does not test protection.
 */
#include "frame/modules/data/number_cells.h"

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "real/real.h"

namespace data {

bool MayWriteNumber(model::Worksheet& sheet, model::CellAddress a) {
  if (!sheet.settings.protection || sheet.cells.ProtectionOverride()) return true;
  return model::IsUnprotected(model::RecordFormat(sheet.cells.FindCell(a)));
}

bool WriteNumber(model::Worksheet& sheet, model::CellAddress a, double value) {
  // The old record is looked up before the store replaces it, because the new one takes over its
  // attributes.
  const std::uint8_t* own = sheet.cells.FindCell(a);
  model::CellRecord record =
      model::CellRecord::Number(real::Real::FromDouble(value), model::RecordFormat(own), model::RecordDecimals(own));
  model::SetRecordSetupIndex(record.data(), model::RecordSetupIndex(own));
  return sheet.cells.StoreCell(a, record.data());
}

}  // namespace data
