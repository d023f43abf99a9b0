/*
 * Gathers what a chart is drawn from: CollectGraphInput copies the type and style, then reads the
 * cells of the X range and of each defined series range. The ranges share one walk, which gives an
 * entry even for a missing cell, so the nth point of a series keeps its place beside the nth X
 * entry. GraphNumberText supplies the chart's number formatting with the program's format
 * characters, and GraphErrorNumber turns chart errors into the program's error numbers.
 */
#include "frame/modules/graph/graph_data.h"

#include "display/value_format.h"
#include "model/cell_record.h"

namespace graph {
namespace {

constexpr int kAxisWidth = 12;
constexpr int kGeneralFormat = 17;
constexpr int kCurrencyFormat = 2;
constexpr int kPercentFormat = 3;
constexpr int kLabelWidth = 20;

// The addresses of a block in reading order: page by page, along the longer
// of its two other sides first.
template <typename Visit>
void ForEachPosition(const model::Block& block, Visit visit) {
  model::Block b = block;
  model::Normalise(b);
  // Axis 1 is the column and axis 2 the row. A block 5 columns wide and 2 rows high compares 4
  // with 1 and is read row by row; with equal sides it goes column by column.
  const bool by_rows = b.last.axis1 - b.first.axis1 > b.last.axis2 - b.first.axis2;
  std::size_t count = 0;
  for (int page = b.first.axis3; page <= b.last.axis3; ++page) {
    const int outer_first = by_rows ? b.first.axis2 : b.first.axis1;
    const int outer_last = by_rows ? b.last.axis2 : b.last.axis1;
    const int inner_first = by_rows ? b.first.axis1 : b.first.axis2;
    const int inner_last = by_rows ? b.last.axis1 : b.last.axis2;
    for (int outer = outer_first; outer <= outer_last; ++outer) {
      for (int inner = inner_first; inner <= inner_last; ++inner) {
        // The count runs on across pages, so kMaxPoints limits the whole block; the cells beyond
        // it are left out without an error.
        if (count++ >= kMaxPoints) return;
        const int column = by_rows ? inner : outer;
        const int row = by_rows ? outer : inner;
        visit(model::CellAddress{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
                                 static_cast<std::int16_t>(page)});
      }
    }
  }
}

// A formula counts by its value just as a number does, and an error keeps a kind of its own. Other
// kinds, text among them, give a default point.
chart::Point PointOf(const std::uint8_t* record) {
  switch (model::RecordKindByte(record)) {
    case static_cast<std::uint8_t>(model::CellKind::Number):
    case static_cast<std::uint8_t>(model::CellKind::Formula):
      return chart::Point{chart::PointKind::kNumber, model::RecordValue(record).ToDouble()};
    case static_cast<std::uint8_t>(model::CellKind::Error): return chart::Point{chart::PointKind::kError, 0};
    default: return chart::Point{};
  }
}

std::string LabelOf(const modules::ProgramState& state, const std::uint8_t* record) {
  const std::uint8_t kind = model::RecordKindByte(record);
  if (kind == static_cast<std::uint8_t>(model::CellKind::Text)) {
    const std::string_view text = model::RecordText(record);
    // substr(1) on an empty view would throw, hence the test.
    return std::string(text.empty() ? text : text.substr(1));  // without its alignment prefix
  }
  if (kind == static_cast<std::uint8_t>(model::CellKind::TxtForm)) return std::string(model::RecordText(record));
  if (kind == static_cast<std::uint8_t>(model::CellKind::Number) ||
      kind == static_cast<std::uint8_t>(model::CellKind::Formula)) {
    // Only the low seven bits choose the format, and 0 falls back to the general one: 0x82 gives
    // 2, while 0x80 gives 0 and so kGeneralFormat.
    const int format = model::RecordFormat(record) & 0x7F;
    return display::FormatNumberText(model::RecordValue(record), format == 0 ? kGeneralFormat : format,
                                     model::RecordDecimals(record), kLabelWidth, state.FormatCharacters());
  }
  if (kind == static_cast<std::uint8_t>(model::CellKind::Error)) return "ERR";
  return {};
}

}  // namespace

chart::GraphInput CollectGraphInput(modules::ProgramState& state, const modules::GraphSettings& settings) {
  chart::GraphInput input;
  input.type = settings.type;
  input.style = settings.style;
  model::CellStore& cells = state.worksheet.cells;
  if (settings.defined[modules::kXRange]) {
    ForEachPosition(settings.ranges[modules::kXRange], [&](model::CellAddress address) {
      const std::uint8_t* record = cells.FindCell(address);
      // Label and value are added together for each position, so the two lists stay the same
      // length.
      input.x_labels.push_back(record != nullptr ? LabelOf(state, record) : std::string());
      input.x_values.push_back(record != nullptr ? PointOf(record) : chart::Point{});
    });
  }
  for (int s = 0; s < chart::kSeriesCount; ++s) {
    // Range 0 is the X range, so series 0 reads range 1.
    const std::size_t range = static_cast<std::size_t>(s + 1);
    chart::Series& series = input.series[static_cast<std::size_t>(s)];
    // The legend is copied before the test below, so an undefined series carries its legend too.
    series.legend = settings.legends[static_cast<std::size_t>(s)];
    if (!settings.defined[range]) continue;
    series.defined = true;
    ForEachPosition(settings.ranges[range], [&](model::CellAddress address) {
      const std::uint8_t* record = cells.FindCell(address);
      series.points.push_back(record != nullptr ? PointOf(record) : chart::Point{});
    });
  }
  return input;
}

chart::NumberText GraphNumberText(const modules::ProgramState& state) {
  // The function returned holds its own copy of the characters and does not refer to `state` when
  // called later.
  return [characters = state.FormatCharacters()](double value, chart::NumberUse use) {
    const real::Real number = real::Real::FromDouble(value);
    switch (use) {
      case chart::NumberUse::kAxis:
      case chart::NumberUse::kValue:
        return display::FormatNumberText(number, kGeneralFormat, 0, kAxisWidth, characters);
      case chart::NumberUse::kCurrency:
        return display::FormatNumberText(number, kCurrencyFormat, 2, kLabelWidth, characters);
      case chart::NumberUse::kPercent:
        return display::FormatNumberText(number, kPercentFormat, 1, kLabelWidth, characters);
    }
    return std::string();
  };
}

int GraphErrorNumber(chart::GraphError error) {
  switch (error) {
    case chart::GraphError::kNone: return 0;
    case chart::GraphError::kNoData: return kNoDataError;
    case chart::GraphError::kNoPositiveSlice: return kNoSliceError;
    case chart::GraphError::kNoXValues: return kNoXValuesError;
    case chart::GraphError::kBadScale: return kBadScaleError;
  }
  // Reached only by a value outside the enumerators above; it still gives an error number, not the
  // 0 that stands for no error.
  return kNoDataError;
}

}  // namespace graph
