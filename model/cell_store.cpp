/*
 * Keeps a worksheet's non-empty cells as records reachable by three coordinates, and threads the
 * formula cells among them on a doubly linked chain. A coordinate triple is cut into one slot
 * number per index level; reads follow those slots down, while writes also make missing nodes and
 * free nodes whose count falls to zero. Stores and restores of a record both end in Place, which
 * swaps the record in a leaf slot and repairs the chain. The index, node counts, leaf cache and
 * last created path describe the same nodes, so code that makes or frees a node must keep them in
 * step. A mapped pool record lasts only until the next mapping, so sizes and links are read before
 * neighbours are touched.
 */
#include "model/cell_store.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace model {

namespace {

constexpr std::size_t kCountOffset = 0;

// Byte 0 is the count, so slot 0 starts at byte 1; slot 63 starts at 253 and fills the last four
// bytes of a 257-byte branch node.
std::size_t SlotOffset(int slot) { return 1 + 4 * static_cast<std::size_t>(slot); }

int Bits(int coordinate, int shift, int mask) { return (coordinate >> shift) & mask; }

// A stored record's setup index is 1..16: index 0 (a default setup index
// not yet set) stands for the first setup.
void MendSetupIndex(std::uint8_t* record) {
  if (RecordSetupIndex(record) == 0) SetRecordSetupIndex(record, 1);
}

}  // namespace

CellStore::CellStore(ConventionalHeap& heap, RecordPool* pool, const WorksheetSettings& settings, bool& modified)
    : heap_(heap), pool_(pool), settings_(settings), modified_(modified), level1_(kLevel1Slots, kNoRecord) {
  SetRecordSetupIndex(empty_.data(), settings.defaultSetupIndex);
}

// EraseAll tells the observer, so an observer that is still set must outlive the store, as must
// the heap and the pool.
CellStore::~CellStore() { EraseAll(); }

void CellStore::Report(int error) const {
  if (report_) report_(error);
}

bool CellStore::Refused(std::uint8_t format) const {
  // Three conditions must meet for a refusal: the worksheet's switch is on, the format byte does
  // not mark the cell unprotected, and no override is set.
  return settings_.protection && !IsUnprotected(format) && !protectionOverride_;
}

// ---- Index ----------------------------------------------------------------

CellStore::Path CellStore::Slots(CellAddress a) {
  // Cuts each coordinate into 4, 2, 2 and 1 bits from the top. For (300, 5, 17) the level-1 slot
  // is 9 * 256 = 2304, and the node slots are 1 * 16 + 0 + 2 = 18, 2 * 16 + 2 * 4 + 0 = 40 and 0 +
  // 2 + 1 = 3. The nodes stay zero, which PruneEmptyNodes takes as "never made".
  Path path;
  path.address = a;
  path.level1Slot = Bits(a.axis1, 5, 15) * 256 + Bits(a.axis2, 5, 15) * 16 + Bits(a.axis3, 5, 15);
  path.slots[0] = Bits(a.axis1, 3, 3) * 16 + Bits(a.axis2, 3, 3) * 4 + Bits(a.axis3, 3, 3);
  path.slots[1] = Bits(a.axis1, 1, 3) * 16 + Bits(a.axis2, 1, 3) * 4 + Bits(a.axis3, 1, 3);
  path.slots[2] = Bits(a.axis1, 0, 1) * 4 + Bits(a.axis2, 0, 1) * 2 + Bits(a.axis3, 0, 1);
  return path;
}

// On failure the path holds the nodes found so far but all of its slots; LeafSlot and DetachSlot
// need a walk that succeeded.
bool CellStore::Walk(CellAddress address, Path& path) const {
  path = Slots(address);
  RecordHandle node = level1_[static_cast<std::size_t>(path.level1Slot)];
  for (std::size_t level = 0; level < 3; ++level) {
    if (node == kNoRecord) return false;
    path.nodes[level] = node;
    // The slot in a node leads to the node one level down. The leaf's own slot holds a record
    // handle, so the walk stops before reading it.
    if (level < 2) node = ReadU32(NodeAt(node) + SlotOffset(path.slots[level]));
  }
  return true;
}

bool CellStore::WalkCreating(CellAddress address, Path& path) {
  // Equal leaf keys mean that the coordinates agree in all but bit 0, so the three nodes are the
  // same.
  if (lastCreatedValid_ && LeafKey(address) == LeafKey(lastCreated_.address)) {
    // The same leaf: only its slot differs.
    path = lastCreated_;
    path.address = address;
    // Turns the byte offset back into a slot number: offset 13 gives (13 - 1) / 4 = 3.
    path.slots[2] = static_cast<int>(LeafSlotOffset(address) - 1) / 4;
    return true;
  }
  path = Slots(address);
  // The nodes this path shares with the last one made are taken as they
  // are: cells stored in index order walk only the levels that change.
  std::size_t shared = 0;
  // An equal level-1 slot shares the level-2 node, and each equal slot after it shares one node
  // more. After (300, 5, 17), storing (300, 5, 19) has slots 18 and 41 against 18 and 40, so two
  // nodes are shared and only the leaf is looked up.
  if (lastCreatedValid_ && path.level1Slot == lastCreated_.level1Slot) {
    shared = 1;
    while (shared < 3 && path.slots[shared - 1] == lastCreated_.slots[shared - 1]) ++shared;
  }
  for (std::size_t level = 0; level < shared; ++level) path.nodes[level] = lastCreated_.nodes[level];
  // A failure leaves the remembered path as it was, unless pruning freed one of its nodes and
  // dropped it.
  if (!WalkCreatingBelow(path, shared)) return false;
  lastCreated_ = path;
  lastCreatedValid_ = true;
  return true;
}

bool CellStore::WalkCreatingBelow(Path& path, std::size_t from) {
  // null: the level-1 table
  std::uint8_t* parent = from == 0 ? nullptr : NodeAt(path.nodes[from - 1]);
  // The parent pointer is taken before the heap is asked for a child and written through
  // afterwards, so this relies on heap blocks staying where they are.
  for (std::size_t level = from; level < 3; ++level) {
    RecordHandle node = parent == nullptr ? level1_[static_cast<std::size_t>(path.level1Slot)]
                                          : ReadU32(parent + SlotOffset(path.slots[level - 1]));
    if (node == kNoRecord) {
      std::size_t size = level < 2 ? kBranchNodeSize : kLeafNodeSize;
      if (!heap_.Allocate(size, node)) {
        // Nodes made higher up on this walk are still childless. If the leaf fails below a new
        // level-3 node, that node has count 0 and goes, which may bring the level-2 node to 0 as
        // well.
        PruneEmptyNodes(path);
        return false;
      }
      // Zeroing sets the count to 0 and makes every slot read as kNoRecord.
      std::memset(NodeAt(node), 0, size);
      // The cache may remember this leaf as absent; without dropping that entry FindCell would go
      // on returning the empty record for cells stored here.
      if (level == 2) ForgetLeaf(path.address);
      if (parent == nullptr) {
        level1_[static_cast<std::size_t>(path.level1Slot)] = node;
      } else {
        WriteU32(parent + SlotOffset(path.slots[level - 1]), node);
        // The level-1 table has no count byte, so only a node parent counts its new child.
        ++parent[kCountOffset];
      }
      ++(level == 0 ? counts_.level2 : level == 1 ? counts_.level3 : counts_.level4);
    }
    path.nodes[level] = node;
    parent = NodeAt(node);
  }
  return true;
}

RecordHandle CellStore::LeafSlot(const Path& path) const {
  return ReadU32(NodeAt(path.nodes[2]) + SlotOffset(path.slots[2]));
}

// Leaves the count alone. A caller filling an empty slot pairs this with IncrementLeafCount; one
// replacing a handle must not.
void CellStore::SetLeafSlot(const Path& path, RecordHandle handle) {
  WriteU32(NodeAt(path.nodes[2]) + SlotOffset(path.slots[2]), handle);
}

void CellStore::IncrementLeafCount(const Path& path) {
  ++NodeAt(path.nodes[2])[kCountOffset];
  ++counts_.records;
}

// Only the index lets go of the record; its memory and chain links are untouched. MoveCell depends
// on this to carry a live record elsewhere, while other callers free the record themselves first.
void CellStore::DetachSlot(const Path& path) {
  std::uint8_t* leaf = NodeAt(path.nodes[2]);
  WriteU32(leaf + SlotOffset(path.slots[2]), kNoRecord);
  --leaf[kCountOffset];
  --counts_.records;
  PruneEmptyNodes(path);
}

void CellStore::PruneEmptyNodes(const Path& path) {
  // The test comes before the decrement, so the unsigned level runs 2, 1, 0 and the loop ends
  // without wrapping. Going upwards matters, because freeing a child is what may bring its
  // parent's count to 0.
  for (std::size_t level = 3; level-- > 0;) {
    RecordHandle node = path.nodes[level];
    // A level whose node was never made (a creation that failed below it)
    // leaves the nodes above it to be checked.
    if (node == kNoRecord) continue;
    // A node still in use also counts in its parent, so nothing above it can be empty.
    if (NodeAt(node)[kCountOffset] != 0) return;
    // A node is freed only after every node below it, so the last created
    // path loses a node exactly when one of its own is freed.
    if (lastCreated_.nodes[level] == node) lastCreatedValid_ = false;
    heap_.Free(node, level < 2 ? kBranchNodeSize : kLeafNodeSize);
    // A cached address of this leaf would now point into freed heap memory.
    if (level == 2) ForgetLeaf(path.address);
    --(level == 0 ? counts_.level2 : level == 1 ? counts_.level3 : counts_.level4);
    if (level == 0) {
      level1_[static_cast<std::size_t>(path.level1Slot)] = kNoRecord;
    } else {
      std::uint8_t* parent = NodeAt(path.nodes[level - 1]);
      WriteU32(parent + SlotOffset(path.slots[level - 1]), kNoRecord);
      --parent[kCountOffset];
    }
  }
}

int CellStore::NodeCount(CellAddress address, int level) const {
  if (!address.IsValid() || level < 2 || level > 4) return -1;
  Path path = Slots(address);
  RecordHandle node = level1_[static_cast<std::size_t>(path.level1Slot)];
  // Level 2 needs no step, since the level-1 entry is its node; level 4 takes two, through the
  // first two slots.
  for (int at = 2; at < level; ++at) {
    if (node == kNoRecord) return -1;
    node = ReadU32(NodeAt(node) + SlotOffset(path.slots[static_cast<std::size_t>(at - 2)]));
  }
  return node == kNoRecord ? -1 : NodeAt(node)[kCountOffset];
}

// ---- Record memory --------------------------------------------------------

std::uint8_t* CellStore::MapRecord(RecordHandle handle) {
  // kChainHead appears as the previous link of the first formula and names no record, so it must
  // not reach the heap or the pool.
  if (handle == kNoRecord || handle == kChainHead) return nullptr;
  return UsesPool() ? pool_->PoolMap(handle) : heap_.Address(handle);
}

std::uint8_t* CellStore::FetchRecord(RecordHandle handle, std::size_t size) {
  std::uint8_t* record = MapRecord(handle);
  if (record == nullptr || !UsesPool()) return record;
  std::size_t own = RecordSize(record);
  // Asking for more than the record's own size gives the caller room to grow the copy; the bytes
  // past the old record are not set here.
  std::size_t blockSize = std::max(size, own);
  ConventionalHeap::Handle block = 0;
  if (!heap_.Allocate(blockSize, block)) return nullptr;
  std::uint8_t* copy = heap_.Address(block);
  std::memcpy(copy, record, own);
  fetched_.push_back({copy, block, blockSize});
  return copy;
}

// Ends the life of a copy made by FetchRecord. The heap block is freed even when nothing could be
// written, for instance with handle kNoRecord, so the copy must not be used after this call.
void CellStore::WriteBackRecord(std::uint8_t* copy, RecordHandle handle) {
  if (copy == nullptr || !UsesPool()) return;
  auto entry = std::find_if(fetched_.begin(), fetched_.end(), [copy](const FetchedCopy& f) { return f.copy == copy; });
  std::uint8_t* record = MapRecord(handle);
  if (record != nullptr && record != copy) {
    // A copy that outgrew the paragraphs of its record would overwrite the
    // next record; size changes go through StoreCell.
    bool fits = RecordPool::Paragraphs(RecordSize(copy)) <= RecordPool::Paragraphs(RecordSize(record));
    assert(fits);
    if (fits) std::memmove(record, copy, RecordSize(copy));
  }
  if (entry != fetched_.end()) {
    heap_.Free(entry->block, entry->size);
    fetched_.erase(entry);
  }
}

bool CellStore::AllocateRecord(std::size_t size, RecordHandle& handle) {
  handle = kNoRecord;
  if (UsesPool()) return pool_->PoolAllocate(size, handle);
  // Index nodes come from the same heap, so this can refuse after StoreCell's own check passed:
  // with 10100 bytes free, a new cell needing all three nodes takes 257 + 257 + 33 = 547 and
  // leaves at most 9553.
  if (heap_.FreeBytes() <= kHeapReserve) return false;
  return heap_.Allocate(size, handle);
}

// The size must be the one the record was allocated with, so callers read it while the record is
// still mapped. The caller's handle is cleared to prevent a second use.
void CellStore::FreeRecord(RecordHandle& handle, std::size_t size) {
  if (handle == kNoRecord) return;
  if (UsesPool()) {
    pool_->PoolFree(handle, size);
  } else {
    heap_.Free(handle, size);
  }
  handle = kNoRecord;
}

// Skips the heap reserve that AllocateRecord keeps, so that clearing a cell can still leave its
// small FORMAT record when memory is short.
bool CellStore::RawAllocate(std::size_t size, RecordHandle& handle) {
  return UsesPool() ? pool_->PoolAllocate(size, handle) : heap_.Allocate(size, handle);
}

// ---- Formula chain --------------------------------------------------------

void CellStore::Unlink(RecordHandle next, RecordHandle previous) {
  // Takes the links by value because mapping a neighbour may push the record itself out of the
  // frame. In a chain A, B, C, unlinking B makes C point back to A and A forward to C; B's own
  // links are left stale.
  if (next != kNoRecord) SetPreviousLink(MapRecord(next), previous);
  if (previous == kChainHead) {
    chainHead_ = next;
  } else if (previous != kNoRecord) {
    SetNextLink(MapRecord(previous), next);
  }
}

void CellStore::LinkIn(RecordHandle handle, RecordHandle next, RecordHandle previous) {
  // Changes only the two neighbours or the chain head; Place writes the record's own links.
  if (next != kNoRecord) SetPreviousLink(MapRecord(next), handle);
  if (previous == kChainHead) {
    chainHead_ = handle;
  } else if (previous != kNoRecord) {
    SetNextLink(MapRecord(previous), handle);
  }
}

// ---- Operations -----------------------------------------------------------

const std::uint8_t* CellStore::FindLeaf(CellAddress address, LeafCacheEntry& entry) const {
  Path path;
  // An absent leaf is cached too, as nullptr, so repeated finds in an empty region stay cheap.
  // Eight bits per coordinate keep a valid key at or below 0xFFFFFF, so it cannot match
  // kNoLeafKey.
  entry.key = LeafKey(address);
  entry.leaf = Walk(address, path) ? NodeAt(path.nodes[2]) : nullptr;
  return entry.leaf;
}

bool CellStore::StoreCell(CellAddress address, const std::uint8_t* record) {
  if (record == nullptr || !address.IsValid()) return false;
  if (!UsableKind(record)) return false;
  if (RecordKindByte(record) == static_cast<std::uint8_t>(CellKind::Blank)) {
    ClearCell(address);
    return true;
  }
  if (Refused(RecordFormat(record))) {
    Report(kErrorProtected);
    return false;
  }
  // Applies with the pool in use as well, because index nodes are taken from the conventional heap
  // either way.
  if (heap_.FreeBytes() < kHeapReserve) {
    Report(kErrorMemory);
    return false;
  }
  // Set before Place runs, since a Place that fails may already have removed the old contents.
  modified_ = true;
  // The caller's record may be mapped in the frame or be the very record
  // being replaced; take it before anything is mapped or freed.
  std::memcpy(incoming_.data(), record, RecordSize(record));
  // This tells the regular observer; Place then gets no `replaced` observer, so it does not show
  // the change a second time.
  NoteInPlaceChange(address);
  return Place(address, incoming_.data(), keepChainPosition_, nullptr);
}

bool CellStore::UsableKind(const std::uint8_t* record) const {
  const std::uint8_t kind = RecordKindByte(record);
  // A formula kind without room for its header is as unusable as a wrong
  // kind: writing the header would run past the record.
  if (IsCellKind(kind) && !(IsFormulaKind(kind) && FormulaLength(record) < kFormulaHeaderSize)) return true;
  Report(kErrorBadKind);
  return false;
}

bool CellStore::Place(CellAddress address, const std::uint8_t* record, bool keepChain, CellChangeObserver* replaced) {
  const std::uint8_t kind = RecordKindByte(record);
  const std::size_t size = RecordSize(record);
  Path path;
  if (!WalkCreating(address, path)) {
    Report(kErrorMemory);
    return false;
  }
  RecordHandle old = LeafSlot(path);
  bool oldWasFormula = false;
  RecordHandle keptNext = kNoRecord;
  RecordHandle keptPrevious = kNoRecord;
  if (old != kNoRecord) {
    const std::uint8_t* was = MapIndexedRecord(old);
    if (replaced != nullptr) {
      replaced->BeforeCellChange(address, was);
      // The observer may have mapped another page, so the old record is mapped again before it is
      // read.
      was = MapIndexedRecord(old);
    }
    // Read ahead of Unlink, which may map the pages of neighbours over this record.
    const std::size_t oldSize = RecordSize(was);
    if (IsFormulaKind(RecordKindByte(was))) {
      oldWasFormula = true;
      keptNext = NextLink(was);
      keptPrevious = PreviousLink(was);
      Unlink(keptNext, keptPrevious);
    }
    // Freeing first lets the new record reuse the room of the old one. The price is that a failed
    // allocation below leaves the cell empty.
    FreeRecord(old, oldSize);
    SetLeafSlot(path, kNoRecord);
  } else {
    if (replaced != nullptr) replaced->BeforeCellChange(address, empty_.data());
    // Counted before the record exists, so that DetachSlot finds a counted slot on failure whether
    // or not the cell was occupied.
    IncrementLeafCount(path);
  }

  RecordHandle handle = kNoRecord;
  if (!AllocateRecord(size, handle)) {
    // The cell has lost its old contents; keep the index consistent.
    DetachSlot(path);
    Report(kErrorMemory);
    return false;
  }
  SetLeafSlot(path, handle);
  // In the pool the record is built in the working copy, because LinkIn maps its neighbours; the
  // finished bytes go to the frame in one step at the end. In conventional memory it is built in
  // place.
  std::uint8_t* copy = UsesPool() ? working_.data() : MapIndexedRecord(handle);
  std::memcpy(copy, record, size);
  if (IsFormulaKind(kind)) {
    SetOwnAddress(copy, address);
    // Has to be read after the old formula was unlinked: if that formula was the head, the earlier
    // value would name a freed record.
    RecordHandle next = chainHead_;
    RecordHandle previous = kChainHead;
    // In a chain 7, 9, 12, replacing 9 keeps 12 as next and 7 as previous, so the new record takes
    // the same place. Without this the chain becomes new, 7, 12. A number replaced by a formula
    // has no place to keep and goes to the head.
    if (keepChain && oldWasFormula) {
      next = keptNext;
      previous = keptPrevious;
    }
    SetNextLink(copy, next);
    SetPreviousLink(copy, previous);
    LinkIn(handle, next, previous);
  }
  MendSetupIndex(copy);
  if (UsesPool()) std::memcpy(MapIndexedRecord(handle), copy, size);
  return true;
}

void CellStore::ClearCell(CellAddress address) { ClearSteps(address, true); }

// Clears a cell; with keepFormat false a FORMAT cell is removed as well
// (SetCellFormat with format byte 0).
void CellStore::ClearSteps(CellAddress address, bool keepFormat) {
  Path path;
  if (!address.IsValid() || !Walk(address, path)) return;
  RecordHandle handle = LeafSlot(path);
  if (handle == kNoRecord) return;
  std::uint8_t* record = MapRecord(handle);
  if (Refused(RecordFormat(record))) {
    Report(kErrorProtected);
    return;
  }
  // A FORMAT cell that stays as it is changes nothing to tell.
  const bool keptFormatCell = keepFormat && RecordKind(record) == CellKind::Format;
  if (observer_ != nullptr && !keptFormatCell) {
    observer_->BeforeCellChange(address, nullptr);
    // Telling the observer may have moved another page into the frame.
    record = MapRecord(handle);
  }
  modified_ = true;
  // Everything needed later is copied out here, since Unlink may unmap the record and FreeRecord
  // gives it up.
  std::uint8_t kind = RecordKindByte(record);
  std::uint8_t format = RecordFormat(record);
  std::uint8_t decimals = RecordDecimals(record);
  std::size_t size = RecordSize(record);
  if (IsFormulaKind(kind)) Unlink(NextLink(record), PreviousLink(record));
  if (kind == static_cast<std::uint8_t>(CellKind::Format)) {
    if (keepFormat) return;
    // With no format left to carry over, the steps below go straight to DetachSlot.
    format = 0;
  }
  FreeRecord(handle, size);
  if (format != 0) {
    RecordHandle formatCell = kNoRecord;
    if (RawAllocate(kBlankRecordSize, formatCell)) {
      // The slot goes from one record to another, so the leaf count stays as it is.
      SetLeafSlot(path, formatCell);
      std::uint8_t* fresh = MapRecord(formatCell);
      std::memcpy(fresh, empty_.data(), kBlankRecordSize);
      SetRecordKind(fresh, CellKind::Format);
      SetRecordFormat(fresh, format);
      SetRecordDecimals(fresh, decimals);
      MendSetupIndex(fresh);
      return;
    }
    // No room even for the FORMAT record: the cell ends up empty.
    Report(kErrorMemory);
  }
  DetachSlot(path);
}

bool CellStore::MoveCell(CellAddress from, CellAddress to) {
  if (!from.IsValid() || !to.IsValid()) return false;
  Path source;
  RecordHandle moved = kNoRecord;
  if (Walk(from, source)) moved = LeafSlot(source);
  // Moving an empty cell acts as a clear of the destination, which keeps a FORMAT cell there if it
  // had a format byte.
  if (moved == kNoRecord) {
    ClearCell(to);
    return true;
  }
  modified_ = true;
  if (from == to) return true;
  // Each is told on its own: an observer may stop observing on the first
  // (the undo history outgrowing its budget).
  NoteInPlaceChange(from);
  NoteInPlaceChange(to);
  // Detaching before the destination is walked gives emptied nodes back to the heap for reuse. The
  // record stays allocated and in the formula chain, whose links are handles and so need no change
  // when a cell moves.
  DetachSlot(source);

  Path target;
  if (!WalkCreating(to, target)) {
    // Out of heap for the destination's nodes: put the record back, or as a
    // last resort drop it cleanly.
    if (WalkCreating(from, source)) {
      IncrementLeafCount(source);
      SetLeafSlot(source, moved);
    } else {
      std::uint8_t* record = MapRecord(moved);
      std::size_t size = RecordSize(record);
      if (IsFormulaKind(RecordKindByte(record))) Unlink(NextLink(record), PreviousLink(record));
      FreeRecord(moved, size);
    }
    Report(kErrorMemory);
    return false;
  }
  RecordHandle old = LeafSlot(target);
  if (old != kNoRecord) {
    std::uint8_t* record = MapRecord(old);
    std::size_t size = RecordSize(record);
    // The replaced formula may be a chain neighbour of the moved one. That works because the moved
    // record is still linked and its links are updated through its handle.
    if (IsFormulaKind(RecordKindByte(record))) Unlink(NextLink(record), PreviousLink(record));
    FreeRecord(old, size);
  } else {
    IncrementLeafCount(target);
  }
  SetLeafSlot(target, moved);
  // Mapped only now, after the work on the replaced record, which may have mapped other pages.
  std::uint8_t* record = MapRecord(moved);
  if (IsFormulaKind(RecordKindByte(record))) SetOwnAddress(record, to);
  return true;
}

void CellStore::SetCellFormat(CellAddress address, const std::uint8_t* /*record*/, std::uint8_t format,
                              std::uint8_t decimals) {
  formatStoreFailed_ = false;
  if (!address.IsValid()) return;
  // Comes before FindCell, so the pointer found below is not lost to a mapping made by the
  // observer.
  NoteInPlaceChange(address);
  std::uint8_t* current = FindCell(address);
  std::uint8_t kind = RecordKindByte(current);
  if (format == 0) {
    if (kind == static_cast<std::uint8_t>(CellKind::Format)) {
      ClearSteps(address, false);
      return;
    }
    // An empty cell has nothing to reset (and the shared empty record must
    // never be written).
    if (kind == static_cast<std::uint8_t>(CellKind::Blank)) return;
  } else if (kind == static_cast<std::uint8_t>(CellKind::Blank)) {
    // The new cell is stored with the empty record's format and decimals; the requested ones are
    // written in place at the end, as for an existing cell.
    CellRecord formatCell = CellRecord::Copy(empty_.data());
    SetRecordKind(formatCell.data(), CellKind::Format);
    if (!StoreCell(address, formatCell.data())) {
      formatStoreFailed_ = true;
      return;
    }
    // The earlier pointer was the shared empty record, so the stored cell must be found again
    // before writing.
    current = FindCell(address);
  }
  // Also reached with format 0 for a cell that has contents: its format byte is reset and the
  // contents stay.
  SetRecordFormat(current, format);
  SetRecordDecimals(current, decimals);
  modified_ = true;
}

bool CellStore::RestoreCell(CellAddress address, const std::uint8_t* record, CellChangeObserver* replaced) {
  if (!address.IsValid()) return false;
  if (record == nullptr || RecordKindByte(record) == static_cast<std::uint8_t>(CellKind::Blank)) {
    RemoveCell(address, replaced);
    return true;
  }
  if (!UsableKind(record)) return false;
  // Tested before Place gives up the old record, so a refusal here leaves the cell as it was.
  if (heap_.FreeBytes() < kHeapReserve) {
    Report(kErrorMemory);
    return false;
  }
  modified_ = true;
  // A record in the pool may leave the frame when another page is mapped.
  if (UsesPool()) {
    std::memcpy(incoming_.data(), record, RecordSize(record));
    record = incoming_.data();
  }
  return Place(address, record, false, replaced);
}

void CellStore::RemoveCell(CellAddress address, CellChangeObserver* replaced) {
  Path path;
  // Uses the plain walk, so removing a cell that does not exist makes no nodes and does not set
  // the modified flag.
  const RecordHandle handle = Walk(address, path) ? LeafSlot(path) : kNoRecord;
  if (handle == kNoRecord) {
    if (replaced != nullptr) replaced->BeforeCellChange(address, empty_.data());
    return;
  }
  const std::uint8_t* old = MapIndexedRecord(handle);
  if (replaced != nullptr) {
    replaced->BeforeCellChange(address, old);
    old = MapIndexedRecord(handle);
  }
  // The size is taken before Unlink, which may replace the mapped page.
  const std::size_t size = RecordSize(old);
  if (IsFormulaKind(RecordKindByte(old))) Unlink(NextLink(old), PreviousLink(old));
  // FreeRecord clears the handle it is given, hence a copy of the constant one.
  RecordHandle freed = handle;
  FreeRecord(freed, size);
  DetachSlot(path);
  modified_ = true;
}

// ---- Whole store ----------------------------------------------------------

void CellStore::FreeSubtree(RecordHandle node, int level) {
  // Recurses from level 2 to 4 and frees children before their node, since the child handles are
  // stored in the node's block. Neither the chain, counts, cache nor parent slot is updated, so it
  // suits only EraseAll, which resets them together.
  std::uint8_t* bytes = NodeAt(node);
  int slots = level < 4 ? kBranchSlots : kLeafSlots;
  for (int slot = 0; slot < slots; ++slot) {
    RecordHandle child = ReadU32(bytes + SlotOffset(slot));
    if (child == kNoRecord) continue;
    if (level < 4) {
      FreeSubtree(child, level + 1);
    } else {
      FreeRecord(child, RecordSize(MapRecord(child)));
    }
  }
  heap_.Free(node, level < 4 ? kBranchNodeSize : kLeafNodeSize);
}

void CellStore::EraseAll() {
  // Told first, while every cell can still be read.
  if (observer_ != nullptr) observer_->StoreErased();
  for (RecordHandle& entry : level1_) {
    if (entry != kNoRecord) FreeSubtree(entry, 2);
    entry = kNoRecord;
  }
  // Frees copies that were never written back; pointers from FetchRecord are dead after an erase.
  for (const FetchedCopy& f : fetched_) {
    ConventionalHeap::Handle block = f.block;
    heap_.Free(block, f.size);
  }
  fetched_.clear();
  // The store is the pool's only user, so an empty store means an empty
  // pool; starting it afresh also gives back runs the table had to drop.
  if (UsesPool()) pool_->Reset();
  chainHead_ = kNoRecord;
  lastFound_ = kNoRecord;
  counts_ = IndexNodeCounts{};
  ForgetAllLeaves();
  // FreeSubtree bypasses PruneEmptyNodes, so the remembered path must be dropped here or the next
  // store would write into freed nodes.
  lastCreatedValid_ = false;
}

void CellStore::ForEachCell(const std::function<void(CellAddress, RecordHandle)>& visit) const {
  // Index order is not plain coordinate order: a leaf covers a 2 by 2 by 2 block, so (1, 1, 1) is
  // visited before (0, 0, 2).
  for (int s1 = 0; s1 < kLevel1Slots; ++s1) {
    RecordHandle n2 = level1_[static_cast<std::size_t>(s1)];
    if (n2 == kNoRecord) continue;
    for (int s2 = 0; s2 < kBranchSlots; ++s2) {
      RecordHandle n3 = ReadU32(NodeAt(n2) + SlotOffset(s2));
      if (n3 == kNoRecord) continue;
      for (int s3 = 0; s3 < kBranchSlots; ++s3) {
        RecordHandle n4 = ReadU32(NodeAt(n3) + SlotOffset(s3));
        if (n4 == kNoRecord) continue;
        for (int s4 = 0; s4 < kLeafSlots; ++s4) {
          RecordHandle record = ReadU32(NodeAt(n4) + SlotOffset(s4));
          if (record == kNoRecord) continue;
          // Reverses Slots. From slots 2304, 18, 40 and 3, the first coordinate is 9 * 32 + 1 * 8
          // + 2 * 2 + 0 = 300, the second 0 + 0 + 4 + 1 = 5 and the third 0 + 16 + 0 + 1 = 17. A
          // change to either bit layout must be made in both places, and in LeafSlotOffset for the
          // lowest bit.
          auto coordinate = [&](int shift16, int shift4, int bit) {
            return (((s1 >> shift16) & 15) << 5) | (((s2 >> shift4) & 3) << 3) | (((s3 >> shift4) & 3) << 1) |
                   ((s4 >> bit) & 1);
          };
          CellAddress address;
          address.Set(0, coordinate(8, 4, 2));
          address.Set(1, coordinate(4, 2, 1));
          address.Set(2, coordinate(0, 0, 0));
          visit(address, record);
        }
      }
    }
  }
}

}  // namespace model
