#include "model/undo_journal.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/cell_record.h"

namespace model {

namespace {

// The fixed cost counted for a step besides its cells: its settings, names
// and side state are counted by their sizes on top of this.
constexpr std::size_t kStepOverhead = 256;
// A step's log starts with room for a few cells, so that an ordinary entry
// grows it once at most; a log this small is kept for the next step when
// its step goes, and never given back for the little it does not use.
constexpr std::size_t kFirstLogBytes = 64;
constexpr std::size_t kSpareLogMost = 256;

CellAddress GetAddress(const std::uint8_t* p) {
  auto axis = [p](int n) { return static_cast<std::int16_t>(p[2 * n] | (p[2 * n + 1] << 8)); };
  return CellAddress{axis(0), axis(1), axis(2)};
}

// The bytes an entry's record takes in a log: one 0 byte for an empty cell.
std::size_t ImageSize(const std::uint8_t* record) {
  return RecordKindByte(record) == 0 ? 1 : RecordSize(record);
}

// Writes one entry at `p` (room for kUndoEntryMax bytes) and returns its
// length.
std::size_t PutEntry(std::uint8_t* p, CellAddress a, const std::uint8_t* record) {
  const std::size_t size = ImageSize(record);
  const std::int16_t axes[3] = {a.axis1, a.axis2, a.axis3};
  for (int n = 0; n < 3; ++n) {
    p[2 * n] = static_cast<std::uint8_t>(axes[n] & 0xFF);
    p[2 * n + 1] = static_cast<std::uint8_t>((axes[n] >> 8) & 0xFF);
  }
  if (size == 1) {
    p[kUndoEntryHeader] = 0;
  } else {
    std::memcpy(p + kUndoEntryHeader, record, size);
  }
  p[kUndoEntryHeader + size] = static_cast<std::uint8_t>(size & 0xFF);
  p[kUndoEntryHeader + size + 1] = static_cast<std::uint8_t>(size >> 8);
  return kUndoEntryFixed + size;
}

// Appends one entry in a single step (the log grows once per entry).
void PutRecord(std::vector<std::uint8_t>& log, CellAddress a, const std::uint8_t* record) {
  const std::size_t at = log.size();
  log.resize(at + kUndoEntryFixed + ImageSize(record));
  PutEntry(log.data() + at, a, record);
}

// Keeps what a replay replaces, as the log of the step's other side. The
// log has room for `expected` bytes from the start and its size grows in
// pieces of 64 KB, cut to its entries at the end, so that a replay of a
// million cells neither grows it a million times nor touches memory it
// will not use. Memory refused for it loses the log, not the replay.
class ReplacedLog final : public CellChangeObserver {
 public:
  ReplacedLog(std::vector<std::uint8_t>& log, std::size_t expected) : log_(log) {
    try {
      log_.reserve(expected);
    } catch (const std::bad_alloc&) {
      lost_ = true;
    }
  }
  ~ReplacedLog() { log_.resize(lost_ ? 0 : used_); }
  ReplacedLog(const ReplacedLog&) = delete;
  ReplacedLog& operator=(const ReplacedLog&) = delete;

  void BeforeCellChange(CellAddress address, const std::uint8_t* before) override {
    if (lost_) return;
    if (log_.size() - used_ < kUndoEntryMax) {
      try {
        log_.resize(log_.size() + kPiece);
      } catch (const std::bad_alloc&) {
        lost_ = true;
        return;
      }
    }
    used_ += PutEntry(log_.data() + used_, address, before);
  }
  void StoreErased() override {}
  bool Lost() const { return lost_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} << 10;
  std::vector<std::uint8_t>& log_;
  std::size_t used_ = 0;
  bool lost_ = false;
};

}  // namespace

UndoJournal::UndoJournal(Worksheet& worksheet) : worksheet_(worksheet) {}

UndoJournal::~UndoJournal() {
  if (recording_) worksheet_.cells.SetChangeObserver(nullptr);
}

void UndoJournal::SetBudget(UndoBudget budget) {
  budget_ = budget;
  Trim();
}

void UndoJournal::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) Clear();
}

std::vector<RangeNameImage> UndoJournal::NamesNow() const {
  std::vector<RangeNameImage> names;
  RangeNames& lists = worksheet_.names;
  const int selected = lists.SelectedList();
  for (int list = 0; list < RangeNames::kListCount; ++list) {
    lists.SelectList(list);
    for (const RangeName* n = lists.First(); n != nullptr; n = n->next.get()) {
      names.push_back(RangeNameImage{list, n->name, n->first, n->last});
    }
  }
  lists.SelectList(selected);
  return names;
}

void UndoJournal::RestoreNames(const std::vector<RangeNameImage>& names) {
  RangeNames& lists = worksheet_.names;
  const int selected = lists.SelectedList();
  for (int list = 0; list < RangeNames::kListCount; ++list) {
    lists.SelectList(list);
    lists.DeleteAllRangeNames();
    for (const RangeNameImage& n : names) {
      if (n.list == list) lists.DefineRangeName(n.name, true, n.first, n.last);
    }
  }
  lists.SelectList(selected);
}

bool UndoJournal::NamesMatch(const std::vector<RangeNameImage>& names) const {
  RangeNames& lists = worksheet_.names;
  const int selected = lists.SelectedList();
  std::size_t at = 0;
  bool same = true;
  for (int list = 0; list < RangeNames::kListCount && same; ++list) {
    lists.SelectList(list);
    for (const RangeName* n = lists.First(); n != nullptr && same; n = n->next.get(), ++at) {
      same = at < names.size() && names[at].list == list && names[at].name == n->name &&
             names[at].first == n->first && names[at].last == n->last;
    }
  }
  lists.SelectList(selected);
  return same && at == names.size();
}

UndoJournal::PointerImage UndoJournal::PointerNow() const {
  const WorksheetSettings& s = worksheet_.settings;
  return PointerImage{s.currentCell, s.view, s.firstColumn, s.firstRow, s.recalcPending};
}

// The settings compare with the pointer's fields made equal for the
// moment, so that nothing is copied.
bool UndoJournal::Matches(const SharedImage& image) const {
  WorksheetSettings& live = worksheet_.settings;
  const PointerImage pointer = PointerNow();
  live.currentCell = image.settings.currentCell;
  live.view = image.settings.view;
  live.firstColumn = image.settings.firstColumn;
  live.firstRow = image.settings.firstRow;
  live.recalcPending = image.settings.recalcPending;
  const bool same_settings = live == image.settings;
  live.currentCell = pointer.current;
  live.view = pointer.view;
  live.firstColumn = pointer.first_column;
  live.firstRow = pointer.first_row;
  live.recalcPending = pointer.recalc_pending;
  if (!same_settings || !NamesMatch(image.names)) return false;
  if (!image.side || !side_.matches) return !image.side;
  return side_.matches(*image.side);
}

std::shared_ptr<const UndoJournal::SharedImage> UndoJournal::SharedNow() {
  if (last_shared_ && Matches(*last_shared_)) return last_shared_;
  auto image = std::make_shared<SharedImage>();
  image->settings = worksheet_.settings;
  image->names = NamesNow();
  if (side_.capture) image->side = side_.capture();
  image->bytes = sizeof(SharedImage) + image->names.size() * sizeof(RangeNameImage);
  for (const ViewSettings& view : image->settings.views) {
    image->bytes += view.widths.size() * sizeof(ColumnWidthEntry) + view.pageFormats.size() * sizeof(PageFormatEntry);
  }
  if (image->side) image->bytes += image->side->Bytes();
  last_shared_ = image;
  return last_shared_;
}

std::size_t UndoJournal::ImageBytes(const Image& image) {
  // A shared image is counted with every step that holds it: the budget
  // errs on the safe side.
  return kStepOverhead + image.cells.capacity() + (image.shared ? image.shared->bytes : 0);
}

void UndoJournal::BeginStep(std::string label) {
  if (!enabled_) return;
  if (depth_++ > 0) return;
  // The open step is set field by field: its log takes the spare memory.
  open_.label = std::move(label);
  open_.recalc = RecalcAfter::kNone;
  open_.recalc_at = {};
  open_.bytes = 0;
  open_.image.cells.swap(spare_log_);
  open_.image.cells.clear();
  open_.image.shared = SharedNow();
  open_.image.pointer = PointerNow();
  too_large_ = false;
  reserve_refused_ = false;
  discarding_ = false;
  cells_changed_ = false;
  erased_ = false;
  has_last_ = false;
  label_added_ = false;
  recording_ = true;
  worksheet_.cells.SetChangeObserver(this);
}

void UndoJournal::AddToLabel(std::string_view text) {
  if (depth_ == 0 || label_added_ || text.empty()) return;
  label_added_ = true;
  open_.label += ' ';
  open_.label += text;
}

void UndoJournal::SetRecalc(RecalcAfter recalc, CellAddress at) {
  if (depth_ == 0) return;
  // Inside one step the widest recalculation asked for wins.
  if (recalc == RecalcAfter::kPartial && open_.recalc == RecalcAfter::kPartial && !(open_.recalc_at == at)) {
    recalc = RecalcAfter::kFull;
  }
  if (static_cast<int>(recalc) >= static_cast<int>(open_.recalc)) {
    open_.recalc = recalc;
    open_.recalc_at = at;
  }
}

void UndoJournal::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  worksheet_.cells.SetChangeObserver(nullptr);
  std::vector<std::uint8_t>().swap(open_.image.cells);
}

bool UndoJournal::Reserve(std::size_t bytes) {
  if (depth_ == 0 || !recording_) return true;
  if (discarding_) return false;
  if (open_.image.cells.size() + bytes <= budget_.bytes) return true;
  too_large_ = true;
  reserve_refused_ = true;
  // The images kept so far go; the step goes on watching, so that a command
  // cancelled after this, with nothing changed before, leaves the history
  // as it was.
  discarding_ = true;
  cells_changed_ = !open_.image.cells.empty();
  std::vector<std::uint8_t>().swap(open_.image.cells);
  return false;
}

void UndoJournal::StoreErased() {
  if (!recording_) return;
  erased_ = true;
  StopRecording();
}

void UndoJournal::Record(CellAddress address, const std::uint8_t* record) {
  const std::size_t size = kUndoEntryFixed + ImageSize(record);
  if (open_.image.cells.size() + size > budget_.bytes) {
    too_large_ = true;
    StopRecording();
    return;
  }
  // Memory the system refuses for the history makes the step too large;
  // the command itself goes on.
  try {
    if (open_.image.cells.capacity() == 0) open_.image.cells.reserve(kFirstLogBytes);
    PutRecord(open_.image.cells, address, record);
  } catch (const std::bad_alloc&) {
    too_large_ = true;
    StopRecording();
  }
}

void UndoJournal::BeforeCellChange(CellAddress address, const std::uint8_t* before) {
  if (!recording_ || !address.IsValid()) return;
  if (discarding_) {
    cells_changed_ = true;
    return;
  }
  // The same cell changed twice in a row keeps its first image only.
  if (has_last_ && last_recorded_ == address) return;
  has_last_ = true;
  last_recorded_ = address;
  Record(address, before != nullptr ? before : worksheet_.cells.FindCell(address));
}

StepOutcome UndoJournal::EndStep() {
  if (depth_ == 0) return StepOutcome::kEmpty;
  if (--depth_ > 0) return StepOutcome::kJoined;
  const bool was_recording = recording_;
  if (recording_) {
    recording_ = false;
    worksheet_.cells.SetChangeObserver(nullptr);
  }
  if (erased_) {
    DropOpen();
    Clear();
    return StepOutcome::kCleared;
  }
  if (too_large_ || !was_recording) {
    if (reserve_refused_ && !cells_changed_ && Matches(*open_.image.shared)) {
      DropOpen();
      return StepOutcome::kRefusedUnchanged;
    }
    DropOpen();
    Clear();
    return reserve_refused_ ? StepOutcome::kTooLargeSaid : StepOutcome::kTooLarge;
  }
  // Moving about is no change of its own.
  if (open_.image.cells.empty() && Matches(*open_.image.shared)) {
    DropOpen();
    return StepOutcome::kEmpty;
  }
  // A log that grew by doubling gives back what it will not use.
  std::vector<std::uint8_t>& log = open_.image.cells;
  if (log.capacity() - log.size() > log.size() / 4 + kSpareLogMost) log.shrink_to_fit();
  open_.bytes = ImageBytes(open_.image);
  redo_.clear();
  bytes_ += open_.bytes;
  undo_.push_back(std::move(open_));
  Trim();
  return StepOutcome::kKept;
}

void UndoJournal::DropOpen() {
  KeepSpare(open_.image.cells);
  std::vector<std::uint8_t>().swap(open_.image.cells);
  open_.image.shared.reset();
}

void UndoJournal::Trim() {
  while (!undo_.empty() && (undo_.size() + redo_.size() > budget_.steps || bytes_ > budget_.bytes)) {
    bytes_ -= undo_.front().bytes;
    KeepSpare(undo_.front().image.cells);
    undo_.pop_front();
  }
}

UndoJournal::Replayed UndoJournal::Replay(Step& step) {
  Image replaced;
  replaced.shared = SharedNow();
  replaced.pointer = PointerNow();

  const std::vector<std::uint8_t>& log = step.image.cells;
  Replayed replayed = Replayed::kWhole;
  CellStore& cells = worksheet_.cells;
  {
    // The store shows each record it replaces on the walk that puts the
    // image back; it goes into the replaced log as it is.
    ReplacedLog replaced_log(replaced.cells, log.size());
    for (std::size_t end = log.size(); end > 0;) {
      const std::size_t size = log[end - 2] | (std::size_t{log[end - 1]} << 8);
      end -= kUndoEntryFixed + size;
      const std::uint8_t* entry = log.data() + end;
      if (!cells.RestoreCell(GetAddress(entry), entry + kUndoEntryHeader, &replaced_log)) {
        replayed = Replayed::kCellsLeft;
      }
    }
    if (replaced_log.Lost() && replayed == Replayed::kWhole) replayed = Replayed::kOtherSideLost;
  }

  const SharedImage& shared = *step.image.shared;
  const PointerImage& pointer = step.image.pointer;
  WorksheetSettings& settings = worksheet_.settings;
  settings = shared.settings;
  settings.currentCell = pointer.current;
  settings.view = pointer.view;
  settings.firstColumn = pointer.first_column;
  settings.firstRow = pointer.first_row;
  settings.recalcPending = pointer.recalc_pending;
  cells.SetDefaultSetupIndex(settings.defaultSetupIndex);
  if (!NamesMatch(shared.names)) RestoreNames(shared.names);
  if (side_.restore && shared.side) side_.restore(*shared.side);
  last_shared_ = step.image.shared;
  worksheet_.modified = true;

  bytes_ -= step.bytes;
  step.image = std::move(replaced);
  step.bytes = ImageBytes(step.image);
  bytes_ += step.bytes;
  return replayed;
}

// Takes the newest step of `from` back (or again) and keeps it, with what
// it replaced, as the newest of `to`.
bool UndoJournal::Move(std::deque<Step>& from, std::deque<Step>& to, ReplayedStep& replayed) {
  if (depth_ > 0 || from.empty()) return false;
  Step step = std::move(from.back());
  from.pop_back();
  const Replayed outcome = Replay(step);
  replayed = ReplayedStep{step.label, step.recalc, step.recalc_at, outcome == Replayed::kCellsLeft};
  if (outcome == Replayed::kCellsLeft) {
    Clear();
  } else if (outcome == Replayed::kOtherSideLost) {
    // The worksheet is as the other list's steps need it, but for this
    // step's own image: none of them can be replayed.
    bytes_ -= step.bytes;
    for (const Step& dropped : to) bytes_ -= dropped.bytes;
    to.clear();
  } else {
    to.push_back(std::move(step));
  }
  Trim();
  return true;
}

bool UndoJournal::Undo(ReplayedStep& replayed) { return Move(undo_, redo_, replayed); }

bool UndoJournal::Redo(ReplayedStep& replayed) { return Move(redo_, undo_, replayed); }

void UndoJournal::KeepSpare(std::vector<std::uint8_t>& log) {
  if (log.capacity() <= kSpareLogMost && log.capacity() > spare_log_.capacity()) spare_log_.swap(log);
}

void UndoJournal::Clear() {
  undo_.clear();
  redo_.clear();
  bytes_ = 0;
  last_shared_.reset();
}

}  // namespace model
