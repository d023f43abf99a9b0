// The data settings a worksheet file brings (sort, query, fill and
// distribution): any bytes either are refused or decode to blocks and keys
// inside the worksheet, and what they decode to encodes to the very same
// bytes (the layout has one form); bytes of the first version encode to
// the current version, which decodes to the same settings.
#include <algorithm>

#include "fuzz/targets.h"
#include "frame/modules/data/data_settings.h"

namespace fuzz {

void DataSettings(Input input) {
  const std::optional<data::DataSettings> settings = data::DecodeDataSettings(input);
  Require(settings.has_value() == data::CheckDataSettingsBytes(input), "the check and the decoder disagree");
  if (!settings) return;
  for (const model::Block* block : {&settings->sort_block, &settings->input, &settings->criteria, &settings->output,
                                    &settings->fill_block, &settings->values, &settings->bins}) {
    Require(block->first.IsValid() && block->last.IsValid(), "a block outside the worksheet");
    Require(model::Normalised(*block) == *block, "a block with its corners out of order");
  }
  for (const data::SortKey& key : settings->keys) Require(key.cell.IsValid(), "a key outside the worksheet");
  const std::vector<std::uint8_t> again = data::EncodeDataSettings(*settings);
  if (input.size() == data::kFirstVersionSize) {
    Require(data::DecodeDataSettings(again) == settings, "first-version settings change when written again");
    return;
  }
  Require(std::equal(again.begin(), again.end(), input.begin(), input.end()), "settings encode to other bytes");
}

}  // namespace fuzz
