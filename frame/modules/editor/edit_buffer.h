// The macro editor's working copy of a file: the text, the cursor, the
// block of lines and the editing operations on them. No screen and no keys:
// the editor's key loop calls these operations, and tests call them alike.
//
// Invariants (besides those of MacroText): the cursor's line is a line of
// the text and its column lies from 0 to the length of that line; a block's
// first and last lines are lines of the text, first <= last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/editor/macro_text.h"

namespace editor {

struct Cursor {
  std::size_t line = 0;
  std::size_t column = 0;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Why an edit was not made; the text is unchanged then.
enum class Refusal : std::uint8_t {
  kNone,
  kLineFull,     // the line would be longer than a macro line may be
  kFileFull,     // the file would have more lines than a macro file may
  kNoBlock,      // no block is marked
  kInsideBlock,  // a block cannot be moved into itself
};

inline constexpr std::size_t kTabWidth = 8;

class EditBuffer {
 public:
  explicit EditBuffer(MacroText text = {});

  const MacroText& Text() const { return text_; }
  std::size_t LineCount() const { return text_.lines.size(); }
  const std::string& Line(std::size_t index) const { return text_.lines[index]; }
  const Cursor& GetCursor() const { return cursor_; }
  bool Modified() const { return modified_; }
  // Counts every change of the text, saved or not.
  std::uint64_t Changes() const { return changes_; }
  void MarkSaved() { modified_ = false; }

  // ---- cursor ----
  // To the line (clamped to the text) and column (clamped to the line).
  void MoveTo(std::size_t line, std::size_t column);
  void Left();
  void Right();
  void Up();
  void Down();
  void Home();
  void End();
  void WordLeft();
  void WordRight();
  void PageUp(std::size_t rows);
  void PageDown(std::size_t rows);
  void Top();
  void Bottom();

  // ---- editing ----
  // Types a character at the cursor, inserting or writing over the one
  // there.
  Refusal Type(char character, bool insert);
  // Tab: spaces up to the next column that is a multiple of kTabWidth
  // (counted from the line's start), typed as spaces are; refused whole
  // when the line cannot hold them.
  Refusal Tab(bool insert);
  // Enter: the rest of the line becomes a new line below.
  Refusal SplitLine();
  // Removes the character before the cursor; at the start of a line joins
  // it to the line above.
  Refusal Backspace();
  // Removes the character at the cursor; at the end of a line joins the
  // line below to it.
  Refusal Delete();
  // Removes the cursor's line (the last line is emptied instead).
  void DeleteLine();

  // ---- search ----
  // The next place of `text` (letters a-z matched without regard to
  // case): from the cursor, or after it when `after_cursor`; the search
  // goes on from the top when it reaches the end. False when it is nowhere.
  bool Find(std::string_view text, bool after_cursor);

  // ---- block of lines ----
  // Marks the cursor's line: the first mark starts a block of that line,
  // the second ends the block there; a mark after a complete block starts
  // a new one.
  void Mark();
  void Unmark() { block_ = BlockState::kNone; }
  bool HasBlock() const { return block_ != BlockState::kNone; }
  std::size_t BlockFirst() const { return std::min(anchor_, end_); }
  std::size_t BlockLast() const { return std::max(anchor_, end_); }
  // The block's copy goes in above the cursor's line and becomes the block.
  Refusal CopyBlock();
  // The block's lines go above the cursor's line and stay the block.
  Refusal MoveBlock();
  Refusal DeleteBlock();

 private:
  enum class BlockState : std::uint8_t { kNone, kOpen, kComplete };

  std::string& CurrentLine() { return text_.lines[cursor_.line]; }
  std::vector<std::string>::iterator At(std::size_t index);
  void Changed();
  void SetColumn(std::size_t column);  // also the column that Up and Down keep
  // After `count` lines from `first` were taken out: the block's ends below
  // them move up, an end on a removed line moves to `landing`, and a block
  // of removed lines only goes.
  void BlockAfterRemoval(std::size_t first, std::size_t count, std::size_t landing);
  // The lines put in at `first` become the block, the cursor on its first.
  void PlacedBlock(std::size_t first, std::size_t size);

  MacroText text_;
  Cursor cursor_;
  std::size_t goal_column_ = 0;
  bool modified_ = false;
  std::uint64_t changes_ = 0;
  BlockState block_ = BlockState::kNone;
  std::size_t anchor_ = 0;
  std::size_t end_ = 0;
};

}  // namespace editor
