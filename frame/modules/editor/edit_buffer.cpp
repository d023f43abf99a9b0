/*
 * Holds a macro's text as lines, with a cursor and a marked block of whole lines, and applies
 * editing keys to them. Horizontal moves and edits set the column through SetColumn, which also
 * resets the goal column that vertical moves aim for. Edits check the limits on line length and
 * line count before changing anything and answer with a Refusal; those that change the text report
 * it to Changed. Operations that add or remove lines must also renumber, replace or drop the
 * block, since its ends are plain line numbers.
 */
#include "frame/modules/editor/edit_buffer.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/text_utils.h"

namespace editor {
namespace {

// Letters, digits and the characters above 127 make words; anything else
// stands between them.
bool IsWordCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || byte >= 128;
}

// Compares only the first b.size() characters, so a must be at least as long as b; FindIn's loop
// bound ensures that.
bool SameLetters(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (ui::UpperChar(a[i]) != ui::UpperChar(b[i])) return false;
  }
  return true;
}

// The place of `text` in `line` from `from` on, npos for none.
std::size_t FindIn(std::string_view line, std::string_view text, std::size_t from) {
  if (text.size() > line.size()) return std::string_view::npos;
  for (std::size_t at = from; at + text.size() <= line.size(); ++at) {
    if (SameLetters(line.substr(at), text)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

EditBuffer::EditBuffer(MacroText text) : text_(std::move(text)) {
  // The text never has zero lines; the cursor needs one to stand on, and LineCount() - 1 would
  // wrap around.
  if (text_.lines.empty()) text_.lines.emplace_back();
}

// The index may equal the line count, which gives the end position that SplitLine needs to add a
// line after the last.
std::vector<std::string>::iterator EditBuffer::At(std::size_t index) {
  return text_.lines.begin() + static_cast<std::ptrdiff_t>(index);
}

void EditBuffer::Changed() {
  modified_ = true;
  ++changes_;
}

void EditBuffer::SetColumn(std::size_t column) {
  cursor_.column = std::min(column, CurrentLine().size());
  goal_column_ = cursor_.column;
}

void EditBuffer::MoveTo(std::size_t line, std::size_t column) {
  cursor_.line = std::min(line, LineCount() - 1);
  SetColumn(column);
}

void EditBuffer::Left() {
  if (cursor_.column > 0) {
    SetColumn(cursor_.column - 1);
  } else if (cursor_.line > 0) {
    --cursor_.line;
    SetColumn(CurrentLine().size());
  }
}

void EditBuffer::Right() {
  if (cursor_.column < CurrentLine().size()) {
    SetColumn(cursor_.column + 1);
  } else if (cursor_.line + 1 < LineCount()) {
    ++cursor_.line;
    SetColumn(0);
  }
}

void EditBuffer::Up() { PageUp(1); }
void EditBuffer::Down() { PageDown(1); }

// Sets the column without SetColumn, so the goal survives short lines: from column 20 through a
// line of 5 characters the cursor shows at 5, then returns to 20 on a longer line.
void EditBuffer::PageUp(std::size_t rows) {
  // Taking the smaller of the two keeps the unsigned line number from going below 0.
  cursor_.line -= std::min(rows, cursor_.line);
  cursor_.column = std::min(goal_column_, CurrentLine().size());
}

void EditBuffer::PageDown(std::size_t rows) {
  cursor_.line = std::min(cursor_.line + rows, LineCount() - 1);
  cursor_.column = std::min(goal_column_, CurrentLine().size());
}

void EditBuffer::Home() { SetColumn(0); }
void EditBuffer::End() { SetColumn(CurrentLine().size()); }
void EditBuffer::Top() { MoveTo(0, 0); }
void EditBuffer::Bottom() { MoveTo(LineCount() - 1, text_.lines.back().size()); }

// Skips the separators to the left, then the word, and so lands on the word's first character.
// WordRight skips in the opposite order and lands on the start of the next word.
void EditBuffer::WordLeft() {
  if (cursor_.column == 0) {
    Left();
    return;
  }
  const std::string& line = CurrentLine();
  std::size_t at = cursor_.column;
  while (at > 0 && !IsWordCharacter(line[at - 1])) --at;
  while (at > 0 && IsWordCharacter(line[at - 1])) --at;
  SetColumn(at);
}

void EditBuffer::WordRight() {
  const std::string& line = CurrentLine();
  if (cursor_.column >= line.size()) {
    Right();
    return;
  }
  std::size_t at = cursor_.column;
  while (at < line.size() && IsWordCharacter(line[at])) ++at;
  while (at < line.size() && !IsWordCharacter(line[at])) ++at;
  SetColumn(at);
}

Refusal EditBuffer::Type(char character, bool insert) {
  std::string& line = CurrentLine();
  // Overwriting works only on an existing character; at the end of the line a typed character is
  // added in either mode.
  if (!insert && cursor_.column < line.size()) {
    line[cursor_.column] = character;
  } else {
    if (line.size() >= kEditorLineMax) return Refusal::kLineFull;
    line.insert(cursor_.column, 1, character);
  }
  SetColumn(cursor_.column + 1);
  Changed();
  return Refusal::kNone;
}

Refusal EditBuffer::Tab(bool insert) {
  const std::size_t size = CurrentLine().size();
  // Goes to the next multiple of kTabWidth, and a full width when already on one. If the width
  // were 8, column 10 would take 6 spaces.
  const std::size_t spaces = kTabWidth - cursor_.column % kTabWidth;
  const std::size_t length = insert ? size + spaces : std::max(size, cursor_.column + spaces);
  // The final length is checked as a whole, so none of the Type calls below can refuse halfway
  // through.
  if (length > kEditorLineMax) return Refusal::kLineFull;
  for (std::size_t i = 0; i < spaces; ++i) Type(' ', insert);
  return Refusal::kNone;
}

Refusal EditBuffer::SplitLine() {
  if (LineCount() >= kEditorLineCountMax) return Refusal::kFileFull;
  std::string rest = CurrentLine().substr(cursor_.column);
  CurrentLine().erase(cursor_.column);
  const auto below = At(cursor_.line + 1);
  text_.lines.insert(below, std::move(rest));
  // A block below the split moves down with its lines.
  if (HasBlock()) {
    if (anchor_ > cursor_.line) ++anchor_;
    if (end_ > cursor_.line) ++end_;
  }
  ++cursor_.line;
  SetColumn(0);
  Changed();
  return Refusal::kNone;
}

Refusal EditBuffer::Backspace() {
  if (cursor_.column > 0) {
    CurrentLine().erase(cursor_.column - 1, 1);
    SetColumn(cursor_.column - 1);
    Changed();
    return Refusal::kNone;
  }
  if (cursor_.line == 0) return Refusal::kNone;
  const std::size_t above = text_.lines[cursor_.line - 1].size();
  // Checked before the cursor moves, so a refusal leaves it in place. Otherwise the cursor goes to
  // the end of the line above, and Delete makes the join.
  if (above + CurrentLine().size() > kEditorLineMax) return Refusal::kLineFull;
  --cursor_.line;
  SetColumn(above);
  return Delete();
}

Refusal EditBuffer::Delete() {
  std::string& line = CurrentLine();
  if (cursor_.column < line.size()) {
    line.erase(cursor_.column, 1);
    Changed();
    return Refusal::kNone;
  }
  if (cursor_.line + 1 >= LineCount()) return Refusal::kNone;
  const std::size_t next = cursor_.line + 1;
  if (line.size() + text_.lines[next].size() > kEditorLineMax) return Refusal::kLineFull;
  line += text_.lines[next];
  text_.lines.erase(At(next));
  // A block end on the joined line stays with its text, on this line.
  BlockAfterRemoval(next, 1, cursor_.line);
  Changed();
  return Refusal::kNone;
}

void EditBuffer::DeleteLine() {
  if (LineCount() == 1) {
    text_.lines.front().clear();
  } else {
    text_.lines.erase(At(cursor_.line));
    const std::size_t landing = std::min(cursor_.line, LineCount() - 1);
    BlockAfterRemoval(cursor_.line, 1, landing);
    cursor_.line = landing;
  }
  SetColumn(0);
  Changed();
}

bool EditBuffer::Find(std::string_view text, bool after_cursor) {
  if (text.empty()) return false;
  const std::size_t count = LineCount();
  // The cursor's line from the cursor, every other line in turn, and the
  // cursor's line again up to the cursor.
  for (std::size_t step = 0; step <= count; ++step) {
    const std::size_t index = (cursor_.line + step) % count;
    const std::string& line = text_.lines[index];
    std::size_t from = 0;
    if (step == 0) from = cursor_.column + (after_cursor ? 1 : 0);
    // The start may lie one past the end of the line, when the cursor stands at the end and
    // after_cursor is set.
    const std::size_t at = from <= line.size() ? FindIn(line, text, from) : std::string_view::npos;
    if (at == std::string_view::npos) continue;
    if (step == count && at >= cursor_.column + (after_cursor ? 1 : 0)) return false;
    cursor_.line = index;
    SetColumn(at);
    return true;
  }
  return false;
}

// The first call opens a block at the cursor's line, the second closes it, and a third starts
// afresh. If the cursor moved up in between, end_ is smaller than anchor_.
void EditBuffer::Mark() {
  if (block_ == BlockState::kOpen) {
    end_ = cursor_.line;
    block_ = BlockState::kComplete;
    return;
  }
  anchor_ = cursor_.line;
  end_ = cursor_.line;
  block_ = BlockState::kOpen;
}

void EditBuffer::BlockAfterRemoval(std::size_t first, std::size_t count, std::size_t landing) {
  if (!HasBlock()) return;
  if (BlockFirst() >= first && BlockLast() < first + count) {
    Unmark();
    return;
  }
  for (std::size_t* end : {&anchor_, &end_}) {
    if (*end >= first + count) {
      *end -= count;
    } else if (*end >= first) {
      *end = landing;
    }
  }
}

// Call after the lines are inserted, with size at least 1, because MoveTo limits the cursor to
// existing lines.
void EditBuffer::PlacedBlock(std::size_t first, std::size_t size) {
  anchor_ = first;
  end_ = first + size - 1;
  block_ = BlockState::kComplete;
  MoveTo(first, 0);
  Changed();
}

Refusal EditBuffer::CopyBlock() {
  if (!HasBlock()) return Refusal::kNoBlock;
  const std::size_t first = BlockFirst();
  const std::size_t size = BlockLast() - first + 1;
  if (LineCount() + size > kEditorLineCountMax) return Refusal::kFileFull;
  // A separate copy is needed, since a vector cannot insert a range of its own elements.
  const std::vector<std::string> copy(At(first), At(first + size));
  const std::size_t at = cursor_.line;
  text_.lines.insert(At(at), copy.begin(), copy.end());
  PlacedBlock(at, size);
  return Refusal::kNone;
}

Refusal EditBuffer::MoveBlock() {
  if (!HasBlock()) return Refusal::kNoBlock;
  const std::size_t first = BlockFirst();
  const std::size_t last = BlockLast();
  const std::size_t at = cursor_.line;
  if (at > first && at <= last) return Refusal::kInsideBlock;
  if (at == first) return Refusal::kNone;  // already there
  const std::size_t size = last - first + 1;
  std::vector<std::string> moved(std::make_move_iterator(At(first)), std::make_move_iterator(At(last + 1)));
  text_.lines.erase(At(first), At(last + 1));
  const std::size_t target = at > last ? at - size : at;
  text_.lines.insert(At(target), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
  PlacedBlock(target, size);
  return Refusal::kNone;
}

Refusal EditBuffer::DeleteBlock() {
  if (!HasBlock()) return Refusal::kNoBlock;
  const std::size_t first = BlockFirst();
  const std::size_t last = BlockLast();
  text_.lines.erase(At(first), At(last + 1));
  if (text_.lines.empty()) text_.lines.emplace_back();
  Unmark();
  // With block 2 to 4 deleted, a cursor on 6 goes to 3 and keeps its text; one inside the block
  // goes to the line that took its place, or to the last line.
  if (cursor_.line > last) {
    cursor_.line -= last - first + 1;
  } else if (cursor_.line >= first) {
    cursor_.line = std::min(first, LineCount() - 1);
    cursor_.column = 0;
  }
  SetColumn(cursor_.column);
  Changed();
  return Refusal::kNone;
}

}  // namespace editor
