#include "frame/modules/print/pdf_output.h"

#include <algorithm>

#include "chart/vector_render.h"
#include "display/error_box.h"
#include "frame/modules/print/print_words.h"
#include "platform/file_services.h"

namespace print {
namespace {

constexpr double kFontSize = 10.0;
constexpr double kLineHeight = 12.0;
constexpr double kSideMargin = 18.0;
constexpr double kLetterWidth = 612.0;
constexpr int kLetterColumns = 80;
// DejaVu Sans Mono's advance is 0.602 of its size.
constexpr double kAdvance = 0.602 * kFontSize;

}  // namespace

PdfPageFrame PdfPageOf(const PrintLayout& layout) {
  PdfPageFrame frame;
  const int columns = std::max(kLetterColumns, layout.right_margin);
  frame.width = std::max(kLetterWidth, columns * kAdvance + 2 * kSideMargin);
  frame.height = layout.page_length * kLineHeight;
  frame.first_column = kSideMargin;
  frame.line_height = kLineHeight;
  frame.column_width = kAdvance;
  return frame;
}

PdfOutput::PdfOutput(const PrintLayout& layout) : frame_(PdfPageOf(layout)) {}

std::string PdfOutput::Render() const {
  std::string bytes;
  chart::RenderTextPagesPdf(
      chart::TextPages{frame_.width, frame_.height, frame_.first_column, frame_.line_height, kFontSize, pages_}, bytes);
  return bytes;
}

int PdfOutput::Commit(std::string_view path) const {
  const std::string bytes = Render();
  if (bytes.empty()) return kPdfNotWrittenError;
  const platform::IoResult written = platform::WriteFileReplacing(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return written == platform::kIoOk ? 0 : display::ErrorNumberForIoResult(written);
}

}  // namespace print
