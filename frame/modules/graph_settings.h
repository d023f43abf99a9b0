// The graphs of a worksheet: the current graph's settings (type, the X
// range and the ranges A to F, legends, titles, grids, scaling, value
// labels, colours, fill patterns and fonts) and the named graphs, kept with
// the worksheet in the module section of its file under ModuleDataId::kGraphs.
//
// Byte layout (version 2), all numbers little-endian:
//   book   = version (2), graph, count of named graphs (at most
//            kMaxNamedGraphs), then each: name length (1 to kGraphNameMax),
//            name, graph
//   graph  = type (0-4); seven ranges (X, A-F), each: defined (0/1), first
//            and last corner as three 16-bit coordinates below 512; title,
//            2nd title, X title, Y title (length <= kGraphTextMax, then the
//            text); six legends (length <= kLegendMax, text); value labels
//            (0-3), pie format (0-3), grids (0-3), grid line pattern (0-1),
//            label spacing (1-99), alternate tic (0/1), manual Y scale
//            (0/1), low and high end of the Y scale as 48-bit reals, manual
//            X scale (0/1), low and high end of the X scale as 48-bit reals;
//            22 colours (0-15); 14 fill patterns (0-4); 6 fonts (0-15)
// A manual scale's low end is below its high end. Version 1 books, without
// the X scale (automatic), still read.
// Texts hold no control characters; names are printable, without blanks,
// and differ without regard to case. Anything else is not a book this
// program writes, and the worksheet file is refused.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/graph_input.h"
#include "model/cell_types.h"

namespace modules {

struct ProgramState;

// The ranges of a graph: X, then A to F.
inline constexpr int kGraphRangeCount = 1 + chart::kSeriesCount;
inline constexpr int kXRange = 0;

inline constexpr std::size_t kGraphTextMax = 39;
inline constexpr std::size_t kLegendMax = 19;
inline constexpr std::size_t kGraphNameMax = 15;
inline constexpr std::size_t kMaxNamedGraphs = 64;
inline constexpr int kLabelSpacingMax = 99;

struct GraphSettings {
  chart::GraphType type = chart::GraphType::kLine;
  std::array<bool, kGraphRangeCount> defined{};
  std::array<model::Block, kGraphRangeCount> ranges{};
  std::array<std::string, chart::kSeriesCount> legends;
  chart::GraphStyle style = chart::DefaultStyle();
};

struct NamedGraph {
  std::string name;
  GraphSettings settings;
};

struct GraphBook {
  GraphSettings current;
  std::vector<NamedGraph> named;

  // The named graph called `name` (case does not matter), or nullptr.
  NamedGraph* Find(std::string_view name);
};

std::vector<std::uint8_t> EncodeGraphBook(const GraphBook& book);
// False when the bytes are not a book as EncodeGraphBook writes them.
bool DecodeGraphBook(std::span<const std::uint8_t> bytes, GraphBook& book);
// The module-data check for ModuleDataId::kGraphs.
bool CheckGraphBytes(std::span<const std::uint8_t> bytes);

// True when `name` can name a graph: 1 to kGraphNameMax printable
// characters without blanks.
bool IsGraphName(std::string_view name);

// The worksheet's graphs (a new book when it has none) and storing them
// back, which marks the worksheet modified.
GraphBook LoadGraphBook(const ProgramState& state);
void StoreGraphBook(ProgramState& state, const GraphBook& book);

}  // namespace modules
