// Formats of the current cell, of a block, the worksheet default and the
// page default, and the label alignment commands.
#include <string_view>

#include "display/grid.h"
#include "display/value_format.h"
#include "formula/block_ops.h"
#include "frame/commands.h"
#include "frame/prompts.h"
#include "model/cell_record.h"

namespace frame {

namespace {

constexpr std::string_view kDecimalsPrompt = "How many decimal places?";
constexpr std::string_view kBlockFormatPrompt = "Block to format:";
constexpr std::string_view kBlockAlignPrompt = "Define block to justify:";
constexpr long kMaxDecimals = 11;

constexpr bool TakesDecimals(std::uint8_t format) {
  return display::IsFormatCode(format) && display::kFormatTable[format].takes_decimals;
}
// The page formats ask for decimals only for the plain fixed, currency and
// percent forms (with and without separators).
constexpr bool PageFormatTakesDecimals(std::uint8_t format) {
  return TakesDecimals(format) && !display::kFormatTable[format].parenthesised;
}

constexpr std::uint8_t kLabelKind = static_cast<std::uint8_t>(model::CellKind::Text);
// Kind 6 counts as a label too for the alignment of the current cell.
constexpr std::uint8_t kOldLabelKind = 6;

}  // namespace

void ShowCurrentPage(Program& program) {
  const model::WorksheetSettings& settings = program.Settings();
  program.state.grid->ShowPage(model::PageOf(settings.currentCell, settings.view));
}

// Esc at the decimals keeps the cell's decimals but still sets the format,
// and the menu stays.
std::uint8_t FormatCell(Program& program, std::uint8_t format) {
  if (!display::IsFormatCode(format)) return kCommandDone;
  model::CellStore& cells = program.Worksheet().cells;
  const model::CellAddress current = program.state.CurrentCell();
  long decimals = model::RecordDecimals(cells.FindCell(current));
  bool cancelled = false;
  if (TakesDecimals(format)) cancelled = NumberPrompt(program, kDecimalsPrompt, decimals, 0, kMaxDecimals, decimals);
  const std::uint8_t* record = cells.FindCell(current);
  const auto format_byte = static_cast<std::uint8_t>((model::RecordFormat(record) & model::kUnprotectedBit) | format);
  cells.SetCellFormat(current, record, format_byte, static_cast<std::uint8_t>(decimals));
  SetModified(program);
  return ResultOf(cancelled);
}

// The decimals (from the worksheet default) come before the block; every
// position of the block takes the format and keeps its unprotected bit.
std::uint8_t FormatBlock(Program& program, std::uint8_t format) {
  if (!display::IsFormatCode(format)) return kCommandDone;
  long decimals = program.Settings().defaultDecimals;
  if (TakesDecimals(format) && NumberPrompt(program, kDecimalsPrompt, decimals, 0, kMaxDecimals, decimals)) {
    return kStayInMenu;
  }
  model::Block block;
  if (!PointBlock(program, true, kBlockFormatPrompt, block)) return kStayInMenu;
  formula::BlockOperations& walks = program.state.block_operations;
  walks.formatDecimals = static_cast<std::uint8_t>(decimals);
  walks.DenseWalk(block, formula::Request(formula::BlockOperation::Format, format));
  SetModified(program);
  return kCommandDone;
}

std::uint8_t DefaultFormat(Program& program, std::uint8_t format) {
  if (!display::IsFormatCode(format)) return kCommandDone;
  model::WorksheetSettings& settings = program.Settings();
  long decimals = settings.defaultDecimals;
  if (TakesDecimals(format) && NumberPrompt(program, kDecimalsPrompt, decimals, 0, kMaxDecimals, decimals)) {
    return kStayInMenu;
  }
  settings.defaultFormat = format;
  settings.defaultDecimals = static_cast<std::uint8_t>(decimals);
  ShowCurrentPage(program);
  SetModified(program);
  return kCommandDone;
}

// Format 0 removes the page's own default.
std::uint8_t PageFormat(Program& program, std::uint8_t format) {
  if (!display::IsFormatCode(format)) return kCommandDone;
  display::WorksheetGrid& grid = *program.state.grid;
  long decimals = grid.CurrentDefault().decimals;
  if (PageFormatTakesDecimals(format) &&
      NumberPrompt(program, kDecimalsPrompt, decimals, 0, kMaxDecimals, decimals)) {
    return kStayInMenu;
  }
  const model::WorksheetSettings& settings = program.Settings();
  grid.SetPageFormat(settings.view, model::PageOf(settings.currentCell, settings.view), format,
                     static_cast<int>(decimals));
  SetModified(program);
  return kCommandDone;
}

// The alignment prefix of the current cell's label.
std::uint8_t AlignCell(Program& program, std::uint8_t item) {
  if (item >= model::kLabelPrefixes.size()) return kCommandDone;
  model::CellStore& cells = program.Worksheet().cells;
  const model::CellAddress current = program.state.CurrentCell();
  const std::uint8_t* record = cells.FindCell(current);
  const std::uint8_t kind = model::RecordKindByte(record);
  if ((kind != kLabelKind && kind != kOldLabelKind) || model::TextLength(record) == 0) return kCommandDone;
  model::CellRecord copy = model::CellRecord::Copy(record);
  model::TextPart(copy.data())[0] = static_cast<std::uint8_t>(model::kLabelPrefixes[item]);
  cells.StoreCell(current, copy.data());
  return kCommandDone;
}

// The alignment prefix of every label of a block.
std::uint8_t AlignBlock(Program& program, std::uint8_t item) {
  if (item >= model::kLabelPrefixes.size()) return kCommandDone;
  model::Block block;
  if (!PointBlock(program, true, kBlockAlignPrompt, block)) return kStayInMenu;
  program.state.block_operations.SparseWalk(block, formula::Request(formula::BlockOperation::Alignment, item));
  SetModified(program);
  return kCommandDone;
}

std::uint8_t DefaultAlignment(Program& program, std::uint8_t item) {
  if (item >= model::kLabelPrefixes.size()) return kCommandDone;
  program.Settings().labelAlignment = item;
  SetModified(program);
  return kCommandDone;
}

}  // namespace frame
