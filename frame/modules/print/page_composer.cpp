#include "frame/modules/print/page_composer.h"

#include <algorithm>
#include <vector>

#include "frame/modules/print/display_rows.h"
#include "frame/modules/print/header_footer.h"
#include "model/address_text.h"
#include "model/cell_record.h"

namespace print {
namespace {

constexpr int kLinesPerCheck = 64;

// A block in the axes of the view.
struct ViewBlock {
  ColumnRun columns;
  int first_row = 0, last_row = -1;
  int first_page = 0, last_page = -1;
};

ViewBlock InView(const model::Block& block, model::View view) {
  const model::CellAddress a = block.first, b = block.last;
  ViewBlock out;
  out.columns = {std::min(model::ColumnOf(a, view), model::ColumnOf(b, view)),
                 std::max(model::ColumnOf(a, view), model::ColumnOf(b, view))};
  out.first_row = std::min(model::RowOf(a, view), model::RowOf(b, view));
  out.last_row = std::max(model::RowOf(a, view), model::RowOf(b, view));
  out.first_page = std::min(model::PageOf(a, view), model::PageOf(b, view));
  out.last_page = std::max(model::PageOf(a, view), model::PageOf(b, view));
  return out;
}

// Writes pages: margins, header and footer around the body lines it is
// given, and a new page whenever the body is full.
class PageWriter {
 public:
  PageWriter(const PrintJob& job, PageSink& sink, const std::function<bool()>& stop)
      : job_(job), layout_(job.layout), sink_(sink), stop_(stop), margin_(static_cast<std::size_t>(layout_.left_margin), ' '),
        body_(BodyLines(layout_)), page_number_(job.first_page) {}

  int BodyCapacity() const { return body_; }
  int Pages() const { return pages_; }
  bool Stopped() const { return stopped_; }
  bool OnFreshPage() const { return !open_ || used_ == 0; }
  int RoomLeft() const { return open_ ? body_ - used_ : body_; }

  // The line buffer of the next body line: it holds the left margin, and
  // the caller appends the line's text.
  std::string& LineBuffer() {
    line_.assign(margin_);
    return line_;
  }
  // One body line: the text after the margin in LineBuffer(). False once
  // the print stops.
  bool Body() {
    if (stopped_) return false;
    if (open_ && used_ == body_) EndPage();
    if (!open_) BeginPage();
    if (stopped_) return false;
    std::string_view line = line_;
    if (line.size() > static_cast<std::size_t>(layout_.right_margin))
      line = line.substr(0, static_cast<std::size_t>(layout_.right_margin));
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    sink_.Line(line);
    ++used_;
    if (++lines_ % kLinesPerCheck == 0 && stop_ && stop_()) stopped_ = true;
    if (sink_.Failed()) stopped_ = true;
    return !stopped_;
  }
  bool Body(std::string_view text) {
    LineBuffer().append(text);
    return Body();
  }

  void NewPage() {
    if (open_) EndPage();
  }
  void Finish() {
    if (open_) EndPage();
  }

 private:
  void BeginPage() {
    sink_.BeginPage();
    open_ = true;
    used_ = 0;
    for (int i = 0; i < layout_.top_margin; ++i) sink_.Line({});
    if (!layout_.header.empty()) {
      sink_.Line(Decorated(layout_.header));
      sink_.Line({});
    }
  }
  void EndPage() {
    if (!layout_.footer.empty()) {
      for (; used_ < body_; ++used_) sink_.Line({});
      sink_.Line({});
      sink_.Line(Decorated(layout_.footer));
    }
    sink_.EndPage();
    open_ = false;
    ++pages_;
    ++page_number_;
    if (sink_.Failed()) stopped_ = true;
  }
  std::string Decorated(const std::string& text) const {
    std::string line = HeaderFooterLine(text, page_number_, job_.date, layout_.LineWidth());
    if (!line.empty()) line.insert(0, margin_);
    return line;
  }

  const PrintJob& job_;
  const PrintLayout& layout_;
  PageSink& sink_;
  const std::function<bool()>& stop_;
  std::string margin_;
  int body_;
  int page_number_;
  bool open_ = false;
  int used_ = 0;
  int pages_ = 0;
  long lines_ = 0;
  bool stopped_ = false;
  std::string line_;
};

// The block's columns in bands that fit beside the column borders.
std::vector<ColumnRun> ColumnBands(const DisplayRows& rows, ColumnRun columns, int room, int page) {
  std::vector<ColumnRun> bands;
  ColumnRun band{columns.first, columns.first - 1};
  int used = 0;
  for (int column = columns.first; column <= columns.last; ++column) {
    const int width = rows.ColumnWidth(column, page);
    if (band.last >= band.first && used + width > room) {
      bands.push_back(band);
      band = {column, column - 1};
      used = 0;
    }
    band.last = column;
    used += width;
  }
  if (!band.Empty()) bands.push_back(band);
  return bands;
}

ComposeResult ComposeDisplay(modules::ProgramState& state, const PrintJob& job, PageWriter& writer) {
  const model::View view = state.Settings().view;
  DisplayRows rows(state, job.setup_strings, job.formulas_shown);
  const ViewBlock block = InView(job.block, view);
  std::optional<ViewBlock> borders[3];
  for (std::size_t kind = 0; kind < 3; ++kind)
    if (job.borders[kind]) borders[kind] = InView(*job.borders[kind], view);
  const ColumnRun border_columns = borders[kColumnBorders] ? borders[kColumnBorders]->columns : ColumnRun{};
  const int border_rows = borders[kRowBorders] ? borders[kRowBorders]->last_row - borders[kRowBorders]->first_row + 1 : 0;
  const int page_rows = borders[kPageBorders] ? borders[kPageBorders]->last_row - borders[kPageBorders]->first_row + 1 : 0;
  const int width = job.layout.LineWidth();

  for (int page = block.first_page; page <= block.last_page; ++page) {
    const int room = width - rows.RunWidth(border_columns, page);
    if (room <= 0 || writer.BodyCapacity() - border_rows - page_rows <= 0) return ComposeResult::kNoRoom;
    bool page_title = borders[kPageBorders].has_value();
    for (const ColumnRun& band : ColumnBands(rows, block.columns, room, page)) {
      const std::array<ColumnRun, 2> runs{border_columns, band};
      const auto line = [&](int row) {
        rows.AppendRow(writer.LineBuffer(), runs, row, page);
        return writer.Body();
      };
      writer.NewPage();
      rows.ReadBlock(band, block.first_row, block.last_row, page);
      for (int row = block.first_row; row <= block.last_row; ++row) {
        if (writer.OnFreshPage()) {
          if (page_title) {
            const std::array<ColumnRun, 1> title{borders[kPageBorders]->columns};
            for (int r = borders[kPageBorders]->first_row; r <= borders[kPageBorders]->last_row; ++r) {
              rows.AppendRow(writer.LineBuffer(), title, r, page);
              if (!writer.Body()) return ComposeResult::kStopped;
            }
            page_title = false;
          }
          if (borders[kRowBorders]) {
            for (int r = borders[kRowBorders]->first_row; r <= borders[kRowBorders]->last_row; ++r)
              if (!line(r)) return ComposeResult::kStopped;
          }
        }
        if (!line(row)) return ComposeResult::kStopped;
        if (writer.RoomLeft() == 0 && row < block.last_row) writer.NewPage();
      }
    }
  }
  return ComposeResult::kDone;
}

// The block's cells in row order of the view: page, row, column.
std::vector<model::CellAddress> CellsInRowOrder(modules::ProgramState& state, const model::Block& block) {
  const model::View view = state.Settings().view;
  const model::Block normal = model::Normalised(block);
  std::vector<model::CellAddress> cells;
  state.worksheet.cells.ForEachCell([&](model::CellAddress address, model::RecordHandle) {
    if (model::BlockContains(normal, address)) cells.push_back(address);
  });
  std::sort(cells.begin(), cells.end(), [view](model::CellAddress a, model::CellAddress b) {
    const auto key = [view](model::CellAddress c) {
      return std::array<int, 3>{model::PageOf(c, view), model::RowOf(c, view), model::ColumnOf(c, view)};
    };
    return key(a) < key(b);
  });
  return cells;
}

// Each cell's line is the block list's: its address, ": " and its contents
// as the edit line shows them.
ComposeResult ComposeContents(modules::ProgramState& state, const PrintJob& job, PageWriter& writer) {
  const model::View view = state.Settings().view;
  const std::size_t width = static_cast<std::size_t>(job.layout.LineWidth());
  constexpr std::size_t kIndent = 2;
  for (const model::CellAddress address : CellsInRowOrder(state, job.block)) {
    const std::uint8_t* record = state.worksheet.cells.FindCell(address);
    const std::uint8_t kind = model::RecordKindByte(record);
    if (kind == static_cast<std::uint8_t>(model::CellKind::Blank) ||
        kind == static_cast<std::uint8_t>(model::CellKind::Format))
      continue;
    const std::string line = model::AddressText(address, view) + ": " + state.ContentsText(record, address);
    // A line longer than the width goes on, indented, on the lines below.
    const std::size_t indent = width > kIndent ? kIndent : 0;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t room = at == 0 ? width : width - indent;
      std::string& text = writer.LineBuffer();
      text.append(at == 0 ? 0 : indent, ' ');
      text.append(line, at, room);
      at += room;
      if (!writer.Body()) return ComposeResult::kStopped;
    }
  }
  return ComposeResult::kDone;
}

}  // namespace

int BodyLines(const PrintLayout& layout) {
  return layout.page_length - layout.top_margin - layout.bottom_margin - (layout.header.empty() ? 0 : 2) -
         (layout.footer.empty() ? 0 : 2);
}

ComposeOutcome ComposePages(modules::ProgramState& state, const PrintJob& job, PageSink& sink,
                            const std::function<bool()>& stop) {
  ComposeOutcome outcome;
  if (BodyLines(job.layout) <= 0 || job.layout.LineWidth() <= 0) {
    outcome.result = ComposeResult::kNoRoom;
    return outcome;
  }
  PageWriter writer(job, sink, stop);
  outcome.result = job.layout.mode == PrintMode::kContents ? ComposeContents(state, job, writer)
                                                            : ComposeDisplay(state, job, writer);
  if (outcome.result != ComposeResult::kNoRoom) writer.Finish();
  if (outcome.result == ComposeResult::kDone && writer.Stopped()) outcome.result = ComposeResult::kStopped;
  outcome.pages = writer.Pages();
  return outcome;
}

}  // namespace print
