// Whole columns, rows and pages of the current view: copying and moving
// them (a pointed source, then a pointed target), and inserting and
// deleting them (a count prompt on the view's axis). The cell work and the
// width bookkeeping are the structure operations'; these commands only ask.
#include <array>
#include <string_view>

#include "frame/commands.h"
#include "frame/count_prompt.h"
#include "frame/pointing.h"

namespace frame {

namespace {

constexpr std::uint16_t kCopyLinesHelpTopic = 41;
constexpr std::uint16_t kMoveLinesHelpTopic = 70;
constexpr std::uint16_t kInsertHelpTopic = 53;
constexpr std::uint16_t kDeleteHelpTopic = 54;

constexpr std::string_view kCopyTargetPrompt = "Copy to where?:";
constexpr std::string_view kMoveTargetPrompt = "Move to where?:";

// Per axis (column, row, page): the source prompts and the count prompts.
constexpr std::array<std::string_view, 3> kCopySourcePrompts{"Copy which columns?:", "Copy which rows?:",
                                                             "Copy which pages?:"};
constexpr std::array<std::string_view, 3> kMoveSourcePrompts{"Move which columns?:", "Move which rows?:",
                                                             "Move which pages?:"};
constexpr std::array<std::string_view, 3> kInsertPrompts{"Insert how many columns? ", "Insert how many rows? ",
                                                         "Insert how many pages? "};
constexpr std::array<std::string_view, 3> kDeletePrompts{"Delete how many columns? ", "Delete how many rows? ",
                                                         "Delete how many pages? "};

std::size_t AxisIndex(LineAxis axis) { return static_cast<std::size_t>(axis); }

// The source block, then the target block, both from the current cell.
// False when either prompt was cancelled.
bool AskSourceAndTarget(Program& program, std::string_view source_prompt, std::string_view target_prompt,
                        model::Block& source, model::Block& target) {
  source = CurrentCellBlock(program);
  if (BlockPrompt(program, false, source_prompt, source.first, source.last)) return false;
  target = CurrentCellBlock(program);
  return !BlockPrompt(program, false, target_prompt, target.first, target.last);
}

}  // namespace

std::uint8_t CopyLines(Program& program, LineAxis axis) {
  program.state.SetHelpTopic(kCopyLinesHelpTopic);
  model::Block source;
  model::Block target;
  if (!AskSourceAndTarget(program, kCopySourcePrompts[AxisIndex(axis)], kCopyTargetPrompt, source, target)) {
    return kStayInMenu;
  }
  formula::StructureOperations& structure = program.state.structure;
  switch (axis) {
    case LineAxis::Column: structure.CopyColumns(source, target); break;
    case LineAxis::Row: structure.CopyRows(source, target); break;
    case LineAxis::Page: structure.CopyPages(source, target); break;
  }
  return kCommandDone;
}

std::uint8_t MoveLines(Program& program, LineAxis axis) {
  program.state.SetHelpTopic(kMoveLinesHelpTopic);
  model::Block source;
  model::Block target;
  if (!AskSourceAndTarget(program, kMoveSourcePrompts[AxisIndex(axis)], kMoveTargetPrompt, source, target)) {
    return kStayInMenu;
  }
  formula::StructureOperations& structure = program.state.structure;
  switch (axis) {
    case LineAxis::Column: structure.MoveColumns(source, target); break;
    case LineAxis::Row: structure.MoveRows(source, target); break;
    case LineAxis::Page: structure.MovePages(source, target); break;
  }
  return kCommandDone;
}

// The structure operations refuse (and show the protection error) while
// protection is on; the count is asked for first either way.
std::uint8_t InsertLines(Program& program, LineAxis axis) {
  program.state.SetHelpTopic(kInsertHelpTopic);
  int count = 1;
  model::CellAddress first;
  if (CountPrompt(program, kInsertPrompts[AxisIndex(axis)], static_cast<int>(axis), count, first)) return kStayInMenu;
  formula::StructureOperations& structure = program.state.structure;
  const model::View view = program.Settings().view;
  switch (axis) {
    case LineAxis::Column: structure.InsertColumns(model::ColumnOf(first, view), count); break;
    case LineAxis::Row: structure.InsertRows(model::RowOf(first, view), count); break;
    case LineAxis::Page: structure.InsertPages(model::PageOf(first, view), count); break;
  }
  return kCommandDone;
}

// Deleting pages starts at the current page whatever was pointed.
std::uint8_t DeleteLines(Program& program, LineAxis axis) {
  program.state.SetHelpTopic(kDeleteHelpTopic);
  int count = 1;
  model::CellAddress first;
  if (CountPrompt(program, kDeletePrompts[AxisIndex(axis)], static_cast<int>(axis), count, first)) return kStayInMenu;
  formula::StructureOperations& structure = program.state.structure;
  const model::View view = program.Settings().view;
  switch (axis) {
    case LineAxis::Column: structure.DeleteColumns(model::ColumnOf(first, view), count); break;
    case LineAxis::Row: structure.DeleteRows(model::RowOf(first, view), count); break;
    case LineAxis::Page: structure.DeletePages(count); break;
  }
  return kCommandDone;
}

}  // namespace frame
