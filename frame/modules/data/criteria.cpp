/*
 * Reads a criteria block into rows of tests and tries records against them. ReadCriteria ties each
 * label or number to the input field named above it, and keeps a formula as a copy of its record.
 * CriteriaMatcher then takes one line index at a time, reading field values from the LineCopy and
 * handing formulas to the evaluator at a position shifted to suit the record. The matcher holds
 * references to the input lines, the records and the rows, so these must outlive it.
 */
#include "frame/modules/data/criteria.h"

#include <cstring>

#include "formula/cell_entry.h"
#include "formula/compiler.h"
#include "frame/modules/data/data_errors.h"
#include "frame/modules/data/sort_order.h"
#include "model/cell_record.h"
#include "ui/text_utils.h"

namespace data {

bool WildcardMatch(std::string_view pattern, std::string_view text) {
  // The last "*" seen and the text position it was tried at: a mismatch
  // lets that star take one character more.
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, star_text = 0;
  while (t < text.size()) {
    // The star is tested first, or a "*" in the text would use it up as a plain character.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || ui::UpperChar(pattern[p]) == ui::UpperChar(text[t]))) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // With "a*bc" on "abbc" the star first takes nothing, "c" then fails on the second "b", and
      // the retry from text position 2 matches.
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int FieldOfName(const std::vector<std::string>& names, std::string_view name) {
  // An empty name finds nothing, even if a field's own name is empty; of equal names the first
  // wins.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameLabel(names[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// After an error, rows holds just the alternatives read before the refused one.
int ReadCriteria(model::Worksheet& sheet, const BlockLines& criteria, const std::vector<std::string>& names,
                 std::vector<CriteriaRow>& rows) {
  rows.clear();
  model::CellStore& cells = sheet.cells;
  for (int line = 1; line < criteria.LineCount(); ++line) {
    CriteriaRow row;
    for (int field = 0; field < criteria.FieldCount(); ++field) {
      const model::CellAddress at = criteria.At(line, field);
      // A copy: the record may lie in expanded memory, where the next find
      // maps another page.
      const model::CellRecord cell = model::CellRecord::Copy(cells.FindCell(at));
      const std::uint8_t* record = cell.data();
      const model::CellKind kind = model::RecordKind(record);
      if (kind == model::CellKind::Blank || kind == model::CellKind::Format) continue;
      Criterion criterion;
      criterion.own = at;
      // A formula needs no field name above it, so it is taken before the name is looked up.
      if (model::IsFormulaKind(kind)) {
        criterion.kind = Criterion::Kind::kFormula;
        criterion.formula.assign(record, record + model::RecordSize(record));
        row.push_back(std::move(criterion));
        continue;
      }
      const SortValue name = ValueOf(cells.FindCell(criteria.At(0, field)));
      criterion.field = name.kind == ValueClass::kLabel ? FieldOfName(names, name.text) : -1;
      if (criterion.field < 0) return kErrorUnknownField;
      const SortValue value = ValueOf(record);
      if (value.kind == ValueClass::kNumber) {
        criterion.kind = Criterion::Kind::kNumber;
        criterion.number = value.number;
      } else {
        criterion.kind = Criterion::Kind::kLabel;
        std::string_view pattern = value.text;
        if (!pattern.empty() && pattern.front() == '~') {
          criterion.negated = true;
          pattern.remove_prefix(1);
        }
        criterion.pattern = std::string(pattern);
      }
      row.push_back(std::move(criterion));
    }
    rows.push_back(std::move(row));
  }
  return 0;
}

bool CriteriaMatcher::Holds(const Criterion& criterion, int line_index) {
  switch (criterion.kind) {
    case Criterion::Kind::kNumber: {
      const SortValue value = ValueOf(records_.Cell(line_index, criterion.field));
      return value.kind == ValueClass::kNumber && value.number == criterion.number;
    }
    case Criterion::Kind::kLabel: {
      const SortValue value = ValueOf(records_.Cell(line_index, criterion.field));
      const bool match = value.kind == ValueClass::kLabel && WildcardMatch(criterion.pattern, value.text);
      // A field that holds no label gives match = false, so a negated criterion holds for it.
      return match != criterion.negated;
    }
    case Criterion::Kind::kFormula: {
      // Evaluated as if it stood as many rows (and pages) further on as
      // the record lies from the first record.
      const int per_page = input_.LineCount();
      model::CellAddress own = criterion.own;
      own.Set(input_.line_axis, own.Get(input_.line_axis) + line_index % per_page - 1);
      own.Set(input_.page_axis, own.Get(input_.page_axis) + line_index / per_page);
      work_.assign(static_cast<std::size_t>(formula::kRecordBufferSize), 0);
      // The evaluator is given work_ to write in, so the kept formula stays as read for the next
      // record.
      std::memcpy(work_.data(), criterion.formula.data(), criterion.formula.size());
      const std::uint8_t* result =
          evaluator_.Evaluate(work_.data(), formula::ToFormulaAddress(own), formula::EvaluationMode::kInBuffer,
                              work_.size());
      return model::RecordKind(result) == model::CellKind::Formula && model::RecordValue(result).ToDouble() != 0;
    }
  }
  return false;
}

bool CriteriaMatcher::Matches(int line_index) {
  // With no rows at all, as for a block of just the names row, nothing matches.
  for (const CriteriaRow& row : rows_) {
    bool all = true;
    for (const Criterion& criterion : row) {
      if (!Holds(criterion, line_index)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

}  // namespace data
