#include "frame/modules/print/display_rows.h"

#include "display/grid_geometry.h"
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

DisplayRows::DisplayRows(modules::ProgramState& state, bool setup_strings)
    : state_(state), view_(state.Settings().view), setup_strings_(setup_strings),
      numbers_(std::make_unique<display::NumberTextCache>()) {
  display_.characters = state.FormatCharacters();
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
  display::NumberDisplayOptions options;
  options.zero_suppression = display_.zero_suppression;
  numbers_->UseSettings(display_.characters, options);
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

void DisplayRows::AppendRow(std::string& out, std::span<const ColumnRun> runs, int row, int page) {
  UsePage(page);
  for (const ColumnRun& run : runs) {
    bool spill = false;
    for (int column = run.first; column <= run.last; ++column) {
      const int width = widths_[static_cast<std::size_t>(column)];
      if (width <= 0) continue;
      const model::CellAddress address = model::AddressInView(view_, column, row, page);
      const std::uint8_t* record = state_.worksheet.cells.FindCell(address);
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
          kind == static_cast<std::uint8_t>(model::CellKind::Formula)) {
        const display::FormatPair format = display::EffectiveFormat(model::RecordFormat(record),
                                                                    model::RecordDecimals(record),
                                                                    display_.current_default);
        if (format.code != static_cast<std::uint8_t>(display::FormatCode::Label)) {
          spill = false;
          out += numbers_->Text(model::RecordValue(record), format, width);
          continue;
        }
      }
      out += display::CellDisplayText(display_, record, address, width, spill).text;
    }
  }
}

}  // namespace print
