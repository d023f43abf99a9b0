#include "formula/references.h"

#include <algorithm>

#include "model/address_text.h"

namespace formula {
namespace {

// A single address is read from a window of at most 12 characters, so that
// no address runs longer than "$AB$123;$123".
constexpr std::size_t kAddressWindow = 12;

// Reads one address at text[start]. Returns the characters used, 0 on failure.
int ReadSingleAddress(std::string_view text, std::size_t start, const ReferenceContext& context,
                      CellAddress& address, std::uint8_t& flags) {
  if (start >= text.size()) return 0;
  model::AddressReading reading;
  const std::string_view window = text.substr(start, kAddressWindow);
  if (!model::ReadAddress(window, context.view, context.cell_pointer, reading)) return 0;
  // Digits running on past the three an address may have do not fit.
  const auto end = static_cast<std::size_t>(reading.length);
  if (end < window.size() && window[end] >= '0' && window[end] <= '9') return 0;
  address = reading.address;
  flags = reading.flags;
  return reading.length;
}

// Range-name fallback: the longest name of the list that starts the text.
bool ReadRangeName(std::string_view text, std::size_t start, const ReferenceContext& context,
                   ParsedReference& out) {
  if (context.names == nullptr) return false;
  std::size_t at = start;
  const bool dollar = at < text.size() && text[at] == '$';
  if (dollar) ++at;
  const model::RangeName* name = context.names->MatchAtStart(text.substr(std::min(at, text.size())));
  if (name == nullptr) return false;
  out.corner[0] = name->first;
  out.corner[1] = name->last;
  out.kind = (name->first == name->last) ? 1 : 2;
  out.flags[0] = out.flags[1] = dollar ? model::kAllAbsolute : 0;
  out.used = static_cast<int>(name->name.size()) + (dollar ? 1 : 0);
  return true;
}

}  // namespace

int ReadReference(std::string_view text, std::size_t start, const ReferenceContext& context,
                  ParsedReference& out) {
  out = ParsedReference{};
  std::size_t failed_at = start;
  const int first = ReadSingleAddress(text, start, context, out.corner[0], out.flags[0]);
  if (first > 0) {
    const std::size_t after = start + static_cast<std::size_t>(first);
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
  return static_cast<int>(std::max<std::size_t>(failed_at, 1));
}

std::string ReferenceText(const CellAddress stored[2], const std::uint8_t flags[2], bool block,
                          const CellAddress& own, const ReferenceContext& context) {
  const CellAddress first = ResolveAddress(stored[0], flags[0], own);
  const CellAddress last = block ? ResolveAddress(stored[1], flags[1], own) : first;
  // A name stands in only where it reads back as the same token: a name
  // reads as a cell when its corners are one cell and as a block otherwise,
  // with every coordinate relative, or every one absolute after "$".
  const bool same_flags = !block || flags[0] == flags[1];
  const bool name_flags = flags[0] == 0 || flags[0] == model::kAllAbsolute;
  if (context.names != nullptr && same_flags && name_flags) {
    const model::RangeName* name = context.names->NameForBlock(first, last);
    if (name != nullptr && (name->first == name->last) != block) {
      return (flags[0] == model::kAllAbsolute ? "$" : "") + name->name;
    }
  }
  std::string s = model::AddressText(first, context.view, flags[0]);
  if (block) s += ".." + model::AddressText(last, context.view, flags[1]);
  return s;
}

}  // namespace formula
