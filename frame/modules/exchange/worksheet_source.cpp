#include "frame/modules/exchange/worksheet_source.h"

#include <algorithm>
#include <array>

#include "display/grid_geometry.h"
#include "formula/formula_text.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/column_widths.h"

namespace exchange {
namespace {

constexpr bool IsEmptyKind(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(model::CellKind::Blank) ||
         kind == static_cast<std::uint8_t>(model::CellKind::Format);
}

// A block visited position by position when it holds no more than this
// many positions per stored cell; a sparser one is walked through its
// stored cells, sorted into row order.
constexpr std::size_t kDenseRatio = 8;
// Esc is looked for once every so many rows.
constexpr int kRowsPerCheck = 64;

class StoreCells : public SourceCells {
 public:
  explicit StoreCells(model::CellStore& store) : store_(store) {}
  const std::uint8_t* Find(model::CellAddress address) override { return store_.FindCell(address); }
  std::size_t Count() const override { return store_.NodeCounts().records; }
  void ForEach(const std::function<void(model::CellAddress)>& visit) const override {
    store_.ForEachCell([&visit](model::CellAddress address, model::RecordHandle) { visit(address); });
  }

 private:
  model::CellStore& store_;
};

}  // namespace

WorksheetSource::WorksheetSource(modules::ProgramState& state, model::Block block, ExchangeReport& report,
                                 std::function<bool()> esc_typed, SourceCells* cells)
    : state_(state),
      store_cells_(cells == nullptr ? std::make_unique<StoreCells>(state.worksheet.cells) : nullptr),
      cells_(cells == nullptr ? store_cells_.get() : cells),
      view_(state.Settings().view),
      report_(report),
      esc_typed_(std::move(esc_typed)),
      text_context_(state.FormulaTextContext()),
      numbers_(std::make_unique<display::NumberTextCache>()) {
  const model::CellAddress a = block.first;
  const model::CellAddress b = block.last;
  const auto low = [](int x, int y) { return std::min(x, y); };
  first_ = Position{low(model::ColumnOf(a, view_), model::ColumnOf(b, view_)),
                    low(model::RowOf(a, view_), model::RowOf(b, view_)),
                    low(model::PageOf(a, view_), model::PageOf(b, view_))};
  extent_ = Position{std::abs(model::ColumnOf(a, view_) - model::ColumnOf(b, view_)) + 1,
                     std::abs(model::RowOf(a, view_) - model::RowOf(b, view_)) + 1,
                     std::abs(model::PageOf(a, view_) - model::PageOf(b, view_)) + 1};
  // Formula texts for other programs use "." and "," whatever the
  // configuration says.
  text_context_.separators = formula::Separators{};
  display_.characters = state.FormatCharacters();
  display_.zero_suppression = state.Settings().zeroSuppression;
  display_.view = view_;
  display_.find_cell = [this](model::CellAddress address) -> const std::uint8_t* { return cells_->Find(address); };
  display_.column_width = [this](int column) {
    return column >= 0 && column <= model::kMaxCoordinate ? ColumnWidth(column - first_.column, display_page_)
                                                           : 0;
  };
  display_.formula_text = [this](const std::uint8_t* record, model::CellAddress address) {
    std::string text = formula::FormulaText(record, address, state_.FormulaTextContext());
    if (!text.empty() && text.front() == '=') text.erase(0, 1);
    return text;
  };
  display::NumberDisplayOptions options;
  options.zero_suppression = display_.zero_suppression;
  numbers_->UseSettings(display_.characters, options);
}

model::CellAddress WorksheetSource::AddressAt(Position at) const {
  return model::AddressInView(view_, first_.column + at.column, first_.row + at.row, first_.page + at.page);
}

bool WorksheetSource::EscTyped() {
  if (esc_typed_ && esc_typed_()) {
    stopped_by_esc_ = true;
    report_.NoteFile("Export stopped by Esc");
    return true;
  }
  return false;
}

bool WorksheetSource::Visit(const std::function<bool(const SourceCell&)>& visit, Position at) {
  const model::CellAddress address = AddressAt(at);
  const std::uint8_t* record = cells_->Find(address);
  if (IsEmptyKind(model::RecordKindByte(record))) return true;
  return visit(SourceCell{at, address, record});
}

bool WorksheetSource::WalkEveryPosition(const std::function<bool(const SourceCell&)>& visit) {
  int rows = 0;
  // A record of the cell store may be mapped into a frame that the next
  // one replaces: each is visited as soon as it is found. Records that stay
  // where they are are found a row at a time.
  const bool by_rows = cells_->ReadTogether();
  std::vector<SourceCell> cells;
  for (int page = 0; page < extent_.page; ++page) {
    for (int row = 0; row < extent_.row; ++row) {
      if (++rows % kRowsPerCheck == 0 && EscTyped()) return false;
      if (!by_rows) {
        for (int column = 0; column < extent_.column; ++column) {
          if (!Visit(visit, Position{column, row, page})) return false;
        }
        continue;
      }
      cells.clear();
      CellsOfRow(row, page, cells);
      for (const SourceCell& cell : cells) {
        if (!visit(cell)) return false;
      }
    }
  }
  return true;
}

// The row's records at once, then each cell that holds something.
void WorksheetSource::CellsOfRow(int row, int page, std::vector<SourceCell>& cells) const {
  const int column_axis = model::AxesOf(view_).column;
  std::vector<const std::uint8_t*> line(static_cast<std::size_t>(extent_.column));
  model::CellAddress address = AddressAt(Position{0, row, page});
  cells_->FindLine(address, column_axis, extent_.column, line.data());
  for (int column = 0; column < extent_.column; ++column) {
    const std::uint8_t* record = line[static_cast<std::size_t>(column)];
    if (IsEmptyKind(model::RecordKindByte(record))) continue;
    address.Set(column_axis, first_.column + column);
    cells.push_back(SourceCell{Position{column, row, page}, address, record});
  }
}

bool WorksheetSource::WalkStoredCells(const std::function<bool(const SourceCell&)>& visit, std::size_t stored) {
  // Row order as one key: page, row, column, nine bits each.
  std::vector<std::uint32_t> keys;
  keys.reserve(std::min<std::size_t>(stored, 1u << 20));
  const model::Block block{AddressAt({}), AddressAt(Position{extent_.column - 1, extent_.row - 1, extent_.page - 1})};
  const model::Block ordered = model::Normalised(block);
  cells_->ForEach([&](model::CellAddress address) {
    if (!model::BlockContains(ordered, address)) return;
    const auto column = static_cast<std::uint32_t>(model::ColumnOf(address, view_) - first_.column);
    const auto row = static_cast<std::uint32_t>(model::RowOf(address, view_) - first_.row);
    const auto page = static_cast<std::uint32_t>(model::PageOf(address, view_) - first_.page);
    keys.push_back((page << 18) | (row << 9) | column);
  });
  std::sort(keys.begin(), keys.end());
  std::size_t count = 0;
  for (std::uint32_t key : keys) {
    if (++count % (kRowsPerCheck * 64) == 0 && EscTyped()) return false;
    const Position at{static_cast<int>(key & 511), static_cast<int>((key >> 9) & 511), static_cast<int>(key >> 18)};
    if (!Visit(visit, at)) return false;
  }
  return true;
}

bool WorksheetSource::ForEachCell(const std::function<bool(const SourceCell&)>& visit) {
  const std::size_t positions = static_cast<std::size_t>(extent_.column) * static_cast<std::size_t>(extent_.row) *
                                static_cast<std::size_t>(extent_.page);
  const std::size_t stored = cells_->Count();
  if (positions <= kDenseRatio * std::max<std::size_t>(stored, 1)) return WalkEveryPosition(visit);
  return WalkStoredCells(visit, stored);
}

int WorksheetSource::ColumnWidth(int column, int page) const {
  const model::WorksheetSettings& settings = state_.Settings();
  return model::ColumnWidthOn(settings.CurrentView().widths, first_.page + page, first_.column + column,
                              settings.defaultColumnWidth);
}

std::vector<SourceName> WorksheetSource::Names() const {
  std::vector<SourceName> names;
  model::RangeNames& list = state_.worksheet.names;
  const int selected = list.SelectedList();
  list.SelectList(0);
  const model::Block block =
      model::Normalised({AddressAt({}), AddressAt(Position{extent_.column - 1, extent_.row - 1, extent_.page - 1})});
  for (const model::RangeName* name = list.First(); name != nullptr; name = name->next.get()) {
    if (!model::BlockContains(block, name->first) || !model::BlockContains(block, name->last)) continue;
    const auto relative = [this](model::CellAddress a) {
      return Position{model::ColumnOf(a, view_) - first_.column, model::RowOf(a, view_) - first_.row,
                      model::PageOf(a, view_) - first_.page};
    };
    names.push_back(SourceName{name->name, relative(name->first), relative(name->last)});
  }
  list.SelectList(selected);
  return names;
}

std::string WorksheetSource::FormulaText(const SourceCell& cell) const {
  return formula::FormulaText(cell.record, cell.address, text_context_);
}

std::string WorksheetSource::RowText(int row, int page) {
  if (page != display_page_) {
    display_page_ = page;
    const model::WorksheetSettings& settings = state_.Settings();
    display_.current_default = display::PageDefaultFormat(
        settings.CurrentView().pageFormats, first_.page + page,
        display::FormatPair{settings.defaultFormat, settings.defaultDecimals});
  }
  std::string text;
  bool spill = false;
  for (int column = 0; column < extent_.column; ++column) {
    const int width = ColumnWidth(column, page);
    if (width <= 0) continue;
    const model::CellAddress address = AddressAt(Position{column, row, page});
    const std::uint8_t* record = cells_->Find(address);
    const std::uint8_t kind = model::RecordKindByte(record);
    if (!spill && IsEmptyKind(kind)) {
      text.append(static_cast<std::size_t>(width), ' ');
      continue;
    }
    if (kind == static_cast<std::uint8_t>(model::CellKind::Number) ||
        kind == static_cast<std::uint8_t>(model::CellKind::Formula)) {
      const display::FormatPair format = display::EffectiveFormat(model::RecordFormat(record),
                                                                  model::RecordDecimals(record), display_.current_default);
      if (format.code != static_cast<std::uint8_t>(display::FormatCode::Label)) {
        spill = false;
        text += numbers_->Text(model::RecordValue(record), format, width);
        continue;
      }
    }
    text += display::CellDisplayText(display_, record, address, width, spill).text;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string WorksheetSource::AddressText(Position at) const { return model::AddressText(AddressAt(at), view_); }

}  // namespace exchange
