/*
 * Sorts the added addresses into one array grouped by line and answers block queries from it. Add
 * only queues; Seal sorts and fills the per-line tables and bits that Search and FindInLine read.
 * Find uses Search directly for small blocks and looks for a kept answer first for large ones, so
 * it can change the object's state. A new set must start with Clear, because Seal adds to the
 * counts and lines already present.
 */
#include "formula/formula_positions.h"

#include <algorithm>
#include <bit>
#include <new>

namespace formula {

// Resets only the lines in occupied_, so the cost follows the formulas and not the size of the
// worksheet. Zeroing a whole word of bits loses nothing, since every line with a bit in that word
// is in occupied_ as well.
void FormulaPositions::Clear() {
  for (int line : occupied_) {
    lineCount_[static_cast<std::size_t>(line)] = 0;
    lineBits_[static_cast<std::size_t>(line >> 6)] = 0;
  }
  occupied_.clear();
  added_.clear();
  positions_.clear();
  kept_.clear();
  keptPositions_.clear();
}

void FormulaPositions::Add(const model::CellAddress& address) { added_.push_back(PackAddress(address)); }

void FormulaPositions::Seal() {
  kept_.clear();
  keptPositions_.clear();
  if (lineCount_.empty()) {
    lineCount_.assign(kLineCount, 0);
    lineStart_.assign(kLineCount, 0);
    lineBits_.assign(kLineCount / 64, 0);
  }
  // Counting sort by line: count, give each occupied line its start, place.
  for (PackedAddress p : added_) {
    const int line = LineOf(p);
    if (lineCount_[static_cast<std::size_t>(line)]++ == 0) {
      occupied_.push_back(line);
      lineBits_[static_cast<std::size_t>(line >> 6)] |= std::uint64_t{1} << (line & 63);
    }
  }
  // Lines get their ranges in order of first appearance, not by line number. Scan order is
  // restored by Search, which visits the bits in ascending order.
  std::uint32_t next = 0;
  for (int line : occupied_) {
    lineStart_[static_cast<std::size_t>(line)] = next;
    next += lineCount_[static_cast<std::size_t>(line)];
  }
  positions_.resize(added_.size());
  for (PackedAddress p : added_) {
    positions_[lineStart_[static_cast<std::size_t>(LineOf(p))]++] = p;
  }
  // Placing advanced each start to the line's end; step back and order the
  // line along axis 1.
  for (int line : occupied_) {
    // A line of 3 positions starting at index 5 has its start at 8 after placing; subtracting the
    // count gives 5 again.
    std::uint32_t& start = lineStart_[static_cast<std::size_t>(line)];
    start -= lineCount_[static_cast<std::size_t>(line)];
    std::sort(positions_.begin() + start, positions_.begin() + start + lineCount_[static_cast<std::size_t>(line)]);
  }
}

// The line must hold at least one position, as the first and last elements are read
// unconditionally; Search ensures this by following set bits only.
void FormulaPositions::FindInLine(int line, int first1, int last1, std::vector<PackedAddress>& out) const {
  const auto begin = positions_.begin() + lineStart_[static_cast<std::size_t>(line)];
  const auto end = begin + lineCount_[static_cast<std::size_t>(line)];
  const PackedAddress base = LineBase(line);
  const PackedAddress low = base | static_cast<PackedAddress>(first1);
  const PackedAddress high = base | static_cast<PackedAddress>(last1);
  // A line whose formulas all lie on one side of the block's span (as beside
  // a block of constants) is passed without a search.
  if (begin[0] > high || end[-1] < low) return;
  for (auto it = std::lower_bound(begin, end, low); it != end && *it <= high; ++it) {
    out.push_back(*it);
  }
}

void FormulaPositions::Find(const model::Block& block, std::vector<PackedAddress>& out) {
  if (positions_.empty()) {
    return;
  }
  const int lines = (block.last.axis2 - block.first.axis2 + 1) * (block.last.axis3 - block.first.axis3 + 1);
  if (lines < kKeptBlockLines) {
    return Search(block, out);
  }
  // Each packed corner takes 30 bits, so both fit side by side and different blocks get different
  // keys.
  const std::uint64_t key = (std::uint64_t{PackAddress(block.first)} << 32) | PackAddress(block.last);
  if (const auto found = kept_.find(key); found != kept_.end()) {
    const auto from = keptPositions_.begin() + found->second.first;
    out.insert(out.end(), from, from + found->second.second);
    return;
  }
  // The caller's list may already hold other positions; only those from this index on belong to
  // this block.
  const std::size_t before = out.size();
  Search(block, out);
  const std::size_t count = out.size() - before;
  if (keptPositions_.size() + count > kMostKeptPositions) {
    return;
  }
  // Keeping is only a saving: without the memory for it, nothing is kept.
  try {
    kept_.emplace(key, std::pair{static_cast<std::uint32_t>(keptPositions_.size()), static_cast<std::uint32_t>(count)});
    keptPositions_.insert(keptPositions_.end(), out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
  } catch (const std::bad_alloc&) {
    // If storing the positions fails after the entry was made, that entry would point past the
    // kept positions, so both containers are emptied together. The caller's list already has the
    // full answer.
    kept_.clear();
    keptPositions_.clear();
  }
}

void FormulaPositions::Search(const model::Block& block, std::vector<PackedAddress>& out) const {
  const model::CellAddress& f = block.first;
  const model::CellAddress& l = block.last;
  for (int a3 = f.axis3; a3 <= l.axis3; ++a3) {
    // The block's lines on this axis-3 plane are consecutive line numbers.
    const int from = LineOf(f.axis2, a3);
    const int to = LineOf(l.axis2, a3);
    for (int word = from >> 6; word <= to >> 6; ++word) {
      std::uint64_t bits = lineBits_[static_cast<std::size_t>(word)];
      if (word == from >> 6) bits &= ~std::uint64_t{0} << (from & 63);
      if (word == to >> 6 && (to & 63) != 63) bits &= (std::uint64_t{1} << ((to & 63) + 1)) - 1;
      while (bits != 0) {
        const int line = word * 64 + std::countr_zero(bits);
        // Clears the lowest set bit, so the loop runs once per occupied line.
        bits &= bits - 1;
        FindInLine(line, f.axis1, l.axis1, out);
      }
    }
  }
}

}  // namespace formula
