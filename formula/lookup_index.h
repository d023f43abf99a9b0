// The lookups' index: answers HLOOKUP, VLOOKUP and the page lookup of a
// recalculation pass from a summary of the searched line instead of a walk
// along it, with exactly the result of the walk.
//
// A number key stops one position before the first cell whose value is
// greater than the key. The first such cell is also the first position
// where the running maximum of the line's values is greater than the key,
// and the running maximum never falls, so a binary search over it finds the
// walk's stop whatever the order of the line. A string key stops at the
// first cell whose shown text matches; the index keeps each text's first
// position.
//
// Lines are kept only while a pass runs: then the only cells that change
// are the formulas the pass evaluates, and each evaluation reports its cell
// through Changed, which drops every kept line through that cell. Outside a
// pass nothing is kept and the lookups walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/sheet_types.h"
#include "real/real.h"

namespace formula {

// One searched line: the cells from `first` along `axis` to coordinate
// `last` on that axis.
struct LookupLine {
  CellAddress first;
  int axis = 0;
  int last = 0;
  friend bool operator==(const LookupLine&, const LookupLine&) = default;
};

class LookupIndex {
 public:
  // Lines shorter than this are walked: the summary would cost more.
  static constexpr int kShortestLine = 16;
  // The most positions kept over all lines; past it the kept lines go.
  static constexpr std::size_t kMostPositions = std::size_t{1} << 22;

  // What the index needs of a line's cells: the value a number key is
  // compared with, and the shown text (upper case, blanks trimmed) a string
  // key is compared with.
  struct Reader {
    virtual real::Real Value(const CellAddress& at) = 0;
    virtual std::string Text(const CellAddress& at) = 0;
    virtual ~Reader() = default;
  };

  // Switched on for the time of a pass; switching off drops every line.
  void SetActive(bool on);
  bool Active() const { return active_; }
  // The cell at `at` changed: the lines through it are dropped.
  void Changed(const CellAddress& at);

  // The coordinate on the line's axis where the walk stops, or nullopt
  // when the line is not indexed (inactive, or too short): walk then.
  // first - 1 stands for a stop before the line's first cell.
  std::optional<int> FindNumber(const LookupLine& line, real::Real key, Reader& cells);
  std::optional<int> FindText(const LookupLine& line, const std::string& key, Reader& cells);

  std::size_t KeptLines() const { return lines_.size(); }

 private:
  struct Summary {
    LookupLine line;
    std::vector<real::Real> running_maximum;  // empty until a number key asks
    bool numbers_built = false;
    bool texts_built = false;
    std::size_t reserved = 0;  // positions counted for this line
    std::unordered_map<std::string, int> first_text;  // text → offset
  };
  // The line identified by its fixed coordinates and axis, without its
  // extent: a changed cell finds its lines through three such keys.
  static std::uint64_t Track(const CellAddress& at, int axis);
  Summary* SummaryOf(const LookupLine& line);
  void Reserve(std::size_t positions);
  // Counts the line's positions against the index's limit before a part of
  // its summary is built; the limit may have dropped every line, so the
  // summary is looked up again.
  Summary* ReserveLine(const LookupLine& line);
  void Drop(std::size_t index);

  bool active_ = false;
  std::vector<Summary> lines_;
  std::unordered_multimap<std::uint64_t, std::size_t> by_track_;
  std::size_t positions_ = 0;
};

}  // namespace formula
