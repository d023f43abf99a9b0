// The print shown on the screen: the pages as they would come out of the
// printer, in a framed window over the whole screen. Up and Down move a
// line, PgUp and PgDn a screenful, Home and End to the first and last line,
// Left and Right eight columns sideways; the lower frame says which page is
// at the top of the window. Esc or Enter ends it.
#pragma once

#include <string>
#include <vector>

#include "frame/modules/print/page_sink.h"
#include "frame/modules/program_state.h"

namespace print {

inline constexpr std::string_view kPreviewTitle = "Print";
// The title of the preview whose formula cells show their formulas.
inline constexpr std::string_view kFormulaPreviewTitle = "Print formulas";
inline constexpr std::string_view kPreviewPageWord = " Page ";
inline constexpr std::string_view kPreviewOfWord = " of ";
inline constexpr std::string_view kPreviewKeys = " Esc ends ";
// The line that stands for the end of a page.
inline constexpr char kPageEndMark = '-';

class ScreenPreview : public PageSink {
 public:
  explicit ScreenPreview(std::string_view title = kPreviewTitle) : title_(title) {}
  void BeginPage() override {}
  void Line(std::string_view text) override;
  void EndPage() override;

  const std::vector<std::string>& Lines() const { return lines_; }
  // Shows the lines until the user ends the preview.
  void Show(modules::ProgramState& state) const;

 private:
  std::string_view title_;
  std::vector<std::string> lines_;
  std::vector<int> page_of_line_;
  int pages_ = 0;
};

}  // namespace print
