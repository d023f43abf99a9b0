// The undo journal: the history of the worksheet's changes, one step per
// command, kept as compact before-images of what the command changed rather
// than copies of the worksheet.
//
// While a step is open the journal observes the cell store: before the store
// changes a cell, the cell's record as it was (or "empty") is appended to the
// step's cell log, with its address. Beside the cells a step keeps the
// worksheet settings (widths, defaults, the pointer and window), the range
// names and the side state of the program (parts of the worksheet that the
// model does not hold), taken when the step opens; steps between which they
// did not change share one image of them, so an ordinary entry copies
// nothing but its cell. The pointer and window are kept by each step.
//
// Undo replays the cell log backwards, putting each image back through the
// store (so the formula chain is rebuilt by the store itself) and keeping
// what it replaces, in the order it replaces it; that log, replayed
// backwards again, is the redo. Replaying a log backwards always gives the
// state before its first change, even when one cell changed several times.
// When memory refuses that log, the replay still ends whole and nothing
// can be redone (or, for a redo, undone) any more.
//
// Memory: the images live in ordinary heap (std::vector), never in the
// worksheet's record memory. The history holds at most a budget of bytes and
// of steps; the oldest steps go first. A step that alone outgrows the budget
// stops recording and, when it closes, clears the whole history: the command
// itself always runs to its end. One refused before it changed anything
// and then cancelled leaves the history as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/cell_store.h"
#include "model/cell_types.h"
#include "model/worksheet.h"
#include "model/worksheet_settings.h"

namespace model {

struct UndoBudget {
  std::size_t bytes = std::size_t{64} << 20;
  std::size_t steps = 100;
};

// One cell of a log: 6 address bytes, the record (or one 0 byte for an
// empty cell), and the record part's length in 2 bytes, so that a log reads
// backwards without an index. A cell costs at most kUndoEntryMax bytes.
inline constexpr std::size_t kUndoEntryHeader = 6;
inline constexpr std::size_t kUndoEntryTrailer = 2;
inline constexpr std::size_t kUndoEntryFixed = kUndoEntryHeader + kUndoEntryTrailer;
inline constexpr std::size_t kUndoEntryMax = kUndoEntryFixed + kMaxRecordSize;

// State of the program kept with each step that the model does not know
// (the description, print and search settings, the modules' settings).
class UndoSideState {
 public:
  virtual ~UndoSideState() = default;
  virtual std::size_t Bytes() const = 0;
};

struct UndoSideHooks {
  std::function<std::unique_ptr<UndoSideState>()> capture;
  // True when the program's state is still the one captured.
  std::function<bool(const UndoSideState&)> matches;
  std::function<void(const UndoSideState&)> restore;
};

// The recalculation a step's command asked for; undo and redo ask for the
// same one.
enum class RecalcAfter : std::uint8_t { kNone, kPartial, kFull };

// The names of both lists, in list order.
struct RangeNameImage {
  int list = 0;
  std::string name;
  CellAddress first;
  CellAddress last;
  friend bool operator==(const RangeNameImage&, const RangeNameImage&) = default;
};

// What a closing step turned out to be.
enum class StepOutcome : std::uint8_t {
  kKept,      // a step of the history
  kEmpty,     // nothing changed: no step
  kTooLarge,  // outgrew the budget: the history is cleared
  kTooLargeSaid,  // the same, when Reserve refused it before the command ran
  kRefusedUnchanged,  // Reserve refused it, and then nothing changed (the
                      // command was cancelled): the history stays
  kCleared,   // the whole worksheet was replaced: the history is cleared
  kJoined,    // an inner step: the outer one goes on
};

// What undo or redo took back, for the status line and the recalculation.
struct ReplayedStep {
  std::string label;
  RecalcAfter recalc = RecalcAfter::kNone;
  CellAddress recalc_at;
  bool memory_failed = false;  // a record could not be put back: history cleared
};

class UndoJournal final : public CellChangeObserver {
 public:
  explicit UndoJournal(Worksheet& worksheet);
  ~UndoJournal();
  UndoJournal(const UndoJournal&) = delete;
  UndoJournal& operator=(const UndoJournal&) = delete;

  void SetBudget(UndoBudget budget);
  const UndoBudget& Budget() const { return budget_; }
  void SetSideHooks(UndoSideHooks hooks) { side_ = std::move(hooks); }
  // Off: no step records anything (the journal's cost measured away).
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  // Opens a step labelled `label`; a step opened inside an open one joins
  // it (a macro's commands make the macro's one step).
  void BeginStep(std::string label);
  bool StepOpen() const { return depth_ > 0; }
  // The open outermost step's label, and a text added to it once (the first
  // block a command's prompt named).
  const std::string& StepLabel() const { return open_.label; }
  void AddToLabel(std::string_view text);
  // The label stays as it is (a macro run names no block of its commands).
  void SealLabel() { label_added_ = true; }
  void SetRecalc(RecalcAfter recalc, CellAddress at = {});
  // Before a command changes about `bytes` bytes of cells: false when that
  // cannot fit the budget; the step then records nothing more and clears the
  // history when it closes, unless nothing changed after all.
  bool Reserve(std::size_t bytes);
  StepOutcome EndStep();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  const std::string& UndoLabel() const { return undo_.back().label; }
  const std::string& RedoLabel() const { return redo_.back().label; }
  // False when there is nothing to take back (or a step is open).
  bool Undo(ReplayedStep& replayed);
  bool Redo(ReplayedStep& replayed);
  // Drops every step (a new or retrieved worksheet).
  void Clear();

  std::size_t StepCount() const { return undo_.size() + redo_.size(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t BytesUsed() const { return bytes_; }

  void BeforeCellChange(CellAddress address, const std::uint8_t* before) override;
  void StoreErased() override;

 private:
  // Settings (but the pointer), names and side state at one moment.
  struct SharedImage {
    WorksheetSettings settings;
    std::vector<RangeNameImage> names;
    std::unique_ptr<UndoSideState> side;
    std::size_t bytes = 0;
  };
  // The pointer, the window and the recalculation flag: each step's own.
  struct PointerImage {
    CellAddress current;
    View view = View::Front;
    std::int16_t first_column = 0;
    std::int16_t first_row = 0;
    bool recalc_pending = false;
  };
  // Everything a step keeps of one side of its change.
  struct Image {
    std::vector<std::uint8_t> cells;  // entries as kUndoEntryHeader describes
    std::shared_ptr<const SharedImage> shared;
    PointerImage pointer;
  };
  struct Step {
    std::string label;
    RecalcAfter recalc = RecalcAfter::kNone;
    CellAddress recalc_at;
    Image image;  // before-images while undoable, after-images while redoable
    std::size_t bytes = 0;
  };

  // The shared image of now: the last one taken when nothing changed since.
  std::shared_ptr<const SharedImage> SharedNow();
  bool Matches(const SharedImage& image) const;
  bool NamesMatch(const std::vector<RangeNameImage>& names) const;
  PointerImage PointerNow() const;
  std::vector<RangeNameImage> NamesNow() const;
  void RestoreNames(const std::vector<RangeNameImage>& names);
  // How a replay went.
  enum class Replayed : std::uint8_t {
    kWhole,
    kCellsLeft,      // a record could not be put back
    kOtherSideLost,  // every cell is back, but memory refused the log of
                     // what they replaced
  };
  // Replays the step's image backwards into the worksheet and keeps what
  // it replaced as the step's image.
  Replayed Replay(Step& step);
  bool Move(std::deque<Step>& from, std::deque<Step>& to, ReplayedStep& replayed);
  static std::size_t ImageBytes(const Image& image);
  // The open step goes without becoming one of the history.
  void DropOpen();
  void Trim();
  void Record(CellAddress address, const std::uint8_t* record);
  void StopRecording();
  // Keeps a small log's memory for the next step's log.
  void KeepSpare(std::vector<std::uint8_t>& log);

  Worksheet& worksheet_;
  UndoBudget budget_;
  UndoSideHooks side_;
  bool enabled_ = true;
  int depth_ = 0;
  bool too_large_ = false;
  bool reserve_refused_ = false;
  // After a refused Reserve the step keeps no more images but still
  // notices whether a cell of it changes (or had changed before).
  bool discarding_ = false;
  bool cells_changed_ = false;
  bool erased_ = false;
  bool recording_ = false;
  Step open_;
  CellAddress last_recorded_;
  bool has_last_ = false;
  bool label_added_ = false;
  std::shared_ptr<const SharedImage> last_shared_;
  std::vector<std::uint8_t> spare_log_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
  std::size_t bytes_ = 0;
};

}  // namespace model
