#include "formula/references.h"

#include <algorithm>

namespace formula {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A single address is read from a window of at most 12 characters with a
// space appended, so that no address runs longer than "$AB$123;$123".
constexpr std::size_t kAddressWindow = 12;

// Reads one address at text[start]. Returns the characters used, 0 on failure.
int ReadSingleAddress(std::string_view text, std::size_t start, const ReferenceContext& context,
                      CellAddress& address, std::uint8_t& flags) {
  std::string window;
  for (std::size_t i = start; i < text.size() && window.size() < kAddressWindow; ++i) {
    window.push_back(Upper(text[i]));
  }
  window.push_back(' ');
  const ViewAxes axes = AxesOfView(context.view);
  std::size_t i = 0;
  flags = 0;
  auto take_dollar = [&](int axis) {
    if (window[i] == '$') {
      flags = static_cast<std::uint8_t>(flags | (1 << axis));
      ++i;
    }
  };
  auto take_number = [&](int& value) {
    int digits = 0;
    value = 0;
    while (IsDigit(window[i])) {
      if (++digits > 3) return false;
      value = value * 10 + (window[i] - '0');
      ++i;
    }
    return digits > 0;
  };

  take_dollar(axes.column);
  if (!IsLetter(window[i])) return 0;
  int column = window[i] - 'A';
  ++i;
  if (IsLetter(window[i])) {
    column = 26 * (column + 1) + (window[i] - 'A');
    ++i;
    if (IsLetter(window[i])) return 0;
  }
  take_dollar(axes.row);
  int row = 0;
  if (!take_number(row)) return 0;
  int page = Coord(context.cell_pointer, axes.page) + 1;
  if (window[i] == ';') {
    ++i;
    take_dollar(axes.page);
    if (!take_number(page)) return 0;
  }
  const int values[3] = {column, row - 1, page - 1};
  for (int v : values) {
    if (v < 0 || v > kMaxCoordinate) return 0;
  }
  SetCoord(address, axes.column, column);
  SetCoord(address, axes.row, row - 1);
  SetCoord(address, axes.page, page - 1);
  return static_cast<int>(i);
}

// Range-name fallback: the longest name of the list that matches the text.
bool ReadRangeName(std::string_view text, std::size_t start, const ReferenceContext& context,
                   ParsedReference& out) {
  if (context.names == nullptr) return false;
  bool dollar = false;
  std::size_t at = start;
  if (at < text.size() && text[at] == '$') {
    dollar = true;
    ++at;
  }
  std::string upper;
  for (std::size_t i = at; i < text.size(); ++i) upper.push_back(Upper(text[i]));
  bool found = false;
  context.names->Visit([&](const RangeName& name) {
    if (!name.name.empty() && name.name.size() <= upper.size() &&
        std::string_view(upper).substr(0, name.name.size()) == name.name) {
      found = true;
      out.corner[0] = name.first;
      out.corner[1] = name.last;
      out.used = static_cast<int>(name.name.size()) + (dollar ? 1 : 0);
    }
    return true;
  });
  if (!found) return false;
  out.kind = (out.corner[0] == out.corner[1]) ? 1 : 2;
  out.flags[0] = out.flags[1] = dollar ? kAllAbsolute : 0;
  return true;
}

}  // namespace

int ReadReference(std::string_view text, std::size_t start, const ReferenceContext& context,
                  ParsedReference& out) {
  out = ParsedReference{};
  std::size_t failed_at = start;
  const int first = ReadSingleAddress(text, start, context, out.corner[0], out.flags[0]);
  if (first > 0) {
    std::size_t after = start + static_cast<std::size_t>(first);
    const bool dot = after < text.size() && text[after] == '.';
    if (!dot) {
      out.kind = 1;
      out.corner[1] = out.corner[0];
      out.flags[1] = out.flags[0];
      out.used = first;
      return 0;
    }
    if (after + 1 < text.size() && text[after + 1] == '.') {
      const std::size_t second_start = after + 2;
      const int second =
          ReadSingleAddress(text, second_start, context, out.corner[1], out.flags[1]);
      if (second > 0) {
        out.kind = 2;
        out.used = static_cast<int>(second_start - start) + second;
        return 0;
      }
      failed_at = second_start;
    } else {
      failed_at = after + 1;  // a single "." after an address
    }
  }
  ParsedReference named;
  if (ReadRangeName(text, start, context, named)) {
    out = named;
    return 0;
  }
  out = ParsedReference{};
  // 0 would read as success; a failure at index 0 cannot happen because a
  // formula text starts with "=", but keep the contract safe.
  return static_cast<int>(std::max<std::size_t>(failed_at, 1));
}

std::string ColumnLetters(int column) {
  std::string s;
  if (column < 0) column = 0;
  if (column < 26) {
    s.push_back(static_cast<char>('A' + column));
  } else {
    s.push_back(static_cast<char>('A' - 1 + (column % 702) / 26));
    s.push_back(static_cast<char>('A' + column % 26));
  }
  return s;
}

CellAddress ResolveAddress(const CellAddress& stored, std::uint8_t flags, const CellAddress& own) {
  CellAddress target;
  for (int axis = 0; axis < 3; ++axis) {
    SetCoord(target, axis,
             ResolveCoordinate(Coord(stored, axis), (flags >> axis) & 1, Coord(own, axis)));
  }
  return target;
}

std::string AddressText(const CellAddress& target, std::uint8_t flags, int view) {
  const ViewAxes axes = AxesOfView(view);
  auto dollar = [&](int axis) { return ((flags >> axis) & 1) ? "$" : ""; };
  std::string s = dollar(axes.column);
  s += ColumnLetters(Coord(target, axes.column));
  s += dollar(axes.row);
  s += std::to_string(Coord(target, axes.row) + 1);
  s += ';';
  s += dollar(axes.page);
  s += std::to_string(Coord(target, axes.page) + 1);
  return s;
}

std::string ReferenceText(const CellAddress stored[2], const std::uint8_t flags[2], bool block,
                          const CellAddress& own, const ReferenceContext& context) {
  const CellAddress first = ResolveAddress(stored[0], flags[0], own);
  const CellAddress last = block ? ResolveAddress(stored[1], flags[1], own) : first;
  if (context.names != nullptr) {
    std::string name;
    context.names->Visit([&](const RangeName& n) {
      if (n.first == first && n.last == last) {
        name = n.name;
        return false;
      }
      return true;
    });
    if (!name.empty()) return (flags[0] == kAllAbsolute ? "$" : "") + name;
  }
  std::string s = AddressText(first, flags[0], context.view);
  if (block) {
    s += "..";
    s += AddressText(last, flags[1], context.view);
  }
  return s;
}

}  // namespace formula
