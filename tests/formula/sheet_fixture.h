// A small in-memory worksheet for the formula tests: cells in a map, a name
// list, a view and cell pointer, and the program's random generator rule.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "formula/record_view.h"
#include "formula/worksheet.h"

namespace formula::testing {

class NameList : public RangeNames {
 public:
  // Names must be added in ascending order, as the store keeps them.
  void Add(std::string name, CellAddress first, CellAddress last) {
    names_.push_back({std::move(name), first, last});
  }
  void Visit(const std::function<bool(const RangeName&)>& visit) const override {
    for (const Entry& n : names_) {
      if (!visit(RangeName{n.name, n.first, n.last})) return;
    }
  }

 private:
  struct Entry {
    std::string name;
    CellAddress first;
    CellAddress last;
  };
  std::vector<Entry> names_;
};

class MapSheet : public Worksheet {
 public:
  const std::uint8_t* FindCell(const CellAddress& a) override {
    const auto it = cells_.find(Key(a));
    return it == cells_.end() ? kEmpty : it->second.data();
  }
  bool StoreRewritten(const CellAddress& a, const std::uint8_t* record) override {
    ++rewrites;
    if (refuse_stores) return false;
    Put(a, record);
    return true;
  }
  ReferenceContext References() override { return {view, cell_pointer, &names}; }
  real::Real NextRandom() override {
    seed = seed * 134775813u + 1u;
    return real::Real::FromDouble(seed / 4294967296.0);
  }

  void Put(const CellAddress& a, const std::uint8_t* record) {
    cells_[Key(a)].assign(record, record + RecordSize(record));
  }
  void SetNumber(const CellAddress& a, double v, std::uint8_t format = 0) {
    std::uint8_t r[kRecordFixedSize] = {kNumberKind, format, 1, 0};
    SetRecordValue(r, real::Real::FromDouble(v));
    Put(a, r);
  }
  void SetLabel(const CellAddress& a, std::string_view text_with_prefix) {
    std::vector<std::uint8_t> r(kRecordFixedSize, 0);
    r[kRecordKind] = kTextKind;
    r[kRecordSetup] = 1;
    r[kRecordArea] = static_cast<std::uint8_t>(text_with_prefix.size());
    r.insert(r.end(), text_with_prefix.begin(), text_with_prefix.end());
    Put(a, r.data());
  }
  void SetFormat(const CellAddress& a, std::uint8_t format) {
    std::uint8_t r[kRecordFixedSize] = {kFormatKind, format, 1, 0};
    Put(a, r);
  }
  // Compiles and evaluates `text` for cell `a` and stores the result there.
  int SetFormula(const CellAddress& a, std::string_view text) {
    std::uint8_t r[kRecordBufferSize] = {};
    const int error = Compile(text, a, r);
    if (error != 0) return error;
    Evaluator(*this).Evaluate(r, a, EvaluationMode::kInBuffer);
    Put(a, r);
    return 0;
  }
  int Compile(std::string_view text, const CellAddress& own, std::uint8_t* record) {
    CompileContext context;
    context.separators = separators;
    context.references = References();
    context.report_error = [this](int n) { reported_errors.push_back(n); };
    return CompileFormula(text, own, context, record);
  }
  std::string Text(const std::uint8_t* record, const CellAddress& own) {
    TextContext context;
    context.separators = separators;
    context.references = References();
    return FormulaText(record, own, context);
  }
  std::size_t CellCount() const { return cells_.size(); }

  int view = 1;
  CellAddress cell_pointer;
  NameList names;
  Separators separators;
  std::uint32_t seed = 0;
  bool refuse_stores = false;
  int rewrites = 0;
  std::vector<int> reported_errors;

 private:
  static std::uint32_t Key(const CellAddress& a) {
    return static_cast<std::uint32_t>(Coord(a, 0) * 512 * 512 + Coord(a, 1) * 512 + Coord(a, 2));
  }
  static constexpr std::uint8_t kEmpty[kRecordFixedSize] = {0, 0, 1, 0};
  std::map<std::uint32_t, std::vector<std::uint8_t>> cells_;
};

// Address from text in the front view, page 1 by default: "B3" or "B3;2".
inline CellAddress At(std::string_view text) {
  int column = 0;
  std::size_t i = 0;
  column = text[i++] - 'A';
  if (text[i] >= 'A' && text[i] <= 'Z') column = 26 * (column + 1) + (text[i++] - 'A');
  int row = 0;
  while (i < text.size() && text[i] != ';') row = row * 10 + (text[i++] - '0');
  int page = 1;
  if (i < text.size() && text[i] == ';') {
    page = 0;
    for (++i; i < text.size(); ++i) page = page * 10 + (text[i] - '0');
  }
  return MakeAddress(column, row - 1, page - 1);
}

}  // namespace formula::testing
