/*
 * Turns a record's postfix token stream back into infix text in a single pass. Operands are
 * appended to the text and their start indexes are stacked, so that operators, brackets and
 * function names can be inserted in front of operands already written. FormulaText skips the
 * area's header, runs the tokens through a TextWriter and takes the text, cut to the maximum
 * length.
 */
#include "formula/formula_text.h"

#include <vector>

#include "formula/function_table.h"
#include "formula/general_text.h"
#include "formula/record_view.h"
#include "formula/tokens.h"

namespace formula {
namespace {

inline constexpr int kNumberTextWidth = 20;
inline constexpr std::size_t kMaxFormulaText = 255;

// Rebuilds the infix text by keeping, for each operand already written, the
// index at which its text begins.
class TextWriter {
 public:
  TextWriter(const CellAddress& own, const TextContext& context) : own_(own), context_(context) {}

  void Write(const std::uint8_t* stream, int length);
  std::string Take() {
    if (text_.size() > kMaxFormulaText) text_.resize(kMaxFormulaText);
    return std::move(text_);
  }

 private:
  void Begin() { starts_.push_back(text_.size()); }
  // With no operand stacked, the answer is 1, just behind the leading "=", so an insertion still
  // falls inside the text.
  std::size_t Top() const { return starts_.empty() ? 1 : starts_.back(); }
  std::size_t PopStart() {
    const std::size_t at = Top();
    if (!starts_.empty()) starts_.pop_back();
    return at;
  }
  void WriteReference(const std::uint8_t* operands, bool block);
  void WriteFunction(std::uint8_t code, int count);

  CellAddress own_;
  const TextContext& context_;
  std::string text_ = "=";
  std::vector<std::size_t> starts_;
};

// A corner takes 7 bytes, one of flags and three 16-bit coordinates, so the second corner of a
// block begins at byte 7.
void TextWriter::WriteReference(const std::uint8_t* operands, bool block) {
  CellAddress corners[2];
  std::uint8_t flags[2] = {0, 0};
  for (int c = 0; c < (block ? 2 : 1); ++c) {
    const std::uint8_t* p = operands + 7 * c;
    flags[c] = p[0];
    for (int axis = 0; axis < 3; ++axis) SetCoord(corners[c], axis, ReadInt16(p + 1 + 2 * axis));
  }
  text_ += ReferenceText(corners, flags, block, own_, context_.references);
}

// The arguments already stand in the text without separators. Starts are popped from the last
// argument back to the second, and inserting from the back keeps the earlier indexes valid. The
// first start stays and becomes that of the whole call. Arguments 5 and 7 stand as "=57" with
// starts 1 and 2, then become "=57)", "=5,7)" and, with the name, "=@NAME(5,7)".
void TextWriter::WriteFunction(std::uint8_t code, int count) {
  const FunctionInfo* f = FindFunction(code);
  const std::string name = "@" + std::string(f != nullptr ? f->name : std::string_view());
  if (count <= 0) {
    // A call without arguments is a new operand and needs a start of its own.
    Begin();
    text_ += name + "()";
    return;
  }
  text_ += ')';
  for (int i = 1; i < count; ++i) {
    text_.insert(PopStart(), 1, context_.separators.argument);
  }
  text_.insert(Top(), name + "(");
}

void TextWriter::Write(const std::uint8_t* stream, int length) {
  int at = 0;
  while (at < length) {
    const int size = TokenSize(stream + at, length - at);
    if (size == 0) return;  // damaged stream: keep what was read
    const std::uint8_t* t = stream + at;
    const std::uint8_t code = t[0];
    at += size;
    if (code == kNumberToken) {
      Begin();
      // The general form loses digits past the tenth decimal; editing a
      // formula must not change its constants.
      text_ += ExactNumberText(real::Real::FromBytes(t + 1), kNumberTextWidth, context_.separators.decimal);
    } else if (code == kCellToken || code == kBlockToken) {
      Begin();
      WriteReference(t + 1, code == kBlockToken);
    } else if (code == kStringToken) {
      Begin();
      text_ += '"';
      text_.append(reinterpret_cast<const char*>(t + 2), t[1]);
      text_ += '"';
    } else if (code == kSubstituteToken) {
      Begin();
      text_ += '#';
    } else if (code == kParenToken) {
      text_ += ')';
      text_.insert(Top(), 1, '(');
    } else if (code >= kNotToken && code <= kMinusToken) {
      // A prefix operator leaves the start in place, which now covers operator and operand
      // together.
      text_.insert(Top(), Operator(code).text);
    } else if (code >= kPowerToken && code <= kLastOperator) {
      // Popping the right operand's start leaves the left one's to stand for the joined
      // expression: "=23" with starts 1 and 2 becomes "=2+3" with start 1. No brackets are added
      // for precedence; they come from the stream's own bracket tokens.
      text_.insert(PopStart(), Operator(code).text);
    } else if (code >= kFirstFunction && code < kFirstArgFunction) {
      const FunctionInfo* f = FindFunction(code);
      Begin();
      text_ += '@';
      if (f != nullptr) text_ += f->name;
    } else if (code >= kFirstArgFunction) {
      // The byte after the function code is the argument count.
      WriteFunction(code, t[1]);
    }
  }
}

}  // namespace

std::string FormulaText(const std::uint8_t* record, const CellAddress& own,
                        const TextContext& context) {
  TextWriter writer(own, context);
  const int area_length = AreaLength(record);
  // An area with nothing beyond its header yields just "=".
  if (area_length > kHeaderSize) {
    writer.Write(Area(record) + kHeaderSize, area_length - kHeaderSize);
  }
  return writer.Take();
}

}  // namespace formula
