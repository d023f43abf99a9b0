// The data commands behind the command group 16h: item 0 opens the sort
// dialog ("Block", "Direction", "1st Key" to "9th Key", "Reset", "Start"),
// items 1 to 4 the query dialog of Find, Extract, Unique and Delete, whose
// fields set the "Input", "Criteria" and (for the extracts) "Output"
// blocks; and behind items 60h and 61h of group 66h (shared with the graph
// commands, data_items.h) the fill and the distribution. The settings of
// every one are kept with the worksheet, as the data module's bytes of the
// program state.
//
// The prompts, pointing and the choice box belong to the program frame,
// which hands them in as hooks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "frame/modules/data/data_errors.h"
#include "frame/modules/data/data_settings.h"
#include "frame/modules/data/data_topics.h"
#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace data {

// The items of group 16h.
enum class QueryAction : int { kFind = 1, kExtract = 2, kUnique = 3, kDelete = 4 };

struct DataCommandHooks {
  // Points a block with the prompt, from `block` (anchored on it when
  // `anchored`, else from the current cell); true when cancelled.
  std::function<bool(std::string_view prompt, bool anchored, model::Block& block)> point_block;
  // The string prompt: `text` receives the answer; true when cancelled.
  std::function<bool(std::string_view prompt, std::string_view default_text, int max_length, std::string& text)>
      ask_text;
  // The choice box: the answer 1 to 4, or 0 for Esc.
  std::function<int(std::string_view question, const std::array<std::string_view, 4>& choices)> choose;
  // True when Esc was typed (or the program is asked to end) meanwhile.
  std::function<bool()> stop;
};

// The hooks a long command runs with: Esc from `hooks`, the error box and
// "WAIT" from the state.
RunHooks RunHooksOf(modules::ProgramState& state, const DataCommandHooks& hooks);
// Points a block of the settings, from the block when it is set (else from
// `current`); the block is set unless cancelled. True when cancelled.
bool PointSetting(const DataCommandHooks& hooks, std::string_view prompt, bool& set, model::Block& block,
                  model::CellAddress current);

// The settings the worksheet keeps (the defaults when it keeps none).
DataSettings LoadDataSettings(const modules::ProgramState& state);
// Keeps the settings with the worksheet; a change sets it modified.
void StoreDataSettings(modules::ProgramState& state, const DataSettings& settings);

// The sort dialog; "Start" sorts the block.
void SortCommand(modules::ProgramState& state, const DataCommandHooks& hooks);
// The query dialog of one action; its last field runs the action.
void QueryCommand(modules::ProgramState& state, const DataCommandHooks& hooks, QueryAction action);

// Sets the entries of group 16h, and takes items 60h and up of the group-66h
// entry, passing the others on to the entry set before (the graph
// commands').
void InstallDataCommands(modules::ProgramState& state, DataCommandHooks hooks);

}  // namespace data
