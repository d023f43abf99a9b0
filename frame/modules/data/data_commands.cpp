/*
 * Runs the sort and query dialogs and carries out what they ask for. Each command loads the kept
 * settings, lets the dialog's hooks change that local copy, stores it when the dialog ends, and
 * then starts SortBlock or a Query with it. Blocks and choices come from the user through
 * DataCommandHooks, while errors, notes and the wait sign go out through the program state.
 * InstallDataCommands ties the commands to the menu entries and must run before those can reach
 * them.
 */
#include "frame/modules/data/data_commands.h"

#include <string>
#include <vector>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "frame/modules/data/block_sort.h"
#include "frame/modules/data/data_items.h"
#include "frame/modules/data/field_dialog.h"
#include "frame/modules/data/fill_commands.h"
#include "frame/modules/data/query.h"
#include "frame/modules/search_dialog.h"
#include "model/address_text.h"
#include "ui/menu_keys.h"

namespace data {
namespace {

// ---- the words of the dialogs and prompts --------------------------------

// The sort dialog's fields, in order: the block, the direction, nine keys,
// "Reset" and "Start".
constexpr std::array<std::string_view, 13> kSortFieldLabels{
    "Block",   "Direction", "1st Key", "2nd Key", "3rd Key", "4th Key", "5th Key",
    "6th Key", "7th Key",   "8th Key", "9th Key", "Reset",   "Start"};
constexpr int kSortBlockField = 0, kSortDirectionField = 1, kFirstKeyField = 2;
// With nine keys, fields 2 to 10 are the keys, Reset is 2 + 9 = 11 and Start is 12.
constexpr int kResetField = kFirstKeyField + kSortKeyCount, kStartField = kResetField + 1;
// Start must be the last label, so a change of kSortKeyCount without a matching change of the
// labels does not compile.
static_assert(static_cast<std::size_t>(kStartField) + 1 == kSortFieldLabels.size());
constexpr std::array<std::string_view, 2> kSortOrderWords{"Ascending", "Descending"};
constexpr std::array<std::string_view, 2> kKeyKindWords{"Number", "Text"};
// The query blocks and the actions on the last field, by QueryAction.
constexpr std::string_view kInputLabel = "Input", kCriteriaLabel = "Criteria", kOutputLabel = "Output";
constexpr std::string_view kKeepFormulasLabel = "Keep formulas";
// Indexed by the action's number; the actions on the menu start at 1, so entry 0 stays empty.
constexpr std::array<std::string_view, 5> kActionLabels{"", "Find", "Extract", "Unique", "Delete"};

constexpr std::string_view kSortTitle = "Sort";
constexpr std::string_view kQueryTitle = "Query";
constexpr std::string_view kSortBlockPrompt = "Sort which block?:";
constexpr std::string_view kKeyColumnPrompt = "Key column?:";
constexpr std::string_view kKeyRowPrompt = "Key row?:";
constexpr std::string_view kSortOrderQuestion = "Sort order?";
constexpr std::string_view kKeyKindQuestion = "Which first?";
constexpr std::string_view kInputPrompt = "Input block?:";
constexpr std::string_view kCriteriaPrompt = "Criteria block?:";
constexpr std::string_view kOutputPrompt = "Output block?:";
constexpr std::string_view kDeleteQuestionStart = "Delete ";
constexpr std::string_view kDeleteQuestionEnd = " matching records?";
// Answers are counted from 1, so "Delete" is answer 2; RunQuery tests for that number, and the
// order here must agree with it.
constexpr std::array<std::string_view, 4> kDeleteChoices{"Cancel", "Delete", "", ""};
constexpr std::string_view kNoMatchNote = "No record matches the criteria";
constexpr std::string_view kStoppedNote = "Stopped: nothing was changed";
constexpr std::string_view kExtractedNote = " records copied to the output block";
constexpr std::string_view kDeletedNote = " records deleted";
constexpr std::string_view kFindKeyBar = "\x18\x19=Next record   Home/End=First/last   <Enter>=Stay here   <Esc>=Back";

// ---- settings -------------------------------------------------------------

std::string BlockValue(const modules::ProgramState& state, bool set, const model::Block& block) {
  if (!set) return {};
  return model::BlockText(block, state.worksheet.settings.view, 0, 0, &state.worksheet.names);
}

// The text shown for a key is its address, its order and the kind that comes first, two spaces
// apart; a descending key with text first ends in "Descending  Text". A key that is not set shows
// nothing.
std::string KeyValue(const modules::ProgramState& state, const SortKey& key) {
  if (!key.set) return {};
  std::string text = model::AddressText(key.cell, state.worksheet.settings.view);
  text += "  ";
  text += kSortOrderWords[key.descending ? 1 : 0];
  text += "  ";
  text += kKeyKindWords[key.text_first ? 1 : 0];
  return text;
}

// ---- sort -------------------------------------------------------------------

// Asks for a key: its cell, its order and which kind comes first. The key
// changes only when every question was answered.
void AskKey(modules::ProgramState& state, const DataCommandHooks& hooks, bool by_columns, SortKey& key) {
  if (!hooks.point_block || !hooks.choose) return;
  // Pointing starts at the key's present cell, or at the cell pointer when the key is new.
  const model::CellAddress start = key.set ? key.cell : state.CurrentCell();
  model::Block cell{start, start};
  // A true result means the pointing was given up, as in PointSetting, and the key stays as it
  // was.
  if (hooks.point_block(by_columns ? kKeyRowPrompt : kKeyColumnPrompt, false, cell)) return;
  const int order = hooks.choose(kSortOrderQuestion, {kSortOrderWords[0], kSortOrderWords[1], "", ""});
  if (order == 0) return;
  const int kind = hooks.choose(kKeyKindQuestion, {kKeyKindWords[0], kKeyKindWords[1], "", ""});
  if (kind == 0) return;
  // The answers are 1 or 2 in the order of the words, so 2 stands for "Descending" and for "Text".
  // If a wider block was pointed at, its first corner after normalising becomes the key cell.
  key = SortKey{true, model::Normalised(cell).first, order == 2, kind == 2};
}

}  // namespace

// Turns the command hooks into those the data work takes. The report and wait functions hold a
// reference to state, so the result must not outlive it.
RunHooks RunHooksOf(modules::ProgramState& state, const DataCommandHooks& hooks) {
  RunHooks run;
  run.stop = hooks.stop;
  run.report = [&state](int error) { state.ReportError(error); };
  run.wait = [&state](bool shown) { state.ShowWait(shown); };
  return run;
}

// Returns true when nothing was changed, either because there is no way to point or because the
// user gave up, and false when the block was set. The pointing works on a local copy, so set and
// block change together or not at all.
bool PointSetting(const DataCommandHooks& hooks, std::string_view prompt, bool& set, model::Block& block,
                  model::CellAddress current) {
  if (!hooks.point_block) return true;
  model::Block pointed = set ? block : model::Block{current, current};
  if (hooks.point_block(prompt, set, pointed)) return true;
  block = model::Normalised(pointed);
  set = true;
  return false;
}

// Missing bytes and bytes that do not decode both give the default settings, so the commands can
// open their dialogs either way.
DataSettings LoadDataSettings(const modules::ProgramState& state) {
  const auto found = state.module_data.find(modules::ModuleDataId::kData);
  if (found == state.module_data.end()) return {};
  return DecodeDataSettings(found->second).value_or(DataSettings{});
}

// Writes only when something differs from what is kept, so opening a dialog and leaving it
// unchanged does not mark the worksheet as modified. Settings equal to the defaults are kept as no
// entry at all, which LoadDataSettings reads back as the same defaults.
void StoreDataSettings(modules::ProgramState& state, const DataSettings& settings) {
  if (settings == LoadDataSettings(state)) return;
  if (settings == DataSettings{}) {
    state.module_data.erase(modules::ModuleDataId::kData);
  } else {
    state.module_data[modules::ModuleDataId::kData] = EncodeDataSettings(settings);
  }
  state.worksheet.modified = true;
}

// The hooks below work on this function's settings by reference. Nothing reaches the worksheet
// until StoreDataSettings, which runs however the dialog ended.
void SortCommand(modules::ProgramState& state, const DataCommandHooks& hooks) {
  state.SetHelpTopic(kSortTopic);
  DataSettings settings = LoadDataSettings(state);
  std::vector<DialogField> fields;
  for (std::size_t i = 0; i < kSortFieldLabels.size(); ++i) {
    const int field = static_cast<int>(i);
    const bool is_key = field >= kFirstKeyField && field < kResetField;
    // A key is picked by its number.
    fields.push_back(DialogField{kSortFieldLabels[i], is_key ? kSortFieldLabels[i].front() : '\0',
                                 field == kSortDirectionField});
  }
  // The act hook needs the dialog, but the dialog takes the hooks when it is built. The hook
  // therefore captures this pointer by reference, and it must be filled in before Run.
  FieldDialog* dialog = nullptr;
  FieldDialogHooks dialog_hooks;
  dialog_hooks.value = [&](int field) -> std::string {
    if (field == kSortBlockField) return BlockValue(state, settings.sort_block_set, settings.sort_block);
    if (field == kSortDirectionField) return std::string(modules::kDirectionWords[settings.by_columns ? 1 : 0]);
    if (field >= kFirstKeyField && field < kResetField) {
      return KeyValue(state, settings.keys[static_cast<std::size_t>(field - kFirstKeyField)]);
    }
    return {};
  };
  // Only Start returns true; any other field changes the settings and returns false, so that the
  // user can go on.
  dialog_hooks.act = [&](int field) {
    if (field == kStartField) return true;
    if (field == kSortDirectionField) {
      // The keys stay as cells, but another coordinate of each now counts: a key at column 3, row
      // 5 names column 3 when rows are sorted and row 5 when columns are.
      settings.by_columns = !settings.by_columns;
    } else if (field == kResetField) {
      // Only the sort's own settings are reset; the query blocks kept in the same DataSettings
      // stay.
      settings.sort_block_set = false;
      settings.sort_block = {};
      settings.by_columns = false;
      settings.keys = {};
    } else {
      // The dialog is hidden while the user points at cells or answers questions. Neither helper
      // reports back here, so it is shown again whether or not they changed anything.
      dialog->Hide();
      if (field == kSortBlockField) {
        PointSetting(hooks, kSortBlockPrompt, settings.sort_block_set, settings.sort_block, state.CurrentCell());
      } else {
        AskKey(state, hooks, settings.by_columns, settings.keys[static_cast<std::size_t>(field - kFirstKeyField)]);
      }
      dialog->Show();
    }
    return false;
  };
  dialog_hooks.clear = [&](int field) {
    // Clearing one key leaves the others in their places; ResolveKeys skips the gap, so a set 1st
    // and 3rd key sort as first and second.
    if (field >= kFirstKeyField && field < kResetField) settings.keys[static_cast<std::size_t>(field - kFirstKeyField)] = {};
    if (field == kSortBlockField) {
      settings.sort_block_set = false;
      settings.sort_block = {};
    }
  };
  FieldDialog box(state, kSortTitle, std::move(fields), std::move(dialog_hooks));
  dialog = &box;
  const int ended = box.Run();
  // The settings stay with the worksheet whether or not the sort runs.
  StoreDataSettings(state, settings);
  if (ended != kStartField) return;
  // Only a stop gets a note here: SortBlock has already reported an unset block or bad keys
  // through the report hook.
  if (SortBlock(state.worksheet, settings, state.worksheet.settings.view, RunHooksOf(state, hooks)) ==
      DataResult::kStopped) {
    state.status_note = std::string(kStoppedNote);
  }
}

namespace {

// Shows the matching records one at a time: the pointer on the record's
// first field, the record highlighted across the input block.
void FindRecords(modules::ProgramState& state, const Query& query) {
  display::WorksheetGrid* grid = state.grid;
  const std::vector<int>& matches = query.Matches();
  if (grid == nullptr || matches.empty()) return;
  // Kept so that Esc can put the pointer back where it was before the search.
  const model::CellAddress saved = state.CurrentCell();
  const setup::ScreenColours colours = state.config.GetScreenColours();
  const std::uint8_t block_colour = colours[display::kBlockColour];
  platform::ScreenGrid& screen = state.console.Grid();
  const int last = static_cast<int>(matches.size()) - 1;
  int at = 0;
  for (;;) {
    const int line_index = matches[static_cast<std::size_t>(at)];
    const BlockLines& input = query.Input();
    const model::Block record{input.At(line_index, 0), input.At(line_index, input.FieldCount() - 1)};
    grid->GoToCell(record.first);
    grid->RedrawWindow();
    grid->HighlightBlock(model::Normalised(record), block_colour);
    grid->ShowCellPointer();
    std::string bar(static_cast<std::size_t>(display::kScreenWidth), ' ');
    // The bar is padded with spaces to the full screen width, so that it covers whatever stood in
    // that row.
    bar.replace((bar.size() - kFindKeyBar.size()) / 2, kFindKeyBar.size(), kFindKeyBar);
    screen.PutText(1, display::KeyBarRow(screen.Lines()), bar.data(), display::kScreenWidth, block_colour);
    state.console.Present();
    platform::KeyPair key;
    // Without a key reader, or when reading fails, the key counts as Esc; otherwise the loop would
    // have no way to end.
    const bool read = state.read_key && state.read_key(key);
    // The pointer and the highlight are taken off before the key is acted on, so that the next
    // record is drawn on a plain grid.
    grid->HideCellPointer();
    grid->DrawAllRows();
    const std::uint8_t code = read ? ui::FoldKeyCode(key) : ui::kKeyCodeEsc;
    // Enter leaves the pointer on the record shown, while Esc goes back to the saved cell.
    if (code == ui::kKeyCodeEnter) break;
    if (code == ui::kKeyCodeEsc) {
      grid->GoToCell(saved);
      break;
    }
    // The position stops at either end instead of wrapping: with 3 matches last is 2, and Down on
    // the third record stays at 2.
    if (code == ui::kKeyCodeDown || code == ui::kKeyCodeRight) at = std::min(at + 1, last);
    if (code == ui::kKeyCodeUp || code == ui::kKeyCodeLeft) at = std::max(at - 1, 0);
    if (code == ui::kKeyCodeHome) at = 0;
    if (code == ui::kKeyCodeEnd) at = last;
  }
  grid->RedrawWindow();
}

// Extract and Unique share one help topic, and a value outside the four actions gets the general
// query topic.
std::uint16_t TopicOf(QueryAction action) {
  switch (action) {
    case QueryAction::kFind: return kFindTopic;
    case QueryAction::kExtract:
    case QueryAction::kUnique: return kExtractTopic;
    case QueryAction::kDelete: return kDeleteTopic;
  }
  return kQueryTopic;
}

void RunQuery(modules::ProgramState& state, const DataCommandHooks& hooks, const DataSettings& settings,
              QueryAction action) {
  const RunHooks run = RunHooksOf(state, hooks);
  Query query(state.worksheet, state.evaluator, state.worksheet.settings.view);
  // The wait sign covers only the search for matches. It is down again before Find reads keys or
  // Delete asks its question.
  if (run.wait) run.wait(true);
  const DataResult found = query.Run(settings, run);
  if (run.wait) run.wait(false);
  if (found == DataResult::kStopped) state.status_note = std::string(kStoppedNote);
  if (found != DataResult::kDone) return;
  // Find and Delete end here when nothing matched. Extract and Unique go on, so that Extract still
  // runs with an empty list, and the note about no match is given after it.
  if (query.Matches().empty() && action != QueryAction::kExtract && action != QueryAction::kUnique) {
    state.status_note = std::string(kNoMatchNote);
    return;
  }
  // Made before the action runs, so the question and the note after a deletion give the same
  // number: "Delete 12 matching records?" and then "12 records deleted".
  const std::string count = std::to_string(query.Matches().size());
  switch (action) {
    case QueryAction::kFind:
      FindRecords(state, query);
      return;
    case QueryAction::kExtract:
    case QueryAction::kUnique:
      if (query.Extract(settings, action == QueryAction::kUnique, run) == DataResult::kDone) {
        state.status_note = (query.Matches().empty() ? std::string(kNoMatchNote) : count + std::string(kExtractedNote));
      }
      return;
    case QueryAction::kDelete: {
      if (!hooks.choose) return;
      const std::string question = std::string(kDeleteQuestionStart) + count + std::string(kDeleteQuestionEnd);
      // Both Cancel and an answer of 0 leave the records alone.
      if (hooks.choose(question, kDeleteChoices) != 2) return;
      if (query.Delete(run) == DataResult::kDone) state.status_note = count + std::string(kDeletedNote);
      return;
    }
  }
}

}  // namespace

void QueryCommand(modules::ProgramState& state, const DataCommandHooks& hooks, QueryAction action) {
  state.SetHelpTopic(TopicOf(action));
  DataSettings settings = LoadDataSettings(state);
  const bool extracts = action == QueryAction::kExtract || action == QueryAction::kUnique;
  // The dialog hands its hooks an index, not one of these values, and order turns one into the
  // other. For Find, index 2 is kAction; for Extract, index 2 is kOutput and kAction is index 4.
  // The labels are built from the same list, so the two stay in step.
  enum Field { kInput, kCriteria, kOutput, kKeepFormulas, kAction };
  std::vector<Field> order{kInput, kCriteria};
  if (extracts) {
    order.push_back(kOutput);
    order.push_back(kKeepFormulas);
  }
  order.push_back(kAction);
  std::vector<DialogField> fields;
  for (const Field field : order) {
    switch (field) {
      case kInput: fields.push_back({kInputLabel}); break;
      case kCriteria: fields.push_back({kCriteriaLabel}); break;
      case kOutput: fields.push_back({kOutputLabel}); break;
      case kKeepFormulas: fields.push_back({kKeepFormulasLabel, 0, true}); break;
      case kAction: fields.push_back({kActionLabels[static_cast<std::size_t>(action)]}); break;
    }
  }
  FieldDialog* dialog = nullptr;
  FieldDialogHooks dialog_hooks;
  dialog_hooks.value = [&](int index) -> std::string {
    switch (order[static_cast<std::size_t>(index)]) {
      case kInput: return BlockValue(state, settings.input_set, settings.input);
      case kCriteria: return BlockValue(state, settings.criteria_set, settings.criteria);
      case kOutput: return BlockValue(state, settings.output_set, settings.output);
      case kKeepFormulas: return std::string(modules::kYesNoWords[settings.extract_formulas ? 0 : 1]);
      case kAction: return {};
    }
    return {};
  };
  dialog_hooks.act = [&](int index) {
    const Field field = order[static_cast<std::size_t>(index)];
    // The action field ends the dialog; the others change a setting and let it go on.
    if (field == kAction) return true;
    if (field == kKeepFormulas) {
      settings.extract_formulas = !settings.extract_formulas;
      return false;
    }
    dialog->Hide();
    const model::CellAddress current = state.CurrentCell();
    if (field == kInput) PointSetting(hooks, kInputPrompt, settings.input_set, settings.input, current);
    if (field == kCriteria) PointSetting(hooks, kCriteriaPrompt, settings.criteria_set, settings.criteria, current);
    if (field == kOutput) PointSetting(hooks, kOutputPrompt, settings.output_set, settings.output, current);
    dialog->Show();
    return false;
  };
  FieldDialog box(state, kQueryTitle, std::move(fields), std::move(dialog_hooks));
  dialog = &box;
  const int ended = box.Run();
  StoreDataSettings(state, settings);
  // A negative result means the dialog was left without choosing the action. The blocks pointed at
  // so far have already been stored.
  if (ended < 0) return;
  RunQuery(state, hooks, settings, action);
}

// Each handler keeps its own copy of the hooks but only a reference to state.
void InstallDataCommands(modules::ProgramState& state, DataCommandHooks hooks) {
  state.entries.group16_first = [&state, hooks](int, int) { SortCommand(state, hooks); };
  state.entries.group16_second = [&state, hooks](int item) {
    // The check keeps other item numbers from becoming a QueryAction, which QueryCommand uses as
    // an index into kActionLabels.
    if (item >= 1 && item <= 4) QueryCommand(state, hooks, static_cast<QueryAction>(item));
  };
  // The handler already in group66 is copied into others before the new one replaces it, so items
  // that are not handled here still reach it.
  state.entries.group66 = [&state, hooks, others = state.entries.group66](int item) {
    if (item == kItemFill) {
      FillCommand(state, hooks);
    } else if (item == kItemDistribution) {
      DistributionCommand(state, hooks);
    } else if (others) {
      others(item);
    }
  };
}

}  // namespace data
