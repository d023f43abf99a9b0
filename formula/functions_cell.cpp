// Block and cell functions: sizes of blocks, INDEX, the lookups, CELL and
// POINTER attributes, and the indirect reference @@.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/guarded.h"
#include "formula/record_view.h"
#include "formula/references.h"
#include "model/address_text.h"

namespace formula {

using real::Real;

namespace {

// Changes only the letters a to z, whatever the locale; all other bytes pass unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the first argument is folded, so the second must already be in capitals: "row" matches
// "ROW", but no text matches "Row".
bool EqualsIgnoringCase(std::string_view a, std::string_view upper) {
  if (a.size() != upper.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != upper[i]) return false;
  }
  return true;
}

// Spaces inside the text are kept. A text of nothing but spaces becomes empty, which the first
// test catches before the two positions are used.
std::string UpperTrimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = s.find_last_not_of(' ');
  std::string out(s.substr(first, last - first + 1));
  for (char& c : out) c = Upper(c);
  return out;
}

void BlockSize(Evaluator& e, int axis) {
  CellAddress first, last;
  if (!e.PopBlock(first, last)) return e.PushError();
  // Both corners belong to the block, hence the 1: coordinates 1 to 3 give a size of 3, and a
  // single cell gives 1.
  e.PushNumber(Real::FromInt(Coord(last, axis) - Coord(first, axis) + 1));
}

// Pushes the attribute `attribute` of the cell at `at`.
void PushAttribute(Evaluator& e, std::string_view attribute, const CellAddress& at) {
  const ReferenceContext refs = e.sheet().References();
  // Which coordinate counts as row, column or page depends on the current view, so the same cell
  // can answer ROW differently after the view changes. Coordinates start at 0 and the numbers
  // pushed start at 1.
  const ViewAxes& axes = AxesOfView(refs.view);
  const std::uint8_t* record = e.CellAt(at);
  const std::uint8_t kind = record[kRecordKind];
  if (EqualsIgnoringCase(attribute, "ADDRESS")) {
    return e.PushString(model::AddressText(at, refs.view));
  }
  if (EqualsIgnoringCase(attribute, "ROW")) return e.PushNumber(Real::FromInt(Coord(at, axes.row) + 1));
  if (EqualsIgnoringCase(attribute, "COL")) {
    return e.PushNumber(Real::FromInt(Coord(at, axes.column) + 1));
  }
  if (EqualsIgnoringCase(attribute, "PAGE")) {
    return e.PushNumber(Real::FromInt(Coord(at, axes.page) + 1));
  }
  if (EqualsIgnoringCase(attribute, "CONTENTS")) return e.PushCellValue(at);
  if (EqualsIgnoringCase(attribute, "TYPE")) {
    return e.PushString(model::KindName(kind));
  }
  if (EqualsIgnoringCase(attribute, "PREFIX")) {
    // PREFIX is the first character of a label's stored text; other kinds of cell and empty labels
    // give an empty string, not an error.
    const std::string_view label = RecordText(record);
    return e.PushString(kind == kTextKind && !label.empty() ? label.substr(0, 1)
                                                            : std::string_view());
  }
  if (EqualsIgnoringCase(attribute, "PROTECT")) {
    // A set high bit means not protected, so the result is true when the bit is clear.
    return e.PushBool((record[kRecordFormat] & 0x80) == 0);
  }
  if (EqualsIgnoringCase(attribute, "FORMAT")) {
    return e.PushNumber(Real::FromInt(record[kRecordFormat]));
  }
  // An unknown attribute name ends here. Names are compared without trimming, so a space before or
  // after one also leads to the error.
  e.PushError();
}

// What the lookups' index reads of a line's cells: what the walk below
// compares with.
class LookupCells : public LookupIndex::Reader {
 public:
  explicit LookupCells(Evaluator& e) : e_(e) {}
  Real Value(const CellAddress& at) override { return CellValue(e_.CellAt(at)); }
  std::string Text(const CellAddress& at) override {
    return UpperTrimmed(e_.sheet().DisplayText(e_.CellAt(at), at, 240));
  }
  // Labels and empty cells count as 0.
  static Real CellValue(const std::uint8_t* record) {
    const std::uint8_t kind = record[kRecordKind];
    return (kind == kTextKind || kind == kBlankKind) ? Real() : RecordValue(record);
  }

 private:
  Evaluator& e_;
};

// The walk along the searched line: the coordinate where a lookup stops
// (first - 1 for a stop before the first cell).
int WalkLine(Evaluator& e, const LookupLine& line, bool string_key, Real key, const std::string& key_text) {
  // A number stops just before the first greater cell, so the line should be ascending: with 10,
  // 20, 30 at coordinates 4 to 6, key 25 gives 5 and key 5 gives 3, one before the start. Of equal
  // numbers the last is taken, while a text key stops at its first match.
  CellAddress at = line.first;
  int position = Coord(line.first, line.axis);
  while (true) {
    // Reached when no number is greater than the key, or no text equals it; either way the result
    // is the line's last cell.
    if (position > line.last) {
      return position - 1;
    }
    SetCoord(at, line.axis, position);
    const std::uint8_t* record = e.CellAt(at);
    if (string_key) {
      if (UpperTrimmed(e.sheet().DisplayText(record, at, 240)) == key_text) return position;
    } else if (key < LookupCells::CellValue(record)) {
      return position - 1;
    }
    ++position;
  }
}

// The lookups: search along `searched`, take the result `a` positions along
// `axis_a` and `b` along `axis_b` from the block's first corner.
void Lookup(Evaluator& e, int searched, int axis_a, int axis_b) {
  // Arguments come off the stack last one first: both offsets, the block, then the key. The key is
  // popped before the block is tested, so it does not remain beneath the error result.
  const int b = IntegerArgument(e.PopNumber());
  const int a = IntegerArgument(e.PopNumber());
  CellAddress first, last;
  const bool block = e.PopBlock(first, last);
  const StackEntry& key_entry = e.Pop();
  if (!block) return e.PushError();
  const bool string_key = key_entry.is_string;
  const Real key = key_entry.number;
  const std::string key_text = string_key ? UpperTrimmed(key_entry.text) : std::string();
  // The searched line starts at the block's first corner and varies along one axis only, so the
  // other two coordinates stay those of that corner.
  const LookupLine line{first, searched, Coord(last, searched)};
  LookupCells cells(e);
  std::optional<int> indexed =
      string_key ? e.lookups().FindText(line, key_text, cells) : e.lookups().FindNumber(line, key, cells);
  // An empty optional means the index gave no answer, and the cells are walked instead.
  const int position = indexed ? *indexed : WalkLine(e, line, string_key, key, key_text);
  // A position before the first cell means that even the first number was greater than the key.
  if (position < Coord(first, searched)) return e.PushError();
  CellAddress result = first;
  SetCoord(result, searched, position);
  // Offsets count from 0, so with both at 0 the result is the found cell of the searched line
  // itself.
  SetCoord(result, axis_a, Coord(first, axis_a) + a);
  SetCoord(result, axis_b, Coord(first, axis_b) + b);
  e.PushCellValue(result);
}

}  // namespace

void FnCols(Evaluator& e, int) { BlockSize(e, 0); }
void FnRows(Evaluator& e, int) { BlockSize(e, 1); }
void FnPages(Evaluator& e, int) { BlockSize(e, 2); }

void FnIndex(Evaluator& e, int) {
  // The number and error flag of each entry are copied before the next Pop, so nothing depends on
  // a popped entry keeping its contents. Errors are tested only after all four arguments are off
  // the stack.
  const StackEntry& c = e.Pop();
  const Real cv = c.number;
  const bool c_error = c.error;
  const StackEntry& b = e.Pop();
  const Real bv = b.number;
  const bool b_error = b.error;
  const StackEntry& a = e.Pop();
  const Real av = a.number;
  const bool a_error = a.error;
  CellAddress first, last;
  const bool block = e.PopBlock(first, last);
  if (!block || a_error || b_error || c_error) return e.PushError();
  const int offsets[3] = {IntegerArgument(av), IntegerArgument(bv), IntegerArgument(cv)};
  CellAddress target;
  for (int axis = 0; axis < 3; ++axis) {
    // The remainder keeps the sign of a negative sum, which then lies
    // outside every block.
    SetCoord(target, axis, (Coord(first, axis) + offsets[axis]) % kAxisPositions);
    // Offsets also start at 0: with a block from 5 to 9, offset 4 reaches the last position and
    // offset 5 is an error.
    if (Coord(target, axis) < Coord(first, axis) || Coord(target, axis) > Coord(last, axis)) {
      return e.PushError();
    }
  }
  e.PushCellValue(target);
}

// The axis numbers are those of FnCols, FnRows and FnPages. HLOOKUP searches along axis 0 and
// applies its offsets to axes 1 and 2; the two functions below exchange the roles.
void FnHLookup(Evaluator& e, int) { Lookup(e, 0, 1, 2); }
void FnVLookup(Evaluator& e, int) { Lookup(e, 1, 0, 2); }
void FnPageLookup(Evaluator& e, int) { Lookup(e, 2, 0, 1); }

// Only the first corner of the block is examined. The block is the last argument and so is popped
// before the attribute name.
void FnCell(Evaluator& e, int) {
  CellAddress first, last;
  const bool block = e.PopBlock(first, last);
  e.scratch().assign(e.PopText());
  if (!block) return e.PushError();
  const std::string attribute = e.scratch();
  PushAttribute(e, attribute, first);
}

// Gives the same attributes as CELL, but for the cell at the cell pointer instead of an argument.
void FnPointer(Evaluator& e, int) {
  const std::string attribute(e.PopText());
  PushAttribute(e, attribute, e.sheet().References().cell_pointer);
}

void FnIndirect(Evaluator& e, int) {
  const std::string text(e.PopText());
  ParsedReference ref;
  if (text.empty() || ReadReference(text, 0, e.sheet().References(), ref) != 0) {
    return e.PushError();
  }
  CellAddress first;
  for (int axis = 0; axis < 3; ++axis) {
    // A block reference stands for its lowest corner, found axis by axis: corners (3, 6, 0) and
    // (1, 8, 0) give (1, 6, 0), which need not be either corner as written.
    SetCoord(first, axis, std::min(Coord(ref.corner[0], axis), Coord(ref.corner[1], axis)));
  }
  e.PushCellValue(first);
}

}  // namespace formula
