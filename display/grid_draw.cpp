// Drawing the worksheet window onto the screen grid. Every routine here
// returns at once while the screen update switch is off.
#include <algorithm>
#include <string>

#include "display/grid.h"
#include "model/address_text.h"
#include "ui/text_utils.h"

namespace display {

namespace {

// A cell of kind Format counts as empty just like a Blank one, so DrawCell skips either once no
// spill is running.
constexpr bool IsEmptyKind(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(model::CellKind::Blank) ||
         kind == static_cast<std::uint8_t>(model::CellKind::Format);
}

// Brings the text to exactly `length` characters, cutting a longer one and padding a shorter one,
// so that whatever stood in the field before is overwritten in full. `length` must not be
// negative, because the cast would turn it into a huge size.
std::string Fitted(std::string text, int length) {
  text.resize(static_cast<std::size_t>(length), ' ');
  return text;
}

}  // namespace

// Runs for each drawn row, so a changed view, colour or zero suppression takes effect with the
// next row. UseSettings has to come before DrawCell asks the cache for a text, because the cache
// key leaves these settings out; when nothing has changed the call keeps the table.
void WorksheetGrid::PrepareContext() {
  context_.view = View();
  context_.zero_suppression = worksheet_.settings.zeroSuppression;
  context_.colours = CellColours{colours_[kWorksheetColour], colours_[kBlockColour], colours_[kUnprotectedColour],
                                 colours_[kNegativeColour]};
  NumberDisplayOptions options;
  options.zero_suppression = context_.zero_suppression;
  number_texts_->UseSettings(context_.characters, options);
}

// ---------------------------------------------------------------------------
// Rows

// Empty cells are drawn only while a label from the left may still run into
// them: the line was cleared first, so skipping them leaves blanks. A hidden
// column (width 0) shows nothing and passes the spill flag on unchanged.
void WorksheetGrid::DrawCell(model::CellAddress address, int screen_column, int screen_row, bool& spill) {
  const int column = model::ColumnOf(address, View());
  const int width = positions_.Width(column);
  if (width <= 0) return;
  const std::uint8_t* record = worksheet_.cells.FindCell(address);
  const std::uint8_t kind = model::RecordKindByte(record);
  if (!spill && IsEmptyKind(kind)) return;
  // A number shows the same text wherever it stands, so its text may come
  // from the cache; everything else (and the "Label" format, which shows the
  // contents text) goes through CellDisplayText.
  if (!context_.symbol_map && (kind == static_cast<std::uint8_t>(model::CellKind::Number) ||
                               kind == static_cast<std::uint8_t>(model::CellKind::Formula))) {
    // The default is resolved before the cache is asked. The key then holds the pair really used,
    // and a new default format leads to other entries instead of stale texts.
    const FormatPair format =
        EffectiveFormat(model::RecordFormat(record), model::RecordDecimals(record), context_.current_default);
    if (format.code != static_cast<std::uint8_t>(FormatCode::Label)) {
      // A number stops a label from the left, so the empty cells after it are skipped until a
      // later cell sets the flag again.
      spill = false;
      // This is a reference into a cache entry, which a later Text call may refill, so it is put
      // on the screen at once.
      const std::string& text = number_texts_->Text(model::RecordValue(record), format, width);
      screen_.PutText(screen_column, screen_row, text.data(), static_cast<int>(text.size()),
                      CellColour(context_, record));
      return;
    }
  }
  CellText cell = CellDisplayText(context_, record, address, width, spill);
  screen_.PutText(screen_column, screen_row, cell.text.data(), static_cast<int>(cell.text.size()), cell.colour);
}

// Takes only the row and page from `address`; the columns come from the title frame and the first
// visible column. ScrollOneRow can therefore pass the current cell whatever column it is in.
void WorksheetGrid::DrawRow(model::CellAddress address, int screen_row) {
  if (!screen_update_ || screen_row < kFirstGridRow || screen_row > LastGridRow()) return;
  ForgetPointerOn(screen_row);
  PrepareContext();
  screen_.Fill(platform::Rect{kFirstCellColumn, screen_row, kScreenWidth, screen_row}, ' ',
               colours_[kWorksheetColour]);
  const int row = model::RowOf(address, View());
  const int page = model::PageOf(address, View());
  // The test comes after the fill, so a row outside the worksheet still leaves a cleared line.
  // DrawAllRows relies on this.
  if (row < 0 || row > model::kMaxCoordinate) return;

  const TitleFrame titles = Titles();
  // Nothing to the left of the first title column has been examined yet, so its empty cells must
  // still be given the chance to show a label.
  bool spill = true;
  for (int c = titles.origin_column; c < titles.corner_column; ++c) {
    int x = kFirstCellColumn + positions_.Span(titles.origin_column, c);
    DrawCell(model::AddressInView(View(), c, row, page), x, screen_row, spill);
  }
  const int first = FirstColumn();
  const int last = LastVisibleColumn();
  const int scroll_start = kFirstCellColumn + TitleWidth();
  // The scrolling part starts afresh: the title column beside it on screen need not be its
  // neighbour in the worksheet.
  spill = true;
  for (int c = first; c <= last; ++c) {
    int x = scroll_start + positions_.Span(first, c);
    // When the titles leave no room, even the first scrolling column would start beyond the right
    // edge of the screen.
    if (x > kScreenWidth) break;
    DrawCell(model::AddressInView(View(), c, row, page), x, screen_row, spill);
  }
}

// Title rows first, then the scrolling rows; a grid line past row 512 of the
// worksheet stays blank.
void WorksheetGrid::DrawAllRows() {
  if (!screen_update_) return;
  const TitleFrame titles = Titles();
  for (int r = titles.origin_row; r < titles.corner_row; ++r) {
    // With origin_row 2, worksheet row index 3 goes to screen row 5 + 3 - 2 = 6.
    int screen_row = kFirstGridRow + r - titles.origin_row;
    if (screen_row > LastGridRow()) return;
    DrawRow(model::AddressInView(View(), 0, r, page_), screen_row);
  }
  const int top = kFirstGridRow + TitleHeight();
  for (int screen_row = top; screen_row <= LastGridRow(); ++screen_row) {
    // Rows past the end are all passed as index 512, which DrawRow clears and leaves blank. With
    // FirstRow() 500, no titles and 25 screen lines, index 511 stands on screen row 16 and rows 17
    // to 24 stay empty.
    int r = FirstRow() + screen_row - top;
    DrawRow(model::AddressInView(View(), 0, std::min(r, model::kMaxCoordinate + 1), page_), screen_row);
  }
}

// ---------------------------------------------------------------------------
// Borders

void WorksheetGrid::DrawColumnLetters(int column, int screen_start) {
  const int width = positions_.Width(column);
  if (width <= 0) return;
  std::string letters = model::ColumnLetters(column);
  // The letters begin at half the width, rounded down: a column 9 wide that starts at screen
  // column 4 has its name at column 8.
  screen_.PutText(screen_start + width / 2, kBorderRow, letters.data(), static_cast<int>(letters.size()),
                  colours_[kAxesColour]);
}

void WorksheetGrid::DrawRowNumber(int row, int screen_row) {
  // Starting from blanks lets a line past the end of the worksheet wipe the number that stood
  // there. Indexes count from 0, so 0 is shown as 1 and 511 as 512, which just fills the three
  // columns.
  std::string text(kRowBorderWidth, ' ');
  if (row >= 0 && row <= model::kMaxCoordinate) text = ui::PadLeft(ui::NumberText(row + 1).view(), kRowBorderWidth).view();
  screen_.PutText(1, screen_row, text.data(), kRowBorderWidth, colours_[kAxesColour]);
}

void WorksheetGrid::DrawBorders() {
  if (!screen_update_) return;
  std::string page = Fitted(std::string(ui::NumberText(page_ + 1).view()), kRowBorderWidth);
  screen_.PutText(1, kBorderRow, page.data(), kRowBorderWidth, colours_[kBlockColour]);
  // DrawColumnLetters writes nothing but the letters themselves, so the old ones have to be
  // cleared first. The positions below are computed as in DrawRow, which keeps each name above its
  // column.
  screen_.Fill(platform::Rect{kFirstCellColumn, kBorderRow, kScreenWidth, kBorderRow}, ' ', colours_[kAxesColour]);

  const TitleFrame titles = Titles();
  for (int c = titles.origin_column; c < titles.corner_column; ++c)
    DrawColumnLetters(c, kFirstCellColumn + positions_.Span(titles.origin_column, c));
  const int first = FirstColumn();
  const int last = LastVisibleColumn();
  const int scroll_start = kFirstCellColumn + TitleWidth();
  for (int c = first; c <= last; ++c) {
    int x = scroll_start + positions_.Span(first, c);
    if (x > kScreenWidth) break;
    DrawColumnLetters(c, x);
  }

  for (int r = titles.origin_row; r < titles.corner_row; ++r) {
    int screen_row = kFirstGridRow + r - titles.origin_row;
    if (screen_row > LastGridRow()) break;
    DrawRowNumber(r, screen_row);
  }
  const int top = kFirstGridRow + TitleHeight();
  for (int screen_row = top; screen_row <= LastGridRow(); ++screen_row)
    DrawRowNumber(FirstRow() + screen_row - top, screen_row);
}

// ---------------------------------------------------------------------------
// The whole window

void WorksheetGrid::RedrawWindow() {
  const model::CellAddress current = worksheet_.settings.currentCell;
  // The copy is taken before the switch is tested, so it is refreshed even while drawing is off.
  // WriteStatusLine and WriteContentsLine read this copy and not the worksheet, so it must be up
  // to date before they run.
  current_cell_ = model::CellRecord::Copy(worksheet_.cells.FindCell(current));
  if (!screen_update_) return;
  // Clearing the screen wipes the pointer, and the attributes saved under it no longer apply. The
  // pointer is not drawn again here; that takes a call of ShowCellPointer.
  pointer_.shown = false;
  screen_.Clear(colours_[kWorksheetColour]);
  DrawBorders();
  DrawAllRows();
  WriteStatusLine();
  WriteContentsLine();
  WriteKeyBar();
}

// "[Front] A1;1: NUMBER <Fixed (2)>", with the name of a range that is
// exactly the current cell in place of its address.
void WorksheetGrid::WriteStatusLine() {
  // The address comes from the settings but the kind and format from current_cell_, so the two
  // match only if the copy was renewed after the last move. RedrawWindow tests the update switch
  // before it calls this.
  const model::CellAddress current = worksheet_.settings.currentCell;
  const std::uint8_t* record = current_cell_.data();
  const model::RangeName* name = worksheet_.names.NameForBlock(current, current);
  std::string line = "[";
  line += model::ViewName(View());
  line += "] ";
  line += name != nullptr ? name->name : model::AddressText(current, View());
  line += ": ";
  line += model::KindName(model::RecordKindByte(record));
  line += " <";
  line += FormatNameText(model::RecordFormat(record), model::RecordDecimals(record));
  line += ">";
  // Padding to 60 characters removes the rest of a longer earlier line and leaves columns 61 to 80
  // as they are.
  WriteCharacters(1, kStatusRow, Fitted(std::move(line), kRedrawStatusLength));
}

void WorksheetGrid::WriteContentsLine() {
  std::string text;
  // The hook is optional; without it the line is filled with blanks.
  if (texts_.contents_text) text = texts_.contents_text(current_cell_.data(), worksheet_.settings.currentCell);
  WriteCharacters(1, kContentsRow, Fitted(std::move(text), kScreenWidth));
}

void WorksheetGrid::WriteKeyBar() {
  std::string bar = Fitted(std::string(kKeyBarText), kScreenWidth);
  screen_.PutText(1, KeyBarRow(Lines()), bar.data(), kScreenWidth, colours_[kBlockColour]);
}

// Replaces the characters and keeps the attribute already in each screen cell, unlike PutText,
// which is given a colour. The text has to fit on the row, as it is not clipped here.
void WorksheetGrid::WriteCharacters(int column, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    int x = column + static_cast<int>(i);
    screen_.Put(x, row, static_cast<std::uint8_t>(text[i]), screen_.At(x, row).attribute);
  }
}

// ---------------------------------------------------------------------------
// Scrolling and colouring

void WorksheetGrid::CopyGridLine(int from_row, int to_row) {
  // Attributes are copied along with the characters, so highlights and the pointer's colour move
  // with the text. The row border is left out; DrawBorders renumbers it.
  for (int x = kFirstCellColumn; x <= kScreenWidth; ++x) {
    platform::Cell cell = screen_.At(x, from_row);
    screen_.Put(x, to_row, cell.character, cell.attribute);
  }
}

// Shifts the scrolling rows by one line and draws just the line that becomes free; title rows stay
// in place. The caller must already have changed the first row and moved the current cell onto the
// newly visible row, because DrawBorders numbers the lines from FirstRow() and the free line is
// drawn from the current cell's row.
void WorksheetGrid::ScrollOneRow(ScrollDirection direction) {
  if (!screen_update_) return;
  const int top = kFirstGridRow + TitleHeight();
  const int bottom = LastGridRow();
  if (top > bottom) return;
  const bool up = direction == ScrollDirection::Up;
  if (up) {
    // The copying runs towards the freed line, so each line is read before it is overwritten. The
    // opposite order would repeat one line over the whole area.
    for (int row = top; row < bottom; ++row) CopyGridLine(row + 1, row);
  } else {
    for (int row = bottom; row > top; --row) CopyGridLine(row - 1, row);
  }
  if (pointer_.shown) {
    // The pointer's colours have moved with the copied line, so its row follows and
    // HideCellPointer restores the right cells. Scrolling up with the pointer on the top row
    // pushes it out of the area, and it is forgotten.
    pointer_.row += up ? -1 : 1;
    if (pointer_.row < top || pointer_.row > bottom) pointer_.shown = false;
  }
  const int freed = up ? bottom : top;
  screen_.Fill(platform::Rect{kFirstCellColumn, freed, kScreenWidth, freed}, ' ', colours_[kWorksheetColour]);
  DrawBorders();
  DrawRow(worksheet_.settings.currentCell, freed);
}

// Screen cells of the part of a block inside the scrolling area of the page
// on screen; empty when none is.
WorksheetGrid::Span WorksheetGrid::BlockSpan(const model::Block& block) const {
  const model::Block b = model::Normalised(block);
  const model::View view = View();
  const int page_axis = model::AxesOf(view).page;
  if (page_ < b.first.Get(page_axis) || page_ > b.last.Get(page_axis)) return {};
  const int first = FirstColumn();
  const int c0 = std::max(model::ColumnOf(b.first, view), first);
  const int c1 = std::min(model::ColumnOf(b.last, view), LastVisibleColumn());
  const int r0 = std::max(model::RowOf(b.first, view), FirstRow());
  // Near the end of the worksheet the last visible row may lie past index 511, so that limit is
  // applied as well.
  const int r1 = std::min({model::RowOf(b.last, view), LastVisibleRow(), model::kMaxCoordinate});
  if (c0 > c1 || r0 > r1) return {};
  // Adding Start(c) to this origin gives the screen column of c. With no titles, widths of 9 and
  // first column 2 the origin is 4 - 18 = -14, so column 3 covers -14 + 27 = 13 to -14 + 36 - 1 =
  // 21.
  const int origin = kFirstCellColumn + TitleWidth() - positions_.Start(first);
  const int top = kFirstGridRow + TitleHeight() - FirstRow();
  Span span;
  span.left = std::max(origin + positions_.Start(c0), kFirstCellColumn);
  span.right = std::min(origin + positions_.Start(c1 + 1) - 1, kScreenWidth);
  span.top = top + r0;
  span.bottom = std::min(top + r1, LastGridRow());
  return span;
}

// Only the attributes change and the colour is not recorded anywhere, so drawing a line again with
// DrawRow drops its highlight.
void WorksheetGrid::HighlightBlock(const model::Block& block, std::uint8_t colour) {
  if (!screen_update_) return;
  const Span span = BlockSpan(block);
  if (span.Empty()) return;
  for (int row = span.top; row <= span.bottom; ++row)
    for (int x = span.left; x <= span.right; ++x) screen_.Put(x, row, screen_.At(x, row).character, colour);
}

void WorksheetGrid::ShowCellPointer() {
  if (!screen_update_) return;
  // The old pointer must go first. Otherwise its saved attributes would be overwritten, and on the
  // same cell the pointer's own colour would be saved as the one to restore.
  HideCellPointer();
  const model::CellAddress current = worksheet_.settings.currentCell;
  const Span span = BlockSpan(model::Block{current, current});
  if (span.Empty()) return;
  pointer_.left = span.left;
  pointer_.right = span.right;
  pointer_.row = span.top;
  for (int x = span.left; x <= span.right; ++x) {
    platform::Cell cell = screen_.At(x, span.top);
    pointer_.saved[static_cast<std::size_t>(x - span.left)] = cell.attribute;
    screen_.Put(x, span.top, cell.character, colours_[kAxesColour]);
  }
  pointer_.shown = true;
}

void WorksheetGrid::HideCellPointer() {
  // While the switch is off the screen keeps the pointer, and so does this.
  if (!pointer_.shown || !screen_update_) return;
  pointer_.shown = false;
  for (int x = pointer_.left; x <= pointer_.right; ++x) {
    // The character is read again instead of being saved, so text written under the pointer in the
    // meantime is kept.
    platform::Cell cell = screen_.At(x, pointer_.row);
    screen_.Put(x, pointer_.row, cell.character, pointer_.saved[static_cast<std::size_t>(x - pointer_.left)]);
  }
}

// A line drawn again no longer shows the pointer, so there is nothing to put
// back there.
void WorksheetGrid::ForgetPointerOn(int screen_row) {
  if (pointer_.shown && pointer_.row == screen_row) pointer_.shown = false;
}

}  // namespace display
