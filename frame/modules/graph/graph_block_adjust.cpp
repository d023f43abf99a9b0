/*
 * Brings the graph ranges kept in the program's module data up to date after a cell change: the
 * stored bytes are decoded, the current and named graphs adjusted, and the result encoded back
 * into the same entry.
 */
#include "frame/modules/graph/graph_block_adjust.h"

#include <cstddef>

#include "frame/modules/program_state.h"

namespace graph {
namespace {

void AdjustRanges(modules::GraphSettings& graph, const formula::CellsChange& change) {
  for (std::size_t i = 0; i < graph.ranges.size(); ++i) {
    // A false return from FollowChange marks a range that is gone; undefined ranges are skipped
    // before it is called.
    if (!graph.defined[i] || formula::FollowChange(graph.ranges[i], change)) continue;
    graph.defined[i] = false;
    graph.ranges[i] = {};
  }
}

}  // namespace

void AdjustGraphBook(modules::GraphBook& book, const formula::CellsChange& change) {
  AdjustRanges(book.current, change);
  for (modules::NamedGraph& named : book.named) AdjustRanges(named.settings, change);
}

void AdjustGraphBlocks(modules::ProgramState& state, const formula::CellsChange& change) {
  const auto found = state.module_data.find(modules::ModuleDataId::kGraphs);
  if (found == state.module_data.end()) return;
  modules::GraphBook book;
  // Bytes that do not decode stay as they are.
  if (!modules::DecodeGraphBook(found->second, book)) return;
  AdjustGraphBook(book, change);
  found->second = modules::EncodeGraphBook(book);
}

}  // namespace graph
