#include "frame/width_prompt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "frame/line_editor.h"
#include "frame/prompts.h"
#include "macro/key_names.h"
#include "model/column_widths.h"

namespace frame {
namespace {

constexpr std::string_view kWidthPrompt = "New column width?:";
constexpr int kWidthColumn = 21;
constexpr int kWidthLength = 2;

// The width being chosen shown on the page on screen: the columns of the
// range take it (except the marked ones), by entries of a copy of the
// view's width list that stands in for the list while the prompt runs.
class WidthPreview {
 public:
  WidthPreview(Program& program, int first_column, int last_column, int starting_width)
      : program_(program),
        grid_(*program.state.grid),
        widths_(program.Settings().CurrentView().widths),
        saved_(widths_),
        saved_first_column_(program.Settings().firstColumn),
        page_(grid_.PageOnScreen()),
        first_(std::clamp(first_column, 0, model::kMaxCoordinate)),
        last_(std::clamp(last_column, 0, model::kMaxCoordinate)),
        marked_(static_cast<std::size_t>(model::kAxisSize), false) {
    const bool every_column = first_ == 0 && last_ == model::kMaxCoordinate;
    if (every_column && starting_width == program.Settings().defaultColumnWidth) {
      for (int c = first_; c <= last_; ++c) {
        marked_[static_cast<std::size_t>(c)] = model::FindWidthEntry(saved_, page_, c) != nullptr ||
                                               model::FindWidthEntry(saved_, model::kEveryPage, c) != nullptr;
      }
    }
  }
  ~WidthPreview() {
    widths_ = saved_;
    program_.Settings().firstColumn = saved_first_column_;
    grid_.ShowPage(page_);
    if (shown_ && !program_.keys.InputEnded()) Draw();
  }
  WidthPreview(const WidthPreview&) = delete;
  WidthPreview& operator=(const WidthPreview&) = delete;

  void Show(int width) {
    widths_ = saved_;
    for (int c = first_; c <= last_; ++c) {
      if (!marked_[static_cast<std::size_t>(c)]) model::SetWidthEntry(widths_, page_, c, width, true);
    }
    grid_.ShowPage(page_);
    // The pointer's column stays on screen.
    model::WorksheetSettings& settings = program_.Settings();
    const int column = model::ColumnOf(settings.currentCell, settings.view);
    while (column > grid_.LastVisibleColumn() && settings.firstColumn < grid_.MaxFirstColumn()) {
      settings.firstColumn = static_cast<std::int16_t>(settings.firstColumn + 1);
    }
    shown_ = true;
    Draw();
  }

 private:
  // Rows 1 to 3 belong to the prompt window: only the grid is drawn.
  void Draw() {
    grid_.DrawBorders();
    grid_.DrawAllRows();
  }

  Program& program_;
  display::WorksheetGrid& grid_;
  std::vector<model::ColumnWidthEntry>& widths_;
  const std::vector<model::ColumnWidthEntry> saved_;
  const std::int16_t saved_first_column_;
  const int page_;
  const int first_;
  const int last_;
  std::vector<bool> marked_;
  bool shown_ = false;
};

void ShowWidth(Program& program, const PromptWindow& window, int width) {
  const std::string text = std::to_string(width) + " ";
  program.Screen().PutText(kWidthColumn, display::kPromptRow, text.data(), static_cast<int>(text.size()),
                           window.TextColour());
}

}  // namespace

bool ColumnWidthPrompt(Program& program, int page, int first_column, int last_column, int starting_width, int minimum,
                       int& width) {
  static_cast<void>(page);  // the preview shows the page on screen, whichever pages the width is for
  width = starting_width;
  WidthPreview preview(program, first_column, last_column, starting_width);
  PromptWindow window(program);
  program.Screen().PutText(kPromptColumn, display::kPromptRow, kWidthPrompt.data(),
                           static_cast<int>(kWidthPrompt.size()), window.PromptColour());
  int shown = starting_width;
  for (;;) {
    ShowWidth(program, window, shown);
    program.console.Present();
    platform::KeyPair key;
    if (!program.state.read_key(key)) return true;
    int next = shown;
    if (key == macro::kKeyRight) {
      if (next < kMaxWidthSetting) ++next;
    } else if (key == macro::kKeyLeft) {
      if (next > minimum) --next;
    } else if (key == macro::kKeyEnter) {
      width = shown;
      return false;
    } else if (key == macro::kKeyEsc) {
      return true;
    } else if (!key.extended && key.code >= '0' && key.code <= '9') {
      // The typed width goes where the shown one was, with no prompt before it.
      LineEditRequest request = PromptWindowRequest(window, {}, {}, kWidthLength, kWidthLength);
      request.column = kWidthColumn;
      return !EditFromDigit(program, request, key.code, minimum, kMaxWidthSetting, width);
    }
    if (next != shown) {
      shown = next;
      preview.Show(shown);
    }
  }
}

}  // namespace frame
