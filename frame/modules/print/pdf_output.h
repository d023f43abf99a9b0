// Printed pages as a PDF file, drawn with cairo: each page one PDF page,
// its lines in DejaVu Sans Mono at 10 points, 12 points (six lines to the
// inch) from one line to the next, so that the page is as high as the page
// length in lines (66 lines: 11 inches) and as wide as a letter page, or
// wider when the right margin asks for more than 80 columns. The file is
// written whole in place of any file of that name when the print is
// complete, like the text file.
#pragma once

#include <string>
#include <vector>

#include "frame/modules/print/page_sink.h"
#include "frame/modules/print/print_layout.h"

namespace print {

// The measures of a printed PDF page, in points: its size, where column 0
// of a line starts, and the height of a line and width of a column. Line k
// (0 at the top) takes the band from k to k + 1 line heights.
struct PdfPageFrame {
  double width = 0, height = 0;
  double first_column = 0;
  double line_height = 0, column_width = 0;
};
PdfPageFrame PdfPageOf(const PrintLayout& layout);

class PdfOutput : public PageSink {
 public:
  explicit PdfOutput(const PrintLayout& layout);
  void BeginPage() override { page_.clear(); }
  void Line(std::string_view text) override { page_.emplace_back(text); }
  void EndPage() override { pages_.push_back(std::move(page_)); page_.clear(); }

  // Draws the pages and writes the file: 0, kPdfNotWrittenError when cairo
  // could not make the PDF or the drawing library is missing (nothing is
  // written then), or the error number of a failed write (the old file stays
  // as it was).
  int Commit(std::string_view path) const;
  // The PDF's bytes, for tests; empty when cairo failed.
  std::string Render() const;

 private:
  PdfPageFrame frame_;
  std::vector<std::string> page_;
  std::vector<std::vector<std::string>> pages_;
};

}  // namespace print
