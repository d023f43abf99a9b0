/*
 * Finds the records of a table that satisfy the criteria, then copies them out or removes them.
 * Run loads the input block into records_, takes the field names from its first line and fills
 * matches_ with line indexes; Extract and Delete work from that state, so they need a Run that
 * returned kDone. Extract builds and checks its output in memory before it touches a cell, while
 * Delete turns the matches into a map of lines that WriteLines carries out. Line indexes run
 * through the pages one after another, with a names row at the start of each page.
 */
#include "frame/modules/data/query.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

#include "formula/block_ops.h"
#include "formula/compiler.h"
#include "frame/modules/data/sort_order.h"
#include "model/cell_record.h"
#include "model/cell_store.h"
#include "ui/text_utils.h"

namespace data {
namespace {

// Run polls the stop hook once per this many lines, names rows not counted.
constexpr int kStopCheckRecords = 4096;

// The label a names-row cell holds, or nothing.
std::string NameOf(const std::uint8_t* record) {
  // A number, an error or a blank gives an empty name, so in the output block's names row such a
  // cell never raises kErrorUnknownField.
  const SortValue value = ValueOf(record);
  return value.kind == ValueClass::kLabel ? std::string(value.text) : std::string();
}

// The record an extract of values writes for a cell: a formula's value as a
// number, a text result as a label, an error as =@ERROR, the rest as it is.
model::CellRecord ValueRecord(const std::uint8_t* cell, char label_prefix, const std::vector<std::uint8_t>& error_tokens) {
  model::CellRecord record;
  switch (model::RecordKind(cell)) {
    case model::CellKind::Formula:
      record = model::CellRecord::Number(model::RecordValue(cell));
      break;
    case model::CellKind::TxtForm:
      // A text result carries no alignment prefix of its own, so one is put in front to make it a
      // label.
      record = model::CellRecord::Label(std::string(1, label_prefix) + std::string(model::RecordText(cell)));
      break;
    case model::CellKind::Error:
      record = model::CellRecord::Formula(model::CellKind::Error, error_tokens);
      break;
    default:
      // A copy brings its format, setup index and decimals along; the records built above start
      // without them and get them below.
      return model::CellRecord::Copy(cell);
  }
  model::SetRecordFormat(record.data(), model::RecordFormat(cell));
  model::SetRecordSetupIndex(record.data(), model::RecordSetupIndex(cell));
  model::SetRecordDecimals(record.data(), model::RecordDecimals(cell));
  return record;
}

// A text that two records share exactly when their output fields hold the
// same values (labels without regard to case).
std::string OutputKey(const LineCopy& records, int line_index, const std::vector<int>& fields) {
  std::string key;
  for (const int field : fields) {
    if (field < 0) continue;
    const SortValue value = ValueOf(records.Cell(line_index, field));
    // The kind goes in first, so an empty label (1), an error (2) and a blank (3) stay distinct
    // although no value bytes follow.
    key.push_back(static_cast<char>('0' + static_cast<int>(value.kind)));
    if (value.kind == ValueClass::kNumber) {
      char bytes[sizeof(double)];
      const double number = value.number == 0 ? 0.0 : value.number;  // -0 and 0 are one value
      std::memcpy(bytes, &number, sizeof bytes);
      key.append(bytes, sizeof bytes);
    } else if (value.kind == ValueClass::kLabel) {
      for (const char c : value.text) key.push_back(ui::UpperChar(c));
    }
    // The terminator keeps neighbouring fields apart: without it the labels "A1" and "" would give
    // 1A11, and so would "A" and "1".
    key.push_back('\0');
  }
  return key;
}

}  // namespace

model::Block FirstPage(const model::Block& block, model::View view) {
  model::Block page = model::Normalised(block);
  const int axis = model::AxesOf(view).page;
  // Only the page coordinate of the last corner moves, so the block keeps its rows and columns.
  page.last.Set(axis, page.first.Get(axis));
  return page;
}

DataResult Query::Run(const DataSettings& settings, const RunHooks& hooks) {
  matches_.clear();
  if (!settings.input_set) {
    hooks.Report(kErrorNoInputBlock);
    return DataResult::kRefused;
  }
  const BlockLines criteria = LinesOf(FirstPage(settings.criteria, view_), view_, false);
  // Two lines are the least that can work: the names and one row of conditions.
  if (!settings.criteria_set || criteria.LineCount() < 2) {
    hooks.Report(kErrorNoCriteriaBlock);
    return DataResult::kRefused;
  }
  input_ = LinesOf(settings.input, view_, false);
  if (!records_.Read(sheet_.cells, input_, hooks.stop)) return DataResult::kStopped;
  names_.clear();
  for (int field = 0; field < input_.FieldCount(); ++field) names_.push_back(NameOf(records_.Cell(0, field)));
  if (const int error = ReadCriteria(sheet_, criteria, names_, criteria_); error != 0) {
    hooks.Report(error);
    return DataResult::kRefused;
  }
  CriteriaMatcher matcher(evaluator_, input_, records_, criteria_);
  const int per_page = input_.LineCount();
  int since_check = 0;
  for (int line_index = 0; line_index < input_.TotalLines(); ++line_index) {
    if (line_index % per_page == 0) continue;  // the names row of a page
    // The count comes before the test for an empty row, so a long empty stretch can be stopped
    // too. A stop leaves the matches found so far in matches_, and only kDone means that the list
    // is whole.
    if (++since_check == kStopCheckRecords) {
      since_check = 0;
      if (hooks.Stopped()) return DataResult::kStopped;
    }
    if (records_.Line(line_index).empty()) continue;  // a row without any cell is no record
    if (matcher.Matches(line_index)) matches_.push_back(line_index);
  }
  return DataResult::kDone;
}

// Works in a fixed order: resolve the output names, check overlap and room, build the outgoing
// records, check protection, and only then clear and store. A refusal before the clearing leaves
// the worksheet as it was.
DataResult Query::Extract(const DataSettings& settings, bool unique, const RunHooks& hooks) {
  if (!settings.output_set) {
    hooks.Report(kErrorNoOutputBlock);
    return DataResult::kRefused;
  }
  const model::Block output = FirstPage(settings.output, view_);
  const BlockLines names_row = LinesOf(output, view_, false);
  std::vector<int> fields;
  bool any = false;
  for (int column = 0; column < names_row.FieldCount(); ++column) {
    const std::string name = NameOf(sheet_.cells.FindCell(names_row.At(0, column)));
    const int field = FieldOfName(names_, name);
    if (!name.empty() && field < 0) {
      hooks.Report(kErrorUnknownField);
      return DataResult::kRefused;
    }
    // One entry per output column, in output order; a negative one marks a column that is neither
    // cleared nor filled.
    fields.push_back(field);
    any = any || field >= 0;
  }
  if (!any) {
    hooks.Report(kErrorNoOutputBlock);
    return DataResult::kRefused;
  }

  // The rows under the names: those of the block, or down to the page's
  // last row for a block of its names row alone.
  const int row_axis = names_row.line_axis;
  model::Block rows = output;
  rows.first.Set(row_axis, output.first.Get(row_axis) + 1);
  if (names_row.LineCount() == 1) rows.last.Set(row_axis, model::kMaxCoordinate);
  // A block from row coordinate 4 to 10 leaves 5 to 10, so 6 records fit. Names on the page's last
  // row leave 0.
  const int available = rows.last.Get(row_axis) - rows.first.Get(row_axis) + 1;
  if (available > 0) {
    const model::Block criteria = FirstPage(settings.criteria, view_);
    // Output over the input or the criteria would destroy what the query reads, so the whole input
    // block is tested, not just its first page.
    if (formula::BlocksOverlap(rows, input_.block) || formula::BlocksOverlap(rows, criteria)) {
      hooks.Report(kErrorOutputOverlaps);
      return DataResult::kRefused;
    }
  }

  std::vector<int> kept;
  if (unique) {
    std::unordered_set<std::string> seen;
    for (const int line_index : matches_) {
      // The first record with a given key is kept and later ones are dropped. Keys are built from
      // values, even when the formulas themselves are extracted.
      if (seen.insert(OutputKey(records_, line_index, fields)).second) kept.push_back(line_index);
    }
  } else {
    kept = matches_;
  }
  if (static_cast<int>(kept.size()) > available) {
    hooks.Report(kErrorOutputTooSmall);
    return DataResult::kRefused;
  }
  // Reached with no room only when nothing was found, so there is nothing to clear or write.
  if (available <= 0) return DataResult::kDone;

  std::vector<std::uint8_t> error_tokens;
  if (!settings.extract_formulas) {
    std::vector<std::uint8_t> compiled(static_cast<std::size_t>(formula::kRecordBufferSize), 0);
    if (formula::CompileFormula("=@ERROR", formula::CellAddress{}, formula::CompileContext{}, compiled.data()) == 0) {
      const std::uint8_t* tokens = model::TokenArea(compiled.data());
      error_tokens.assign(tokens, tokens + model::TokenLength(compiled.data()));
    }
  }
  const char prefix = sheet_.settings.DefaultLabelPrefix();
  const BlockLines target = LinesOf(rows, view_, false);
  LineCopy before;
  // Taken before any change: it serves the protection check, the clearing and the restore.
  before.Read(sheet_.cells, target);
  // The record each output position receives, or none.
  std::vector<model::CellRecord> incoming;
  std::vector<std::pair<int, int>> placed;  // (row, column) of each incoming record
  for (std::size_t row = 0; row < kept.size(); ++row) {
    for (std::size_t column = 0; column < fields.size(); ++column) {
      if (fields[column] < 0) continue;
      const std::uint8_t* cell = records_.Cell(kept[row], fields[column]);
      // An empty source cell sends no record; its output position just stays cleared.
      if (cell == nullptr) continue;
      incoming.push_back(settings.extract_formulas ? model::CellRecord::Copy(cell)
                                                   : ValueRecord(cell, prefix, error_tokens));
      placed.emplace_back(static_cast<int>(row), static_cast<int>(column));
    }
  }

  model::CellStore& cells = sheet_.cells;
  if (sheet_.settings.protection && !cells.ProtectionOverride()) {
    bool refused = false;
    // An incoming record brings the format of its source cell, so a protected source refuses the
    // extract even where the output position is empty.
    for (const model::CellRecord& record : incoming) refused = refused || !model::IsUnprotected(model::RecordFormat(record.data()));
    for (int row = 0; row < target.TotalLines() && !refused; ++row) {
      for (const LineCopy::Entry& entry : before.Line(row)) {
        // Existing cells count only in columns that will be cleared.
        if (fields[static_cast<std::size_t>(entry.field)] >= 0 && !model::IsUnprotected(model::RecordFormat(before.Bytes(entry)))) {
          refused = true;
        }
      }
    }
    if (refused) {
      hooks.Report(model::kErrorProtected);
      return DataResult::kRefused;
    }
  }

  // Clear the output columns, then fill them; a store that fails puts the
  // output rows back as they were.
  const auto restore = [&] {
    // Goes over the whole target and not only the old entries, because positions that were empty
    // before may have been filled by now.
    for (int row = 0; row < target.TotalLines(); ++row) {
      for (std::size_t column = 0; column < fields.size(); ++column) {
        if (fields[column] < 0) continue;
        const model::CellAddress a = target.At(row, static_cast<int>(column));
        const std::uint8_t* own = before.Cell(row, static_cast<int>(column));
        if (own != nullptr) {
          cells.StoreCell(a, own);
        } else {
          EmptyPosition(cells, a);
        }
      }
    }
  };
  for (int row = 0; row < target.TotalLines(); ++row) {
    for (const LineCopy::Entry& entry : before.Line(row)) {
      if (fields[static_cast<std::size_t>(entry.field)] >= 0) EmptyPosition(cells, target.At(row, entry.field));
    }
  }
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    // Row i of the kept records goes to line i of the target, which exists because the room was
    // checked above.
    if (!cells.StoreCell(target.At(placed[i].first, placed[i].second), incoming[i].data())) {
      restore();
      return DataResult::kRefused;
    }
  }
  return DataResult::kDone;
}

// Builds source_of, where entry i names the line whose record moves to line i and -1 marks a line
// left without one. With 5 lines to a page and matches 1 and 3, the first page gives 0, 2, 4, -1,
// -1. Run never matches a names row, so each one stays at the top of its page, and records do not
// cross from page to page.
DataResult Query::Delete(const RunHooks& hooks) {
  const int per_page = input_.LineCount();
  std::vector<int> source_of(static_cast<std::size_t>(input_.TotalLines()));
  std::vector<bool> matched(source_of.size(), false);
  for (const int line_index : matches_) matched[static_cast<std::size_t>(line_index)] = true;
  for (int page = 0; page < input_.PageCount(); ++page) {
    const int first = page * per_page;
    int next = first;
    for (int line = first; line < first + per_page; ++line) {
      if (!matched[static_cast<std::size_t>(line)]) source_of[static_cast<std::size_t>(next++)] = line;
    }
    while (next < first + per_page) source_of[static_cast<std::size_t>(next++)] = -1;
  }
  const WriteHooks write{hooks.report};
  return WriteLines(sheet_, input_, records_, source_of, write) ? DataResult::kDone : DataResult::kRefused;
}

}  // namespace data
