// The cell store: every non-empty cell of the worksheet, found by its three
// coordinates through a fixed four-level index, and the formula chain that
// threads every formula cell.
//
// Index: level 1 is a table of 4096 node handles in the store itself, slot
// (a1 bits 5-8) * 256 + (a2 bits 5-8) * 16 + (a3 bits 5-8). Levels 2 and 3 are
// 257-byte heap nodes (a count byte and 64 four-byte slots, coordinate bits
// 3-4 and 1-2), level 4 a 33-byte heap node (count and 8 slots, bit 0) whose
// slots hold record handles. Slot n of a node is at byte 1 + 4n. The count is
// the number of non-empty slots; a node exists exactly as long as its count
// is above zero. Nodes always live in conventional memory.
//
// Records live in the conventional heap, or in the record pool when one is
// given and in use. Operations that touch several records work on working
// copies, so no pointer into the expanded-memory frame is used after another
// page may have been mapped.
//
// Errors are reported by number through the error-report callback:
// 0 protected cell, 1 not enough memory, 65 not a cell kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/cell_record.h"
#include "model/cell_types.h"
#include "model/conventional_heap.h"
#include "model/record_pool.h"
#include "model/worksheet_settings.h"

namespace model {

inline constexpr int kErrorProtected = 0;
inline constexpr int kErrorMemory = 1;
inline constexpr int kErrorBadKind = 65;

// A store is refused while less than this much conventional heap is free.
inline constexpr std::size_t kHeapReserve = 10000;

inline constexpr int kLevel1Slots = 4096;
inline constexpr std::size_t kBranchNodeSize = 257;  // levels 2 and 3
inline constexpr std::size_t kLeafNodeSize = 33;     // level 4
inline constexpr int kBranchSlots = 64;
inline constexpr int kLeafSlots = 8;
static_assert(kBranchNodeSize == 1 + 4 * kBranchSlots);
static_assert(kLeafNodeSize == 1 + 4 * kLeafSlots);
static_assert(kLevel1Slots * kBranchSlots * kBranchSlots * kLeafSlots == kAxisSize * kAxisSize * kAxisSize);

// Shows the error box for an error number (or records it, in tests).
using ErrorReport = std::function<void(int error)>;

// Told of every cell the store is about to change, before the change, while
// it is set: the undo journal keeps the cell's record as it was. `before` is
// the record as it was when the caller already holds a copy of it, else
// null (the observer reads the cell itself). An observer must not change
// the store.
class CellChangeObserver {
 public:
  virtual void BeforeCellChange(CellAddress address, const std::uint8_t* before) = 0;
  // Every cell is about to go at once (a new or retrieved worksheet).
  virtual void StoreErased() = 0;

 protected:
  ~CellChangeObserver() = default;
};

struct IndexNodeCounts {
  std::size_t level2 = 0;
  std::size_t level3 = 0;
  std::size_t level4 = 0;
  std::size_t records = 0;
  friend bool operator==(const IndexNodeCounts&, const IndexNodeCounts&) = default;
};

class CellStore {
 public:
  // `pool` may be null; records go to it only while it is in use. The store
  // reads the protection switch from `settings` and sets `modified` on every
  // change to a cell.
  CellStore(ConventionalHeap& heap, RecordPool* pool, const WorksheetSettings& settings, bool& modified);
  ~CellStore();
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  void SetErrorReport(ErrorReport report) { report_ = std::move(report); }

  // The observer told of changes (null: none). Writers that change a record
  // in place, through the pointer FindCell or MapRecord gave them, call
  // NoteInPlaceChange first; StoreCell, ClearCell, MoveCell and
  // SetCellFormat tell the observer themselves.
  void SetChangeObserver(CellChangeObserver* observer) { observer_ = observer; }
  bool Observed() const { return observer_ != nullptr; }
  void NoteInPlaceChange(CellAddress address, const std::uint8_t* before = nullptr) {
    if (observer_ != nullptr) observer_->BeforeCellChange(address, before);
  }
  const ErrorReport& GetErrorReport() const { return report_; }

  // The record of a cell, directly addressable (in expanded memory mapped
  // into the frame, valid until the next mapping), or the shared empty
  // record for an empty cell or an address outside the worksheet. Sets the
  // last found handle. Never allocates. Format, decimals, value and
  // recalculation state may be written in place, never into the shared
  // empty record (kind 0); size and kind change only through StoreCell.
  inline std::uint8_t* FindCell(CellAddress address);
  // Replaces the cell by a copy of `record` (any memory, even a record of
  // this store). A record of kind 0 clears the cell instead. A kind that is
  // no cell kind, or a formula kind whose formula area is shorter than its
  // header, is refused with error 65.
  bool StoreCell(CellAddress address, const std::uint8_t* record);
  // Empties the cell, keeping a FORMAT cell when it carried a format byte.
  void ClearCell(CellAddress address);
  // Moves the record (not a copy) to `to`, replacing what was there.
  bool MoveCell(CellAddress from, CellAddress to);
  // Puts a kept record (a copy, never a record of this store) back exactly
  // as it was kept (formulas are linked in at the head of the chain), or
  // removes the cell altogether, FORMAT cell too, when `record` is null or
  // of kind 0. Protection does not apply and the observer is not told:
  // this is how a kept change is taken back. `replaced`, when given, is
  // shown the cell's record as it is (the shared empty record for an empty
  // cell) just before it goes, found on the same walk. A number or label
  // takes no formula chain work, and cells put back in index order share
  // the walk of their index nodes. False (and error 1) when memory refuses
  // the record, error 65 when it is no cell kind.
  bool RestoreCell(CellAddress address, const std::uint8_t* record, CellChangeObserver* replaced = nullptr);
  // Sets format byte and decimals, creating or removing a FORMAT cell as
  // needed; sets format-store failed when the FORMAT cell cannot be made.
  // `record` is what FindCell returned for the cell; the store finds the
  // cell again itself, so a stale pointer does no harm.
  void SetCellFormat(CellAddress address, const std::uint8_t* record, std::uint8_t format,
                     std::uint8_t decimals);

  // Record memory. In conventional memory MapRecord and FetchRecord return
  // the record itself and WriteBackRecord does nothing; in expanded memory
  // MapRecord maps the page, FetchRecord makes a heap copy (size 0 = the
  // record's own size; nullptr when the heap has no room) and
  // WriteBackRecord copies it back and frees it.
  std::uint8_t* MapRecord(RecordHandle handle);
  // MapRecord for a handle known to be a record's (not 0, not the chain
  // head), as the index holds them.
  std::uint8_t* MapIndexedRecord(RecordHandle handle) {
    return UsesPool() ? pool_->PoolMap(handle) : heap_.Address(handle);
  }
  std::uint8_t* FetchRecord(RecordHandle handle, std::size_t size = 0);
  void WriteBackRecord(std::uint8_t* copy, RecordHandle handle);
  // Conventional memory refuses when 10000 bytes or less are free.
  bool AllocateRecord(std::size_t size, RecordHandle& handle);
  void FreeRecord(RecordHandle& handle, std::size_t size);

  // Frees every record and node: the store is empty again.
  void EraseAll();

  // The shared empty record: kind 0, all zero but the default setup index.
  const std::uint8_t* EmptyRecord() const { return empty_.data(); }
  void SetDefaultSetupIndex(std::uint8_t index) { SetRecordSetupIndex(empty_.data(), index); }

  // Flags owned by the store.
  RecordHandle ChainHead() const { return chainHead_; }
  RecordHandle LastFoundHandle() const { return lastFound_; }
  bool FormatStoreFailed() const { return formatStoreFailed_; }
  void SetKeepChainPosition(bool on) { keepChainPosition_ = on; }
  bool KeepChainPosition() const { return keepChainPosition_; }
  void SetProtectionOverride(bool on) { protectionOverride_ = on; }
  bool ProtectionOverride() const { return protectionOverride_; }
  bool UsesPool() const { return pool_ != nullptr && pool_->InUse(); }
  ConventionalHeap& Heap() { return heap_; }

  // Visits every stored cell in index order (axis bits from high to low).
  // The callback must not change the store.
  void ForEachCell(const std::function<void(CellAddress, RecordHandle)>& visit) const;

  // Inspection: nodes per level and records; the count byte of the node at
  // `level` (2-4) on the path of an address, -1 when that node is missing.
  IndexNodeCounts NodeCounts() const { return counts_; }
  int NodeCount(CellAddress address, int level) const;
  RecordHandle Level1Entry(int slot) const { return level1_[static_cast<std::size_t>(slot)]; }

 private:
  // The level-4 nodes found last, by the upper eight bits of each
  // coordinate: a find whose leaf is cached reads one slot instead of
  // walking four levels. An entry holds a node's address, or nullptr for a
  // leaf that did not exist when it was looked up; the entry of a leaf is
  // dropped whenever that leaf is created or freed, and every entry when
  // the store is erased, so an entry never outlives what it stands for.
  struct LeafCacheEntry {
    std::uint32_t key = kNoLeafKey;
    const std::uint8_t* leaf = nullptr;
  };
  static constexpr std::uint32_t kNoLeafKey = 0xFFFFFFFF;
  static constexpr std::size_t kLeafCacheSize = 256;
  static std::uint32_t LeafKey(CellAddress a) {
    return (static_cast<std::uint32_t>(a.axis1 >> 1) << 16) | (static_cast<std::uint32_t>(a.axis2 >> 1) << 8) |
           static_cast<std::uint32_t>(a.axis3 >> 1);
  }
  static std::size_t LeafCacheIndex(CellAddress a) {
    return (static_cast<std::size_t>(a.axis1 >> 1) * 16 + static_cast<std::size_t>(a.axis2 >> 1) +
            static_cast<std::size_t>(a.axis3 >> 1) * 64) &
           (kLeafCacheSize - 1);
  }
  static std::size_t LeafSlotOffset(CellAddress a) {
    return 1 + 4 * static_cast<std::size_t>((a.axis1 & 1) * 4 + (a.axis2 & 1) * 2 + (a.axis3 & 1));
  }
  // Walks the index to the leaf of a valid address and caches it.
  const std::uint8_t* FindLeaf(CellAddress address, LeafCacheEntry& entry) const;
  void ForgetLeaf(CellAddress address) { leafCache_[LeafCacheIndex(address)].key = kNoLeafKey; }
  void ForgetAllLeaves() { leafCache_.fill(LeafCacheEntry{}); }

  struct Path {
    CellAddress address;
    int level1Slot = 0;
    std::array<RecordHandle, 3> nodes{};  // levels 2, 3, 4
    std::array<int, 3> slots{};           // slot in each of them
  };

  static Path Slots(CellAddress address);
  // The path WalkCreating made last, while every node on it lives: a cell
  // stored next to the last one (the same level-4 node, as cells stored in
  // index order mostly are) takes it with only its leaf slot changed.
  // Dropped when a node on it is freed.
  Path lastCreated_;
  bool lastCreatedValid_ = false;
  bool Walk(CellAddress address, Path& path) const;
  bool WalkCreating(CellAddress address, Path& path);
  // Walks a path whose nodes above level `from` (0-3) are set, making the
  // missing nodes from there down.
  bool WalkCreatingBelow(Path& path, std::size_t from);
  RecordHandle LeafSlot(const Path& path) const;
  void SetLeafSlot(const Path& path, RecordHandle handle);
  void IncrementLeafCount(const Path& path);
  // Empties the leaf slot, drops its count and frees every node that
  // becomes empty, up to the level-1 entry.
  void DetachSlot(const Path& path);
  // Frees the nodes of a path whose count is 0 (after a failed creation).
  void PruneEmptyNodes(const Path& path);
  std::uint8_t* NodeAt(RecordHandle node) const { return heap_.Address(node); }

  bool RawAllocate(std::size_t size, RecordHandle& handle);
  void Report(int error) const;
  bool Refused(std::uint8_t format) const;
  // Links a formula record already written at `handle` (its header holds
  // next and previous) into the chain.
  void LinkIn(RecordHandle handle, RecordHandle next, RecordHandle previous);
  void Unlink(RecordHandle next, RecordHandle previous);
  void ClearSteps(CellAddress address, bool keepFormat);
  // RestoreCell of an empty image.
  void RemoveCell(CellAddress address, CellChangeObserver* replaced);
  // False (and error 65) for a record that is no cell kind, or a formula
  // kind without room for its header.
  bool UsableKind(const std::uint8_t* record) const;
  // Puts a copy of `record` (a cell kind, not in the pool) into the cell:
  // the old record goes (shown to `replaced` first), a formula is linked in
  // at the head of the chain or, with `keepChain`, where the formula it
  // replaces was.
  bool Place(CellAddress address, const std::uint8_t* record, bool keepChain, CellChangeObserver* replaced);
  void FreeSubtree(RecordHandle node, int level);

  ConventionalHeap& heap_;
  RecordPool* pool_;
  const WorksheetSettings& settings_;
  bool& modified_;
  ErrorReport report_;
  CellChangeObserver* observer_ = nullptr;

  std::vector<RecordHandle> level1_;
  RecordHandle chainHead_ = kNoRecord;
  RecordHandle lastFound_ = kNoRecord;
  bool keepChainPosition_ = false;
  bool protectionOverride_ = false;
  bool formatStoreFailed_ = false;
  CellRecord empty_;
  IndexNodeCounts counts_;
  mutable std::array<LeafCacheEntry, kLeafCacheSize> leafCache_{};

  // Working copies: the store's own, and those handed out by FetchRecord.
  std::array<std::uint8_t, kMaxRecordSize> incoming_{};
  std::array<std::uint8_t, kMaxRecordSize> working_{};
  struct FetchedCopy {
    std::uint8_t* copy;
    ConventionalHeap::Handle block;
    std::size_t size;
  };
  std::vector<FetchedCopy> fetched_;
};

inline std::uint8_t* CellStore::FindCell(CellAddress address) {
  if (!address.IsValid()) {
    lastFound_ = kNoRecord;
    return empty_.data();
  }
  LeafCacheEntry& entry = leafCache_[LeafCacheIndex(address)];
  const std::uint8_t* leaf = entry.key == LeafKey(address) ? entry.leaf : FindLeaf(address, entry);
  lastFound_ = leaf == nullptr ? kNoRecord : ReadU32(leaf + LeafSlotOffset(address));
  return lastFound_ == kNoRecord ? empty_.data() : MapIndexedRecord(lastFound_);
}

}  // namespace model
