#include "formula/lookup_index.h"

#include <algorithm>

namespace formula {

void LookupIndex::SetActive(bool on) {
  active_ = on;
  if (!on) {
    lines_.clear();
    by_track_.clear();
    positions_ = 0;
  }
}

std::uint64_t LookupIndex::Track(const CellAddress& at, int axis) {
  // The two coordinates off the axis, and the axis.
  std::uint64_t key = static_cast<std::uint64_t>(axis);
  for (int other = 0; other < 3; ++other) {
    if (other != axis) key = (key << 16) | static_cast<std::uint16_t>(Coord(at, other));
  }
  return key;
}

void LookupIndex::Changed(const CellAddress& at) {
  if (lines_.empty()) return;
  for (int axis = 0; axis < 3; ++axis) {
    auto [from, to] = by_track_.equal_range(Track(at, axis));
    std::vector<std::size_t> gone;
    for (auto it = from; it != to; ++it) {
      const LookupLine& line = lines_[it->second].line;
      const int c = Coord(at, axis);
      if (c >= Coord(line.first, axis) && c <= line.last) gone.push_back(it->second);
    }
    // Highest first, so that the indexes still to drop stay valid.
    std::sort(gone.rbegin(), gone.rend());
    for (std::size_t index : gone) Drop(index);
  }
}

void LookupIndex::Drop(std::size_t index) {
  auto erase_entry = [this](std::size_t which) {
    const Summary& s = lines_[which];
    auto [from, to] = by_track_.equal_range(Track(s.line.first, s.line.axis));
    for (auto it = from; it != to; ++it) {
      if (it->second == which) {
        by_track_.erase(it);
        return;
      }
    }
  };
  positions_ -= lines_[index].reserved;
  erase_entry(index);
  const std::size_t last = lines_.size() - 1;
  if (index != last) {
    // The last line moves into the gap: its entry follows it.
    erase_entry(last);
    lines_[index] = std::move(lines_[last]);
    by_track_.emplace(Track(lines_[index].line.first, lines_[index].line.axis), index);
  }
  lines_.pop_back();
}

void LookupIndex::Reserve(std::size_t positions) {
  if (positions_ + positions > kMostPositions) {
    lines_.clear();
    by_track_.clear();
    positions_ = 0;
  }
  positions_ += positions;
}

LookupIndex::Summary* LookupIndex::SummaryOf(const LookupLine& line) {
  const int length = line.last - Coord(line.first, line.axis) + 1;
  if (!active_ || length < kShortestLine || static_cast<std::size_t>(length) > kMostPositions) return nullptr;
  auto [from, to] = by_track_.equal_range(Track(line.first, line.axis));
  for (auto it = from; it != to; ++it) {
    if (lines_[it->second].line == line) return &lines_[it->second];
  }
  lines_.push_back(Summary{line, {}, false, false, 0, {}});
  by_track_.emplace(Track(line.first, line.axis), lines_.size() - 1);
  return &lines_.back();
}

LookupIndex::Summary* LookupIndex::ReserveLine(const LookupLine& line) {
  const std::size_t length = static_cast<std::size_t>(line.last - Coord(line.first, line.axis) + 1);
  Reserve(length);
  Summary* s = SummaryOf(line);
  s->reserved += length;
  return s;
}

std::optional<int> LookupIndex::FindNumber(const LookupLine& line, real::Real key, Reader& cells) {
  Summary* s = SummaryOf(line);
  if (s == nullptr) return std::nullopt;
  const int start = Coord(line.first, line.axis);
  if (!s->numbers_built) {
    s = ReserveLine(line);
    s->running_maximum.reserve(static_cast<std::size_t>(line.last - start + 1));
    CellAddress at = line.first;
    real::Real highest;
    for (int c = start; c <= line.last; ++c) {
      SetCoord(at, line.axis, c);
      const real::Real value = cells.Value(at);
      if (c == start || highest < value) highest = value;
      s->running_maximum.push_back(highest);
    }
    s->numbers_built = true;
  }
  const auto& maxima = s->running_maximum;
  const auto above = std::upper_bound(maxima.begin(), maxima.end(), key,
                                      [](real::Real k, real::Real m) { return k < m; });
  if (above == maxima.end()) return line.last;
  return start + static_cast<int>(above - maxima.begin()) - 1;
}

std::optional<int> LookupIndex::FindText(const LookupLine& line, const std::string& key, Reader& cells) {
  Summary* s = SummaryOf(line);
  if (s == nullptr) return std::nullopt;
  const int start = Coord(line.first, line.axis);
  if (!s->texts_built) {
    s = ReserveLine(line);
    CellAddress at = line.first;
    for (int c = start; c <= line.last; ++c) {
      SetCoord(at, line.axis, c);
      s->first_text.emplace(cells.Text(at), c - start);
    }
    s->texts_built = true;
  }
  const auto found = s->first_text.find(key);
  return found == s->first_text.end() ? line.last : start + found->second;
}

}  // namespace formula
