#include "frame/modules/exchange/worksheet_sink.h"

#include <algorithm>
#include <cstring>

#include "display/grid_geometry.h"
#include "formula/cell_entry.h"
#include "formula/compiler.h"
#include "frame/modules/exchange/number_text.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/column_widths.h"

namespace exchange {
namespace {

// Esc is looked for once every so many cells.
constexpr std::size_t kCellsPerCheck = 512;

// The last of the time formats that follow the date formats.
constexpr std::uint8_t kLastTimeFormat = 16;

// The longest label text after its prefix.
constexpr std::size_t kMaxLabelText = model::kMaxPartLength - 1;

std::uint8_t FormatByteWith(std::uint8_t old_format, NumberFormat format) {
  if (format.code == 0) return old_format;
  return static_cast<std::uint8_t>((old_format & model::kUnprotectedBit) | (format.code & 0x7F));
}

class StoreCells : public SinkCells {
 public:
  explicit StoreCells(model::CellStore& store) : store_(store) {}
  const std::uint8_t* Find(model::CellAddress address) override { return store_.FindCell(address); }
  bool Store(model::CellAddress address, const std::uint8_t* record) override {
    return store_.StoreCell(address, record);
  }

 private:
  model::CellStore& store_;
};

}  // namespace

WorksheetSink::WorksheetSink(modules::ProgramState& state, model::CellAddress origin, ExchangeReport& report,
                             SinkHooks hooks, SinkCells* cells)
    : state_(state),
      store_cells_(cells == nullptr ? std::make_unique<StoreCells>(state.worksheet.cells) : nullptr),
      cells_(cells == nullptr ? store_cells_.get() : cells),
      origin_(origin),
      view_(state.Settings().view),
      report_(report),
      hooks_(std::move(hooks)),
      entry_context_(state.EntryContext()) {
  // Formulas from files are written with "." and ","; a formula too long to
  // store is noted, not shown in an error box for every cell.
  formula_context_.references = entry_context_.compile.references;
  formula_context_.report_error = [this](int error) { compile_error_ = error; };
  entry_context_.compile.report_error = formula_context_.report_error;
  if (hooks_.show_wait) hooks_.show_wait();
}

bool WorksheetSink::AddressOf(Position at, model::CellAddress& address) const {
  const int column = model::ColumnOf(origin_, view_) + at.column;
  const int row = model::RowOf(origin_, view_) + at.row;
  const int page = model::PageOf(origin_, view_) + at.page;
  if (column < 0 || row < 0 || page < 0 || column > model::kMaxCoordinate || row > model::kMaxCoordinate ||
      page > model::kMaxCoordinate) {
    return false;
  }
  address = model::AddressInView(view_, column, row, page);
  return true;
}

bool WorksheetSink::Going() {
  if (stopped_) return false;
  if (++since_check_ < kCellsPerCheck) return true;
  since_check_ = 0;
  if (hooks_.esc_typed && hooks_.esc_typed()) {
    stopped_ = true;
    stopped_by_esc_ = true;
    report_.NoteFile("Import stopped by Esc after " + std::to_string(stored_) + " cells");
    return false;
  }
  return true;
}

bool WorksheetSink::Prepare(Position at, model::CellAddress& address, std::uint8_t* buffer) {
  if (!AddressOf(at, address)) {
    ++skipped_;
    report_.Note(at, "lies outside the worksheet (past column SR, row 512 or page 512): skipped");
    return false;
  }
  const std::uint8_t* old = cells_->Find(address);
  if (state_.Settings().protection && !model::IsUnprotected(model::RecordFormat(old))) {
    ++skipped_;
    report_.Note(at, "the cell is protected: skipped");
    return false;
  }
  model::SetRecordFormat(buffer, model::RecordFormat(old));
  model::SetRecordSetupIndex(buffer, model::RecordSetupIndex(old));
  model::SetRecordDecimals(buffer, model::RecordDecimals(old));
  return true;
}

bool WorksheetSink::Store(model::CellAddress address, const std::uint8_t* record) {
  if (!cells_->Store(address, record)) {
    // The store has shown why (no memory); nothing further would fit.
    stopped_ = true;
    report_.NoteFile("Import stopped after " + std::to_string(stored_) + " cells: the worksheet is full");
    return false;
  }
  ++stored_;
  return true;
}

bool WorksheetSink::Number(Position at, real::Real value, NumberFormat format) {
  if (!Going()) return false;
  model::CellAddress address;
  Header header{};
  if (!Prepare(at, address, header.data())) return true;
  model::SetRecordFormat(header.data(), FormatByteWith(model::RecordFormat(header.data()), format));
  if (format.code != 0) model::SetRecordDecimals(header.data(), format.decimals);
  return StoreNumber(address, header, value);
}

bool WorksheetSink::StoreNumber(model::CellAddress address, Header& header, real::Real value) {
  model::SetRecordKind(header.data(), model::CellKind::Number);
  model::SetRecordValue(header.data(), value);
  return Store(address, header.data());
}

bool WorksheetSink::Label(Position at, char prefix, std::string_view text) {
  if (!Going()) return false;
  model::CellAddress address;
  Header header{};
  if (!Prepare(at, address, header.data())) return true;
  return StoreLabel(at, address, header.data(), prefix, text);
}

bool WorksheetSink::StoreLabel(Position at, model::CellAddress address, const std::uint8_t* header, char prefix,
                               std::string_view text) {
  if (prefix == 0) prefix = state_.Settings().DefaultLabelPrefix();
  if (text.size() > kMaxLabelText) {
    report_.Note(at, "label of " + std::to_string(text.size()) + " characters cut to " +
                         std::to_string(kMaxLabelText));
    text = text.substr(0, kMaxLabelText);
  }
  std::string label(1, prefix);
  label.append(text);
  model::CellRecord record = model::CellRecord::Label(label, model::RecordFormat(header));
  model::SetRecordSetupIndex(record.data(), model::RecordSetupIndex(header));
  model::SetRecordDecimals(record.data(), model::RecordDecimals(header));
  return Store(address, record.data());
}

bool WorksheetSink::Formula(Position at, std::string_view text, const CachedValue& cached, NumberFormat format) {
  if (!Going()) return false;
  model::CellAddress address;
  Header header{};
  if (!Prepare(at, address, header.data())) return true;
  model::CellRecord record = model::CellRecord::Copy(header.data());
  std::uint8_t* r = record.data();
  model::SetRecordFormat(r, FormatByteWith(model::RecordFormat(r), format));
  if (format.code != 0) model::SetRecordDecimals(r, format.decimals);
  compile_error_ = 0;
  const int failed = text.size() <= formula::kMaxEntryLength && !text.empty() && text.front() == '='
                         ? formula::CompileFormula(text, address, formula_context_, r)
                         : 1;
  if (failed != 0) {
    report_.Note(at, "formula " + std::string(text.substr(0, 60)) + " could not be stored, kept as a label");
    return StoreLabel(at, address, header.data(), '\'', text);
  }
  switch (cached.kind) {
    case CachedValue::Kind::kNumber:
      model::SetRecordValue(r, cached.number);
      break;
    case CachedValue::Kind::kText: {
      model::SetRecordKind(r, model::CellKind::TxtForm);
      const std::size_t at_text = model::TextLengthOffset(r);
      const std::size_t length = std::min(cached.text.size(), model::kMaxPartLength);
      r[at_text] = static_cast<std::uint8_t>(length);
      std::memcpy(r + at_text + 1, cached.text.data(), length);
      break;
    }
    case CachedValue::Kind::kError:
      model::SetRecordKind(r, model::CellKind::Error);
      break;
    case CachedValue::Kind::kNone:
      // No value from the file: evaluated once, as an entry is.
      state_.evaluator.Evaluate(r, address, formula::EvaluationMode::kInBuffer, model::kMaxRecordSize);
      break;
  }
  return Store(address, r);
}

bool WorksheetSink::Entry(Position at, std::string_view text) {
  if (!Going()) return false;
  model::CellAddress address;
  Header header{};
  if (!Prepare(at, address, header.data())) return true;
  if (text.size() > formula::kMaxEntryLength) return StoreLabel(at, address, header.data(), 0, text);
  // A plain number in a cell without a date or time format is what entry
  // would make of it, read the short way.
  real::Real number;
  const std::uint8_t code = model::FormatCode(model::RecordFormat(header.data()));
  if ((code < model::kFirstDateFormat || code > kLastTimeFormat) &&
      ReadPlainNumber(text, entry_context_.compile.separators.decimal, number)) {
    return StoreNumber(address, header, number);
  }
  model::CellRecord record = model::CellRecord::Copy(header.data());
  compile_error_ = 0;
  if (formula::EnterCellText(text, record.data(), address, entry_context_) != 0) {
    report_.Note(at, "formula " + std::string(text.substr(0, 60)) + " does not compile, kept as a label");
    return StoreLabel(at, address, header.data(), '\'', text);
  }
  if (model::IsFormulaKind(model::RecordKindByte(record.data()))) {
    state_.evaluator.Evaluate(record.data(), address, formula::EvaluationMode::kInBuffer, model::kMaxRecordSize);
  }
  return Store(address, record.data());
}

std::string WorksheetSink::ReferenceText(Position target, bool absolute_column, bool absolute_row) const {
  model::CellAddress address;
  if (!AddressOf(target, address)) return {};
  const model::ViewAxes& axes = model::AxesOf(view_);
  model::AbsoluteFlags flags = 0;
  if (absolute_column) flags |= model::AbsoluteBit(axes.column);
  if (absolute_row) flags |= model::AbsoluteBit(axes.row);
  return model::AddressText(address, view_, flags);
}

void WorksheetSink::ColumnWidth(int column, int width) {
  model::CellAddress address;
  if (!AddressOf(Position{column, 0, 0}, address)) return;
  if (width < 1 || width > display::kMaxColumnWidth) {
    report_.NoteFile("column " + std::to_string(column + 1) + ": width " + std::to_string(width) +
                     " is outside 1 to 240, left as it was");
    return;
  }
  model::SetWidthEntry(state_.Settings().CurrentView().widths, model::PageOf(address, view_),
                       model::ColumnOf(address, view_), width, true);
}

void WorksheetSink::WidenColumn(int column, int width) {
  model::CellAddress address;
  if (!AddressOf(Position{column, 0, 0}, address)) return;
  const int page = model::PageOf(address, view_);
  const int at = model::ColumnOf(address, view_);
  model::ViewSettings& settings = state_.Settings().CurrentView();
  if (model::ColumnWidthOn(settings.widths, page, at, state_.Settings().defaultColumnWidth) >= width) return;
  model::SetWidthEntry(settings.widths, page, at, std::min(width, display::kMaxColumnWidth), true);
}

void WorksheetSink::RangeName(std::string_view name, Position first, Position last) {
  model::CellAddress a, b;
  if (!AddressOf(first, a) || !AddressOf(last, b)) {
    report_.NoteFile("range name " + std::string(name) + " lies outside the worksheet: left out");
    return;
  }
  model::RangeNames& names = state_.worksheet.names;
  const int selected = names.SelectedList();
  names.SelectList(0);
  if (names.Find(name.substr(0, 10)) != nullptr) {
    report_.NoteFile("range name " + std::string(name) + " exists already: the worksheet's is kept");
  } else {
    if (name.size() > 10) report_.NoteFile("range name " + std::string(name) + " cut to 10 characters");
    names.DefineRangeName(name, true, a, b);
  }
  names.SelectList(selected);
}

}  // namespace exchange
