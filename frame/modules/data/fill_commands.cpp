#include "frame/modules/data/fill_commands.h"

#include <charconv>
#include <string>

#include "display/grid.h"
#include "frame/modules/data/block_fill.h"
#include "frame/modules/data/distribution.h"
#include "model/number_entry.h"
#include "ui/text_utils.h"

namespace data {
namespace {

constexpr std::string_view kFillBlockPrompt = "Fill which block?:";
constexpr std::string_view kStartPrompt = "Start";
constexpr std::string_view kStepPrompt = "Step";
constexpr std::string_view kStopPrompt = "Stop (blank for none)";
constexpr std::string_view kValuesPrompt = "Values block?:";
constexpr std::string_view kBinsPrompt = "Bins block?:";
constexpr std::string_view kNothingFilledNote = "Nothing filled: the start is past the stop";
constexpr int kNumberLength = 30;

char DecimalOf(const modules::ProgramState& state) { return state.config.DecimalSeparator() == ',' ? ',' : '.'; }

// The number as the prompt offers it again: the shortest text that reads
// back as the same number, with the configured decimal separator.
std::string NumberText(const modules::ProgramState& state, double value) {
  char buffer[40];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
  for (char& c : text) {
    if (c == '.') c = DecimalOf(state);
    if (c == 'e') c = 'E';
  }
  return text;
}

// The answer read as a number kept as the worksheet keeps numbers; false
// when it is not one.
bool ReadFillNumber(const modules::ProgramState& state, std::string_view text, double& value) {
  const ui::ShortString trimmed = ui::Trim(text);
  real::Real number;
  if (model::ParseNumberText(trimmed.view(), number, DecimalOf(state)) != 0) return false;
  value = number.ToDouble();
  return true;
}

// Group 66h neither recalculates nor redraws the worksheet, and keeps the
// menu open: the command recalculates, has undo and redo recalculate too,
// and draws the worksheet's rows so the new numbers show behind the menu.
void Recalculate(modules::ProgramState& state) {
  state.recalc.Recalculate(state.CurrentCell(), false);
  state.undo.SetRecalc(model::RecalcAfter::kFull);
  if (state.grid != nullptr) state.grid->DrawAllRows();
}

}  // namespace

void FillCommand(modules::ProgramState& state, const DataCommandHooks& hooks) {
  state.SetHelpTopic(kFillTopic);
  if (!hooks.ask_text) return;
  // The answers are kept only when every one is given.
  DataSettings settings = LoadDataSettings(state);
  if (PointSetting(hooks, kFillBlockPrompt, settings.fill_block_set, settings.fill_block, state.CurrentCell())) return;
  std::string start, step, stop;
  if (hooks.ask_text(kStartPrompt, NumberText(state, settings.fill_start), kNumberLength, start) ||
      hooks.ask_text(kStepPrompt, NumberText(state, settings.fill_step), kNumberLength, step) ||
      hooks.ask_text(kStopPrompt, settings.fill_stop_set ? NumberText(state, settings.fill_stop) : "", kNumberLength,
                     stop)) {
    return;
  }
  FillValues values;
  values.has_stop = !ui::Trim(stop).view().empty();
  if (!ReadFillNumber(state, start, values.start) || !ReadFillNumber(state, step, values.step) ||
      (values.has_stop && !ReadFillNumber(state, stop, values.stop))) {
    state.ReportError(kErrorFillNotNumber);
    return;
  }
  settings.fill_start = values.start;
  settings.fill_step = values.step;
  settings.fill_stop_set = values.has_stop;
  settings.fill_stop = values.has_stop ? values.stop : 0;
  StoreDataSettings(state, settings);
  double first = 0;
  if (!FillNumber(values, 0, 1, first)) {
    state.status_note = std::string(kNothingFilledNote);
    return;
  }
  FillBlock(state.worksheet, settings.fill_block, values, state.worksheet.settings.view, RunHooksOf(state, hooks));
  Recalculate(state);
}

void DistributionCommand(modules::ProgramState& state, const DataCommandHooks& hooks) {
  state.SetHelpTopic(kDistributionTopic);
  DataSettings settings = LoadDataSettings(state);
  const model::CellAddress current = state.CurrentCell();
  if (PointSetting(hooks, kValuesPrompt, settings.values_set, settings.values, current) ||
      PointSetting(hooks, kBinsPrompt, settings.bins_set, settings.bins, current)) {
    return;
  }
  StoreDataSettings(state, settings);
  if (Distribute(state.worksheet, settings.values, settings.bins, state.worksheet.settings.view,
                 RunHooksOf(state, hooks)) == DataResult::kDone) {
    Recalculate(state);
  }
}

}  // namespace data
