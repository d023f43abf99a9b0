/*
 * Carries each kept block and sort key through a change of the cells, then encodes the settings
 * back into the data module's bytes. AdjustDataBlocks decodes and stores; AdjustedDataSettings
 * does the moving on its own copy.
 */
#include "frame/modules/data/data_block_adjust.h"

#include "frame/modules/program_state.h"

namespace data {
namespace {

void FollowBlock(bool& set, model::Block& block, const formula::CellsChange& change) {
  if (!set) return;
  if (formula::FollowChange(block, change)) return;
  set = false;
  // Emptied too, so that StoreDataSettings can find the settings equal to the defaults.
  block = {};
}

void FollowKey(SortKey& key, int field_axis, const formula::CellsChange& change) {
  if (!key.set) return;
  // Tested before FollowChange, which may move the key away from the deleted cells.
  const bool field_gone = change.kind == formula::CellsChange::Kind::kDelete && change.axis == field_axis &&
                          model::BlockContains(change.block, key.cell);
  if (field_gone || !formula::FollowChange(key.cell, change)) key = SortKey{};
}

}  // namespace

DataSettings AdjustedDataSettings(DataSettings s, const formula::CellsChange& change, model::View view) {
  FollowBlock(s.sort_block_set, s.sort_block, change);
  FollowBlock(s.input_set, s.input, change);
  FollowBlock(s.criteria_set, s.criteria, change);
  FollowBlock(s.output_set, s.output, change);
  FollowBlock(s.fill_block_set, s.fill_block, change);
  FollowBlock(s.values_set, s.values, change);
  FollowBlock(s.bins_set, s.bins, change);
  const model::ViewAxes& axes = model::AxesOf(view);
  // Sorting by columns makes each column a record, so the fields run down the rows.
  const int field_axis = s.by_columns ? axes.row : axes.column;
  for (SortKey& key : s.keys) FollowKey(key, field_axis, change);
  return s;
}

void AdjustDataBlocks(modules::ProgramState& state, const formula::CellsChange& change) {
  const auto found = state.module_data.find(modules::ModuleDataId::kData);
  if (found == state.module_data.end()) return;
  const std::optional<DataSettings> settings = DecodeDataSettings(found->second);
  // Bytes that do not decode are left as they are.
  if (!settings) return;
  found->second = EncodeDataSettings(AdjustedDataSettings(*settings, change, state.worksheet.settings.view));
}

}  // namespace data
