#include "frame/modules/graph/graph_print.h"

#include <algorithm>

#include "chart/layout.h"
#include "chart/vector_render.h"
#include "display/error_box.h"
#include "frame/modules/graph/graph_data.h"
#include "frame/modules/graph/graph_view.h"
#include "frame/modules/graph_items.h"
#include "frame/modules/print/pdf_output.h"
#include "frame/modules/print/print_module.h"
#include "frame/modules/print/print_words.h"
#include "frame/modules/print/printer_device.h"
#include "frame/modules/print/text_output.h"
#include "platform/file_services.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace graph {
namespace {

// The graph's height is at most this share of its width.
constexpr double kHeightShare = 0.75;
// A printed text line is about this many times as high as a character is
// wide (ten characters and six lines to the inch).
constexpr double kTextLineAspect = 10.0 / 6.0;
// The PDF page's graph is laid out this many canvas units wide and scaled to
// the width between the margins, so that its texts keep a readable size.
constexpr double kPdfCanvasWidth = 600;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 15;

// The lines of the page between the margins.
int BodyLinesOf(const print::PrintLayout& layout) {
  return layout.page_length - layout.top_margin - layout.bottom_margin;
}

bool RoomForGraph(const print::PrintLayout& layout) {
  return layout.LineWidth() >= kPrintColumnsMin && BodyLinesOf(layout) >= kPrintLinesMin;
}

// On paper the background is the paper: white, with the texts, the axes and
// the grid lines black. The ranges and the slices keep their colours, a
// white one turning black.
void MakePaperStyle(chart::GraphStyle& style) {
  for (int part = 0; part < chart::kFirstRangeColour; ++part) style.colours[static_cast<std::size_t>(part)] = kBlack;
  for (int part = chart::kFirstRangeColour; part < chart::kColourPartCount; ++part) {
    std::uint8_t& colour = style.colours[static_cast<std::size_t>(part)];
    if (colour == kWhite) colour = kBlack;
  }
  style.colours[chart::kMainColour] = kWhite;
}

// Puts the page into `sink`: the top margin, then the lines.
void SendPage(print::PageSink& sink, const print::PrintLayout& layout, const std::vector<std::string>& lines) {
  sink.BeginPage();
  for (int i = 0; i < layout.top_margin; ++i) sink.Line({});
  for (const std::string& line : lines) sink.Line(line);
  sink.EndPage();
}

void KeepPrintFileName(modules::ProgramState& state, std::string_view name) {
  print::PrintLayout kept = print::LayoutOf(state);
  kept.file_name = std::string(name.substr(0, print::kPrintFileNameMax));
  print::StoreLayout(state, kept);
}

int PrintToFile(modules::ProgramState& state, const modules::GraphSettings& settings,
                const print::PrintLayout& layout, const GraphPrintHooks& hooks) {
  // A graph that cannot be drawn asks for no file name.
  std::vector<std::string> lines;
  if (const int error = GraphTextPage(state, settings, layout, lines); error != 0) return error;
  state.SetHelpTopic(modules::graph_items::kPrintFileTopic);
  std::string name = layout.file_name;
  if (!hooks.ask_file_name || hooks.ask_file_name(name)) return 0;
  const ui::ShortString trimmed = ui::Trim(name);
  if (trimmed.view().empty()) return 0;
  name = std::string(trimmed.view());
  const std::string path = print::PrintFileName(ui::ExpandHome(name));
  platform::IoResult written = platform::kIoOk;
  if (print::EndsWithPdf(path)) {
    std::vector<std::uint8_t> bytes;
    if (const int error = GraphPdfPage(state, settings, layout, bytes); error != 0) return error;
    written = platform::WriteFileReplacing(path, bytes);
  } else {
    print::TextFileOutput output(layout);
    SendPage(output, layout, lines);
    written = output.Commit(path);
  }
  if (written != platform::kIoOk) return display::ErrorNumberForIoResult(written);
  KeepPrintFileName(state, name);
  state.status_note = std::string(kPrintedToFileNote) + path;
  return 0;
}

int PrintToPrinter(modules::ProgramState& state, const modules::GraphSettings& settings,
                   const print::PrintLayout& layout, const GraphPrintHooks& hooks) {
  const print::PrinterTarget target = print::PortTarget(state.print_setup, layout.device);
  const bool as_pdf = target.kind == print::TargetKind::kCommand;
  // The whole print is made before the device opens: a graph that cannot be
  // drawn sends nothing.
  std::vector<std::uint8_t> pdf;
  std::vector<std::string> lines;
  const int error = as_pdf ? GraphPdfPage(state, settings, layout, pdf) : GraphTextPage(state, settings, layout, lines);
  if (error != 0) return error;
  if (hooks.before_printer) hooks.before_printer();
  state.ShowWait(true);
  print::PrinterDevice device;
  if (device.Open(target)) {
    if (as_pdf) {
      device.Write(std::string_view(reinterpret_cast<const char*>(pdf.data()), pdf.size()));
    } else {
      print::PrinterOutput output(layout, state.print_setup, device);
      SendPage(output, layout, lines);
    }
  }
  const print::DeviceResult result = device.Close();
  state.ShowWait(false);
  if (const int device_error = print::DeviceErrorNumber(result.fault); device_error != 0) return device_error;
  state.status_note = std::string(kPrintedNote);
  return 0;
}

}  // namespace

int GraphTextPage(modules::ProgramState& state, const modules::GraphSettings& settings,
                  const print::PrintLayout& layout, std::vector<std::string>& lines) {
  lines.clear();
  if (!RoomForGraph(layout)) return kPageTooSmallForGraphError;
  const int columns = layout.LineWidth();
  const int rows = std::clamp(static_cast<int>(columns * kHeightShare / kTextLineAspect), kPrintLinesMin,
                              BodyLinesOf(layout));
  chart::CellPicture picture;
  if (const int error = DrawGraphCells(state, settings, columns, rows, true, picture); error != 0) return error;
  const std::string margin(static_cast<std::size_t>(layout.left_margin), ' ');
  for (int row = 0; row < rows; ++row) {
    std::string line = margin;
    for (int column = 0; column < columns; ++column) {
      const std::uint8_t c = picture.characters[static_cast<std::size_t>(row * columns + column)];
      // A label's control characters would reach the printer as commands.
      line.push_back(c < 0x20 ? ' ' : static_cast<char>(c));
    }
    while (line.size() > margin.size() && line.back() == ' ') line.pop_back();
    if (line.size() == margin.size()) line.clear();
    lines.push_back(std::move(line));
  }
  return 0;
}

int GraphPdfPage(modules::ProgramState& state, const modules::GraphSettings& settings,
                 const print::PrintLayout& layout, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (!RoomForGraph(layout)) return kPageTooSmallForGraphError;
  const print::PdfPageFrame frame = print::PdfPageOf(layout);
  chart::PagePlacement placement;
  placement.page_width = frame.width;
  placement.page_height = frame.height;
  placement.left = frame.first_column + layout.left_margin * frame.column_width;
  placement.top = layout.top_margin * frame.line_height;
  const double width = layout.LineWidth() * frame.column_width;
  const double height = std::min(BodyLinesOf(layout) * frame.line_height, width * kHeightShare);
  placement.scale = width / kPdfCanvasWidth;
  chart::Canvas canvas = chart::PageCanvas();
  canvas.width = kPdfCanvasWidth;
  canvas.height = height / placement.scale;
  chart::GraphInput input = CollectGraphInput(state, settings);
  MakePaperStyle(input.style);
  chart::Drawing drawing;
  const chart::GraphError error = chart::LayOutGraph(input, canvas, GraphNumberText(state), drawing);
  if (error != chart::GraphError::kNone) return GraphErrorNumber(error);
  return chart::RenderPdfPage(drawing, placement, bytes) ? 0 : print::kPdfNotWrittenError;
}

int PrintGraph(modules::ProgramState& state, const modules::GraphSettings& settings, const GraphPrintHooks& hooks) {
  const print::PrintLayout layout = print::LayoutOf(state);
  switch (layout.output) {
    // A graph has no formulas to show: the Formula output views it too.
    case print::PrintOutput::kDisplay:
    case print::PrintOutput::kFormulas: return ViewGraph(state, settings);
    case print::PrintOutput::kFile: return PrintToFile(state, settings, layout, hooks);
    case print::PrintOutput::kPrinter: return PrintToPrinter(state, settings, layout, hooks);
  }
  return 0;
}

}  // namespace graph
