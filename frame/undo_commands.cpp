#include "frame/undo_commands.h"

#include <cstdlib>
#include <map>
#include <string_view>

#include "display/grid.h"
#include "formula/block_walk.h"
#include "frame/macro_runtime.h"
#include "frame/main_loop.h"
#include "frame/modules/menu_tree.h"
#include "frame/modules/worksheet_file.h"
#include "frame/status_note.h"
#include "model/address_text.h"
#include "model/cell_record.h"

namespace frame {

namespace {

// The words of the undo commands on the status line.
constexpr std::string_view kUndoneNote = "Undone: ";
constexpr std::string_view kRedoneNote = "Redone: ";
constexpr std::string_view kNothingToUndo = "Nothing to undo";
constexpr std::string_view kNothingToRedo = "Nothing to redo";
constexpr std::string_view kWaitForMacro = "Undo and redo wait until the macro has ended";
constexpr std::string_view kMacroLabel = "Macro";
// A command too large for the history says so on the status line, not in a
// box: a box would wait for a key that a script or a macro means for what
// comes next.
constexpr std::string_view kTooLargeBefore = "Too large to undo: it runs, and the undo history is cleared";
constexpr std::string_view kTooLargeAfter = "Too large to undo: it cannot be undone, the history is cleared";
constexpr std::string_view kUnnamedCommand = "Command";

// The error of the undo history.
constexpr int kRestoreFailedError = 142;  // memory refused a record put back

constexpr const char* kBudgetVariable = "TBLITE_UNDO_MB";
constexpr const char* kStepsVariable = "TBLITE_UNDO_STEPS";
constexpr unsigned long kMostMegabytes = 1UL << 20;
constexpr unsigned long kMostSteps = 100000;

// The program's parts kept with each step besides the worksheet: the
// description, print and search settings and the modules' settings.
class ProgramSideState final : public model::UndoSideState {
 public:
  explicit ProgramSideState(modules::WorksheetExtras extras) : extras_(std::move(extras)) {}
  bool Matches(const modules::ProgramState& state) const {
    return extras_.description == state.description && extras_.print == state.print &&
           extras_.search == state.search && extras_.module_data == state.module_data;
  }
  std::size_t Bytes() const override {
    std::size_t bytes = sizeof(*this) + extras_.description.size() + extras_.search.find.size() +
                        extras_.search.replace.size();
    for (const auto& [id, data] : extras_.module_data) bytes += data.size();
    return bytes;
  }
  const modules::WorksheetExtras& Extras() const { return extras_; }

 private:
  modules::WorksheetExtras extras_;
};

// A whole number from the environment within [0, most], else `fallback`.
unsigned long EnvironmentNumber(const char* name, unsigned long most, unsigned long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (*end != '\0' || value > most || text[0] == '-') return fallback;
  return value;
}

model::UndoJournal& Journal(Program& program) { return program.state.undo; }

// The bytes the existing cells of a block take as before-images.
std::size_t BlockImageBytes(Program& program, const model::Block& block, std::size_t enough) {
  model::CellStore& cells = program.Worksheet().cells;
  std::size_t bytes = 0;
  formula::SparseWalk(cells, block, formula::WalkDirection::Ascending,
                      [&](model::CellAddress, model::RecordHandle handle) {
                        bytes += model::kUndoEntryFixed + model::RecordSize(cells.MapRecord(handle));
                        return bytes <= enough;
                      });
  return bytes;
}

std::size_t BlockPositions(const model::Block& block) {
  const model::Block b = model::Normalised(block);
  std::size_t positions = 1;
  for (int axis = 0; axis < model::kAxisCount; ++axis) {
    positions *= static_cast<std::size_t>(b.last.Get(axis) - b.first.Get(axis) + 1);
  }
  return positions;
}

// After undo or redo: the page the pointer is on, with the widths as they
// are now, and the recalculation the step's command asked for.
void ShowReplayed(Program& program, const model::ReplayedStep& step, std::string_view note) {
  modules::ProgramState& state = program.state;
  if (step.recalc == model::RecalcAfter::kFull) {
    state.recalc.Recalculate(state.CurrentCell(), false);
  } else if (step.recalc == model::RecalcAfter::kPartial) {
    state.recalc.Recalculate(step.recalc_at, true);
  }
  if (state.grid != nullptr) {
    const model::WorksheetSettings& settings = state.worksheet.settings;
    state.grid->ShowPage(model::PageOf(settings.currentCell, settings.view));
    RedrawWorksheet(program);
  }
  if (step.memory_failed) state.ReportError(kRestoreFailedError);
  state.status_note = std::string(note) + step.label;
}

// The status line after a step closed: found too large while it ran, it
// says so; said too large at a prompt and then cancelled, the history was
// not cleared after all and the note no longer holds.
void ShowStepOutcome(Program& program, model::StepOutcome outcome) {
  if (outcome == model::StepOutcome::kTooLarge) ShowStatusNote(program, std::string(kTooLargeAfter));
  if (outcome == model::StepOutcome::kRefusedUnchanged) program.state.status_note.clear();
}

bool MacroActive(Program& program) {
  return (program.macros && program.macros->Interpreter().Running()) || program.keys.Playback();
}

using Replay = bool (model::UndoJournal::*)(model::ReplayedStep&);

void ReplayStep(Program& program, Replay replay, std::string_view done, std::string_view nothing) {
  model::UndoJournal& journal = Journal(program);
  // A macro that ended while its last key was read still has its step
  // open: it closes first, and is the step undone.
  if (program.ready.macro_step && !MacroActive(program)) FollowMacroRun(program);
  if (journal.StepOpen() || MacroActive(program)) {
    ShowStatusNote(program, std::string(kWaitForMacro));
    return;
  }
  model::ReplayedStep step;
  if (!(journal.*replay)(step)) {
    ShowStatusNote(program, std::string(nothing));
    return;
  }
  ShowReplayed(program, step, done);
}

}  // namespace

void InstallUndo(Program& program) {
  modules::ProgramState& state = program.state;
  model::UndoBudget budget;
  const unsigned long megabytes = EnvironmentNumber(kBudgetVariable, kMostMegabytes, budget.bytes >> 20);
  budget.bytes = static_cast<std::size_t>(megabytes) << 20;
  budget.steps = EnvironmentNumber(kStepsVariable, kMostSteps, budget.steps);
  state.undo.SetBudget(budget);
  state.undo.SetEnabled(megabytes > 0 && budget.steps > 0);
  model::UndoSideHooks hooks;
  hooks.capture = [&state]() -> std::unique_ptr<model::UndoSideState> {
    return std::make_unique<ProgramSideState>(modules::ExtrasOf(state));
  };
  hooks.matches = [&state](const model::UndoSideState& side) {
    return static_cast<const ProgramSideState&>(side).Matches(state);
  };
  hooks.restore = [&state](const model::UndoSideState& side) {
    modules::TakeExtras(state, static_cast<const ProgramSideState&>(side).Extras());
  };
  state.undo.SetSideHooks(std::move(hooks));
}

std::string CommandLabel(std::uint16_t code) {
  static const std::map<std::uint16_t, std::string> labels = [] {
    std::map<std::uint16_t, std::string> made;
    for (const modules::MenuTreeEntry& entry : modules::MenuTreeEntries()) {
      if (entry.opens_sub_menu) continue;
      std::string label;
      for (const std::string& word : entry.path) label += (label.empty() ? "" : " ") + word;
      made.emplace(modules::MenuItemCode(entry.value), label);
    }
    return made;
  }();
  const auto found = labels.find(code);
  return found != labels.end() ? found->second : std::string(kUnnamedCommand);
}

UndoStep::UndoStep(Program& program, std::string label, model::RecalcAfter recalc, model::CellAddress at)
    : program_(program) {
  model::UndoJournal& journal = Journal(program);
  journal.BeginStep(std::move(label));
  journal.SetRecalc(recalc, at);
}

UndoStep::~UndoStep() { ShowStepOutcome(program_, Journal(program_).EndStep()); }

void NoteCommandBlock(Program& program, const model::Block& block) {
  model::UndoJournal& journal = Journal(program);
  if (!journal.StepOpen()) return;
  const model::WorksheetSettings& settings = program.Settings();
  journal.AddToLabel(model::BlockText(block, settings.view, 0, 0, nullptr));
  // Every position changing with a whole record is the most a block can
  // cost; only when that does not fit are its cells counted.
  const std::size_t budget = journal.Budget().bytes;
  if (BlockPositions(block) <= budget / model::kUndoEntryMax) return;
  const std::size_t bytes = BlockImageBytes(program, block, budget);
  if (!journal.Reserve(bytes)) ShowStatusNote(program, std::string(kTooLargeBefore));
}

void FollowMacroRun(Program& program) {
  model::UndoJournal& journal = Journal(program);
  const bool active = MacroActive(program);
  if (active && !program.ready.macro_step) {
    program.ready.macro_step = true;
    journal.BeginStep(std::string(kMacroLabel));
    journal.SealLabel();
    journal.SetRecalc(model::RecalcAfter::kFull);
  } else if (!active && program.ready.macro_step) {
    program.ready.macro_step = false;
    ShowStepOutcome(program, journal.EndStep());
  }
}

void UndoLast(Program& program) { ReplayStep(program, &model::UndoJournal::Undo, kUndoneNote, kNothingToUndo); }

void RedoLast(Program& program) { ReplayStep(program, &model::UndoJournal::Redo, kRedoneNote, kNothingToRedo); }

}  // namespace frame
