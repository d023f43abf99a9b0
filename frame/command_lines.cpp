// Whole columns, rows and pages of the current view: copying and moving
// them (a pointed source, then a pointed target), and inserting and
// deleting them (a count prompt on the view's axis). The cell work and the
// width bookkeeping are the structure operations'; these commands only ask.
#include <array>
#include <string_view>

#include "frame/commands.h"
#include "frame/count_prompt.h"
#include "frame/modules/command_codes.h"
#include "frame/pointing.h"

namespace frame {

namespace {

using Structure = formula::StructureOperations;

// Copy or move: per axis (column, row, page) the source prompt and the
// operation, then the target prompt.
struct PointedLineCommand {
  std::uint16_t help_topic;
  std::array<std::string_view, 3> source_prompts;
  std::string_view target_prompt;
  std::array<void (Structure::*)(const model::Block&, const model::Block&), 3> operations;
};

constexpr PointedLineCommand kCopyLines{
    modules::CommandTopicOf(modules::kCopyColumns),
    {"Copy which columns?:", "Copy which rows?:", "Copy which pages?:"},
    "Copy to where?:",
    {&Structure::CopyColumns, &Structure::CopyRows, &Structure::CopyPages}};
constexpr PointedLineCommand kMoveLines{
    modules::CommandTopicOf(modules::kMoveColumns),
    {"Move which columns?:", "Move which rows?:", "Move which pages?:"},
    "Move to where?:",
    {&Structure::MoveColumns, &Structure::MoveRows, &Structure::MovePages}};

// Insert or delete: per axis the count prompt and the operation, given the
// first pointed cell's position on the axis and the count.
using CountedOperation = void (*)(Structure& structure, int at, int count);
struct CountedLineCommand {
  std::uint16_t help_topic;
  std::array<std::string_view, 3> prompts;
  std::array<CountedOperation, 3> operations;
};

constexpr CountedLineCommand kInsertLines{
    modules::CommandTopicOf(modules::kInsertColumns),
    {"Insert how many columns? ", "Insert how many rows? ", "Insert how many pages? "},
    {[](Structure& s, int at, int n) { s.InsertColumns(at, n); }, [](Structure& s, int at, int n) { s.InsertRows(at, n); },
     [](Structure& s, int at, int n) { s.InsertPages(at, n); }}};
constexpr CountedLineCommand kDeleteLines{
    modules::CommandTopicOf(modules::kDeleteColumns),
    {"Delete how many columns? ", "Delete how many rows? ", "Delete how many pages? "},
    {[](Structure& s, int at, int n) { s.DeleteColumns(at, n); }, [](Structure& s, int at, int n) { s.DeleteRows(at, n); },
     [](Structure& s, int at, int n) { s.DeletePages(at, n); }}};

std::size_t AxisIndex(LineAxis axis) { return static_cast<std::size_t>(axis); }

// The source block, then the target block, both pointed from the current
// cell; the operation runs unless either prompt was cancelled.
std::uint8_t RunPointed(Program& program, const PointedLineCommand& command, LineAxis axis) {
  program.state.SetHelpTopic(command.help_topic);
  model::Block source = CurrentCellBlock(program);
  if (BlockPrompt(program, false, command.source_prompts[AxisIndex(axis)], source.first, source.last)) {
    return kStayInMenu;
  }
  model::Block target = CurrentCellBlock(program);
  if (BlockPrompt(program, false, command.target_prompt, target.first, target.last)) return kStayInMenu;
  (program.state.structure.*command.operations[AxisIndex(axis)])(source, target);
  return kCommandDone;
}

// The count is asked for first; the structure operations then refuse (with
// the protection error) while protection is on.
std::uint8_t RunCounted(Program& program, const CountedLineCommand& command, LineAxis axis) {
  program.state.SetHelpTopic(command.help_topic);
  int count = 1;
  model::CellAddress first;
  if (CountPrompt(program, command.prompts[AxisIndex(axis)], static_cast<int>(axis), count, first)) {
    return kStayInMenu;
  }
  const model::ViewAxes& axes = model::AxesOf(program.Settings().view);
  const int stored = axis == LineAxis::Column ? axes.column : axis == LineAxis::Row ? axes.row : axes.page;
  command.operations[AxisIndex(axis)](program.state.structure, first.Get(stored), count);
  return kCommandDone;
}

}  // namespace

std::uint8_t CopyLines(Program& program, LineAxis axis) { return RunPointed(program, kCopyLines, axis); }
std::uint8_t MoveLines(Program& program, LineAxis axis) { return RunPointed(program, kMoveLines, axis); }
std::uint8_t InsertLines(Program& program, LineAxis axis) { return RunCounted(program, kInsertLines, axis); }
std::uint8_t DeleteLines(Program& program, LineAxis axis) { return RunCounted(program, kDeleteLines, axis); }

}  // namespace frame
