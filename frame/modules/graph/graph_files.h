// Saving a graph as a file: SVG, PNG (800 by 600 pixels) or PDF (one page
// of 800 by 600 points), the kind taken from the name's extension; a name
// without one gets ".SVG". The file is replaced whole or not at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/graph_settings.h"
#include "frame/modules/program_state.h"

namespace graph {

enum class GraphFileKind : std::uint8_t { kSvg, kPng, kPdf };

// The kind that the extension of `name` names (case does not matter).
std::optional<GraphFileKind> GraphFileKindOf(std::string_view name);
// `name` with ".SVG" when it has no extension.
std::string GraphFileName(std::string_view name);

inline constexpr int kGraphNotDrawnError = 126;
inline constexpr int kNotGraphFileError = 127;

// The bytes of the graph as a file of `kind`. Returns 0 or an error number.
int GraphFileBytes(modules::ProgramState& state, const modules::GraphSettings& settings, GraphFileKind kind,
                   std::vector<std::uint8_t>& bytes);

// Writes the graph as the file `name` (GraphFileName). Returns 0 or an
// error number: the graph's, kNotGraphFileError for another extension, or
// the file system's.
int WriteGraphFile(modules::ProgramState& state, const modules::GraphSettings& settings, std::string_view name);

}  // namespace graph
