/*
 * Turns graph settings into the bytes of a file and writes them under a name whose extension picks
 * the format. WriteGraphFile completes the name, finds the kind, has GraphFileBytes lay out and
 * render the graph in memory, and touches the file only once all bytes exist. Each step that fails
 * ends the work with its own error number.
 */
#include "frame/modules/graph/graph_files.h"

#include <array>

#include "chart/layout.h"
#include "chart/svg_writer.h"
#include "chart/vector_render.h"
#include "display/error_box.h"
#include "frame/modules/graph/graph_data.h"
#include "platform/file_services.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace graph {
namespace {

struct KindName {
  std::string_view extension;
  GraphFileKind kind;
};
// The extensions must be in upper case, because GraphFileKindOf raises the name's extension before
// comparing.
constexpr std::array<KindName, 3> kKinds{{{"SVG", GraphFileKind::kSvg}, {"PNG", GraphFileKind::kPng},
                                          {"PDF", GraphFileKind::kPdf}}};

}  // namespace

std::optional<GraphFileKind> GraphFileKindOf(std::string_view name) {
  int position = 0;
  if (!ui::HasExtension(name, position)) return std::nullopt;
  // The position is where the extension's text starts, after the dot: "plot.pdf" yields "pdf",
  // then "PDF".
  std::string extension(name.substr(static_cast<std::size_t>(position)));
  for (char& c : extension) c = ui::UpperChar(c);
  for (const KindName& entry : kKinds)
    if (entry.extension == extension) return entry.kind;
  return std::nullopt;
}

std::string GraphFileName(std::string_view name) {
  int position = 0;
  // An unknown extension is kept as well, so "plot.txt" is refused later instead of becoming
  // "plot.txt.SVG".
  if (ui::HasExtension(name, position)) return std::string(name);
  return std::string(name) + ".SVG";
}

int GraphFileBytes(modules::ProgramState& state, const modules::GraphSettings& settings, GraphFileKind kind,
                   std::vector<std::uint8_t>& bytes) {
  chart::Drawing drawing;
  const chart::GraphError error =
      chart::LayOutGraph(CollectGraphInput(state, settings), chart::PageCanvas(), GraphNumberText(state), drawing);
  // A failed layout returns before bytes is changed.
  if (error != chart::GraphError::kNone) return GraphErrorNumber(error);
  switch (kind) {
    case GraphFileKind::kSvg: {
      const std::string text = chart::WriteSvg(drawing);
      bytes.assign(text.begin(), text.end());
      return 0;
    }
    case GraphFileKind::kPng: return chart::RenderPng(drawing, bytes) ? 0 : kGraphNotDrawnError;
    case GraphFileKind::kPdf: return chart::RenderPdf(drawing, bytes) ? 0 : kGraphNotDrawnError;
  }
  return kGraphNotDrawnError;
}

int WriteGraphFile(modules::ProgramState& state, const modules::GraphSettings& settings, std::string_view name) {
  const std::string file = ui::ExpandHome(GraphFileName(name));
  const std::optional<GraphFileKind> kind = GraphFileKindOf(file);
  if (!kind) return kNotGraphFileError;
  std::vector<std::uint8_t> bytes;
  if (const int error = GraphFileBytes(state, settings, *kind, bytes); error != 0) return error;
  const platform::IoResult result = platform::WriteFileReplacing(file, bytes);
  return result == platform::kIoOk ? 0 : display::ErrorNumberForIoResult(result);
}

}  // namespace graph
