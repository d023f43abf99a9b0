// The block commands: erasing a block, copying and moving the current cell
// and blocks, fill and modify by equation, values, and the calc block.
// Each points its blocks from the current cell and acts on them through the
// block walks; moves go through the structure operations, so that the
// references into the moved cells and the stored blocks follow them.
#include <string>
#include <string_view>

#include "formula/block_ops.h"
#include "frame/commands.h"
#include "frame/modules/command_codes.h"
#include "frame/pointing.h"
#include "frame/prompts.h"

namespace frame {

namespace {

using formula::BlockOperation;
using formula::Request;

constexpr std::string_view kEraseBlockPrompt = "Define block to erase:";
constexpr std::string_view kCopyCellPrompt = "Copy the current cell to what block?:";
constexpr std::string_view kMoveCellPrompt = "Move the current cell where?:";
constexpr std::string_view kCopyFromPrompt = "Copy what block?:";
constexpr std::string_view kCopyToPrompt = "Copy to where?:";
constexpr std::string_view kMoveFromPrompt = "Move what block?:";
constexpr std::string_view kMoveToPrompt = "Move to where?:";
constexpr std::string_view kValuesPrompt = "Block to change to values:";
constexpr std::string_view kCalcBlockPrompt = "Calc block?:";
constexpr std::string_view kEquationPrompt = "Equation";
constexpr int kEquationLength = 64;
// The equation an empty answer stands for: each cell's substitution value.
constexpr std::string_view kDefaultEquation = "=#";

constexpr std::uint16_t kCopyCellHelpTopic = modules::CommandTopicOf(modules::kCopyCell);
constexpr std::uint16_t kCopyBlockHelpTopic = modules::CommandTopicOf(modules::kCopyBlock);
constexpr std::uint16_t kMoveHelpTopic = modules::CommandTopicOf(modules::kMoveBlock);
constexpr std::uint16_t kFillHelpTopic = modules::CommandTopicOf(modules::kFill);
constexpr std::uint16_t kModifyHelpTopic = modules::CommandTopicOf(modules::kModify);
constexpr std::uint16_t kValuesHelpTopic = modules::CommandTopicOf(modules::kValues);

// The two blocks of a copy or move, each pointed from the current cell;
// false when either prompt was cancelled.
bool PointSourceAndTarget(Program& program, std::uint16_t help_topic, std::string_view source_prompt,
                          std::string_view target_prompt, model::Block& source, model::Block& target) {
  program.state.SetHelpTopic(help_topic);
  return PointBlock(program, false, source_prompt, source) && PointBlock(program, false, target_prompt, target);
}

// The answer of the "Equation" prompt as a formula text.
std::string EquationOf(std::string_view answer) {
  if (answer.empty()) return std::string(kDefaultEquation);
  if (answer.front() == '=') return std::string(answer);
  return "=" + std::string(answer);
}

// Fill (dense) or modify (sparse) the pointed block by an equation. An
// equation that does not compile shows its error and is emptied by the
// walk; the prompt then opens again on the answer, until one compiles or
// Esc.
std::uint8_t ByEquation(Program& program, std::uint16_t help_topic, std::string_view what, bool fill) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(help_topic);
  model::Block block;
  if (!PointBlock(program, true, "Block to " + std::string(what) + ": ", block)) return kStayInMenu;
  std::string answer;
  for (;;) {
    std::string typed;
    if (StringPrompt(program, kEquationPrompt, answer, kEquationLength, typed)) return kStayInMenu;
    answer = typed;
    formula::BlockOperations& walks = state.BlockWalks();
    state.block_formulas.equation = EquationOf(answer);
    if (fill) {
      walks.DenseWalk(block, Request(BlockOperation::FillEquation));
    } else {
      walks.SparseWalk(block, Request(BlockOperation::ModifyEquation));
    }
    if (!state.block_formulas.equation.empty()) break;
  }
  SetModified(program);
  return kCommandDone;
}

}  // namespace

bool PointBlock(Program& program, bool anchored, std::string_view prompt, model::Block& block) {
  block = CurrentCellBlock(program);
  return !BlockPrompt(program, anchored, prompt, block.first, block.last);
}

std::uint8_t EraseBlock(Program& program, std::uint8_t item) {
  model::Block block;
  if (!PointBlock(program, true, kEraseBlockPrompt, block)) return kStayInMenu;
  program.state.block_operations.SparseWalk(block, Request(BlockOperation::Erase, item));
  return kCommandDone;
}

// Esc leaves the block at the current cell, which the copy skips: nothing
// changes and the menu stays.
std::uint8_t CopyCell(Program& program) {
  program.state.SetHelpTopic(kCopyCellHelpTopic);
  model::Block block;
  const bool pointed = PointBlock(program, false, kCopyCellPrompt, block);
  program.state.block_operations.DenseWalk(block, Request(BlockOperation::FillCurrent));
  return ResultOf(!pointed);
}

// The current cell goes to the pointed block's first corner; after Esc that
// is the current cell itself, and the cell stays where it is.
std::uint8_t MoveCell(Program& program) {
  program.state.SetHelpTopic(kMoveHelpTopic);
  model::Block block;
  const bool pointed = PointBlock(program, false, kMoveCellPrompt, block);
  if (block.first != program.state.CurrentCell()) program.state.structure.Move(CurrentCellBlock(program), block.first);
  return ResultOf(!pointed);
}

// Every position of the target block is an origin of one copy, the first
// axis outermost; the copies stop at a cell that cannot be stored.
std::uint8_t CopyBlock(Program& program) {
  model::Block source;
  model::Block target;
  if (!PointSourceAndTarget(program, kCopyBlockHelpTopic, kCopyFromPrompt, kCopyToPrompt, source, target)) {
    return kStayInMenu;
  }
  formula::BlockOperations& walks = program.state.block_operations;
  for (int a1 = target.first.axis1; a1 <= target.last.axis1; ++a1) {
    for (int a2 = target.first.axis2; a2 <= target.last.axis2; ++a2) {
      for (int a3 = target.first.axis3; a3 <= target.last.axis3; ++a3) {
        walks.targetOrigin = model::CellAddress{static_cast<std::int16_t>(a1), static_cast<std::int16_t>(a2),
                                                static_cast<std::int16_t>(a3)};
        walks.DenseWalk(source, Request(BlockOperation::Copy));
        // A cell that could not be stored, or Esc at the keyboard, ends
        // the repeated copies; the copies made so far stay.
        if (walks.ErrorStop() || program.keys.EscTyped()) return kCommandDone;
      }
    }
  }
  return kCommandDone;
}

// The block's first corner lands on the first corner of the second block.
std::uint8_t MoveBlock(Program& program) {
  model::Block source;
  model::Block target;
  if (!PointSourceAndTarget(program, kMoveHelpTopic, kMoveFromPrompt, kMoveToPrompt, source, target)) {
    return kStayInMenu;
  }
  program.state.structure.Move(source, target.first);
  return kCommandDone;
}

std::uint8_t FillBlock(Program& program) { return ByEquation(program, kFillHelpTopic, "fill", true); }

std::uint8_t ModifyBlock(Program& program) { return ByEquation(program, kModifyHelpTopic, "modify", false); }

std::uint8_t BlockValues(Program& program) {
  program.state.SetHelpTopic(kValuesHelpTopic);
  model::Block block;
  if (!PointBlock(program, true, kValuesPrompt, block)) return kStayInMenu;
  program.state.BlockWalks().SparseWalk(block, Request(BlockOperation::Values));
  return kCommandDone;
}

// Pointing starts at the current cell; Esc leaves the calc block as it was.
std::uint8_t CalcBlock(Program& program) {
  formula::Recalculation& recalc = program.state.recalc;
  model::Block block = recalc.CalcBlock();
  if (BlockPrompt(program, false, kCalcBlockPrompt, block.first, block.last)) return kStayInMenu;
  recalc.SetCalcBlock(block);
  return kCommandDone;
}

}  // namespace frame
