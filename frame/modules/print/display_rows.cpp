#include "frame/modules/print/display_rows.h"

#include "display/grid_geometry.h"
#include "formula/block_walk.h"
#include "formula/formula_text.h"
#include "frame/modules/print/print_setup_extras.h"
#include "model/cell_record.h"
#include "model/column_widths.h"

namespace print {
namespace {

constexpr bool IsEmptyKind(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(model::CellKind::Blank) ||
         kind == static_cast<std::uint8_t>(model::CellKind::Format);
}

}  // namespace

DisplayRows::DisplayRows(modules::ProgramState& state, bool setup_strings, bool formulas_shown)
    : state_(state), view_(state.Settings().view), setup_strings_(setup_strings),
      number_options_{state.Settings().zeroSuppression} {
  display_.characters = state.FormatCharacters();
  display_.formulas_shown = formulas_shown;
  display_.zero_suppression = state.Settings().zeroSuppression;
  display_.view = view_;
  display_.find_cell = [this](model::CellAddress address) { return state_.worksheet.cells.FindCell(address); };
  display_.column_width = [this](int column) {
    return column >= 0 && column <= model::kMaxCoordinate ? ColumnWidth(column, page_) : 0;
  };
  display_.formula_text = [this](const std::uint8_t* record, model::CellAddress address) {
    std::string text = formula::FormulaText(record, address, state_.FormulaTextContext());
    if (!text.empty() && text.front() == '=') text.erase(0, 1);
    return text;
  };
  if (setup_strings_) {
    for (int k = 1; k <= modules::kSetupNameCount; ++k)
      setup_bytes_[static_cast<std::size_t>(k)] = SetupStringBytes(SetupString(state.print_setup, k));
  }
}

int DisplayRows::ColumnWidth(int column, int page) const {
  const model::WorksheetSettings& settings = state_.Settings();
  return model::ColumnWidthOn(settings.CurrentView().widths, page, column, settings.defaultColumnWidth);
}

int DisplayRows::RunWidth(ColumnRun run, int page) const {
  int width = 0;
  for (int column = run.first; column <= run.last; ++column) width += ColumnWidth(column, page);
  return width;
}

void DisplayRows::UsePage(int page) {
  if (page == page_) return;
  page_ = page;
  for (std::size_t column = 0; column < widths_.size(); ++column)
    widths_[column] = static_cast<std::int16_t>(ColumnWidth(static_cast<int>(column), page));
  const model::WorksheetSettings& settings = state_.Settings();
  display_.current_default = display::PageDefaultFormat(
      settings.CurrentView().pageFormats, page, display::FormatPair{settings.defaultFormat, settings.defaultDecimals});
}

void DisplayRows::ReadBlock(ColumnRun run, int first_row, int last_row, int page) {
  read_.columns = run;
  read_.first_row = first_row;
  read_.last_row = last_row;
  read_.page = page;
  read_.handles.assign(run.Empty() || last_row < first_row
                           ? 0
                           : static_cast<std::size_t>(run.last - run.first + 1) *
                                 static_cast<std::size_t>(last_row - first_row + 1),
                       model::kNoRecord);
  if (read_.handles.empty()) return;
  const model::Block block = formula::ClampedBlock(
      {model::AddressInView(view_, run.first, first_row, page), model::AddressInView(view_, run.last, last_row, page)});
  // A cell's place in the table is a sum over its three coordinates: one
  // step a column, a row's length a row, nothing for the page.
  const auto row_length = static_cast<std::ptrdiff_t>(run.last - run.first + 1);
  const model::ViewAxes& axes = model::AxesOf(view_);
  std::array<std::ptrdiff_t, 3> steps{};
  steps[static_cast<std::size_t>(axes.column)] = 1;
  steps[static_cast<std::size_t>(axes.row)] = row_length;
  const std::ptrdiff_t origin = run.first + first_row * row_length;
  model::RecordHandle* table = read_.handles.data();
  formula::ReadingSparseWalk(state_.worksheet.cells, block, [&](model::CellAddress address, model::RecordHandle handle) {
    table[address.axis1 * steps[0] + address.axis2 * steps[1] + address.axis3 * steps[2] - origin] = handle;
  });
}

const model::RecordHandle* DisplayRows::ReadRow(ColumnRun run, int row, int page) const {
  if (page != read_.page || row < read_.first_row || row > read_.last_row || run.first < read_.columns.first ||
      run.last > read_.columns.last)
    return nullptr;
  const auto row_length = static_cast<std::size_t>(read_.columns.last - read_.columns.first + 1);
  return read_.handles.data() + static_cast<std::size_t>(row - read_.first_row) * row_length +
         static_cast<std::size_t>(run.first - read_.columns.first);
}

void DisplayRows::PrefetchRow(ColumnRun run, int row, int page) const {
  const model::RecordHandle* handles = ReadRow(run, row, page);
  if (handles == nullptr) return;
  const model::ConventionalHeap& heap = state_.worksheet.cells.Heap();
  for (int column = 0; column <= run.last - run.first; ++column)
    if (handles[column] != model::kNoRecord) __builtin_prefetch(heap.Address(handles[column]));
}

void DisplayRows::AppendRow(std::string& out, std::span<const ColumnRun> runs, int row, int page) {
  UsePage(page);
  model::CellStore& cells = state_.worksheet.cells;
  for (const ColumnRun& run : runs) {
    bool spill = false;
    const model::RecordHandle* handles = ReadRow(run, row, page);
    if (handles != nullptr && !cells.UsesPool()) PrefetchRow(run, row + 1, page);
    for (int column = run.first; column <= run.last; ++column) {
      const int width = widths_[static_cast<std::size_t>(column)];
      if (width <= 0) continue;
      const std::uint8_t* record = nullptr;
      if (handles != nullptr) {
        const model::RecordHandle handle = handles[column - run.first];
        record = handle == model::kNoRecord ? cells.EmptyRecord() : cells.MapIndexedRecord(handle);
      } else {
        record = cells.FindCell(model::AddressInView(view_, column, row, page));
      }
      const std::uint8_t kind = model::RecordKindByte(record);
      if (IsEmptyKind(kind)) {
        if (!spill) {
          out.append(static_cast<std::size_t>(width), ' ');
          continue;
        }
      } else if (setup_strings_) {
        const std::uint8_t setup = model::RecordSetupIndex(record);
        if (setup >= 1 && setup <= modules::kSetupNameCount) out += setup_bytes_[setup];
      }
      if (kind == static_cast<std::uint8_t>(model::CellKind::Number) ||
          (kind == static_cast<std::uint8_t>(model::CellKind::Formula) && !display_.formulas_shown)) {
        const display::FormatPair format = display::EffectiveFormat(model::RecordFormat(record),
                                                                    model::RecordDecimals(record),
                                                                    display_.current_default);
        if (format.code != static_cast<std::uint8_t>(display::FormatCode::Label)) {
          spill = false;
          display::AppendNumberCellText(out, model::RecordValue(record), format, width, display_.characters,
                                        number_options_, {});
          continue;
        }
      }
      out += display::CellDisplayText(display_, record, model::AddressInView(view_, column, row, page), width, spill)
                 .text;
    }
  }
}

}  // namespace print
