// Undo and redo at the level of the program: the steps of the undo journal
// opened around each command, entry and function key, the program's own
// state kept with each step, and the undo and redo commands themselves.
//
// A step is opened by UndoStep around one command (the dispatcher), one
// entry or edit at the ready state, one function key, or one macro run;
// steps opened inside an open one join it. A step that changed nothing is
// dropped; a retrieved or new worksheet clears the history.
#pragma once

#include <cstdint>
#include <string>

#include "frame/program.h"
#include "macro/key_names.h"
#include "model/undo_journal.h"
#include "platform/console.h"

namespace frame {

// Undo: Alt+Backspace. Redo: Alt+period. Neither starts a macro, and
// neither means anything at the ready state, in the line editors, the menus
// or the pickers.
inline constexpr platform::KeyPair kUndoKey = macro::ExtendedKeyNamed("AltBkSp");
inline constexpr platform::KeyPair kRedoKey = macro::ExtendedKeyNamed("Alt.");

// The budget from TBLITE_UNDO_MB (megabytes, 0 turns the history off) and
// TBLITE_UNDO_STEPS, and the program's side of each step.
void InstallUndo(Program& program);

// The label of a menu command: the words of its menu path ("Block Erase").
std::string CommandLabel(std::uint16_t code);

class UndoStep {
 public:
  UndoStep(Program& program, std::string label, model::RecalcAfter recalc = model::RecalcAfter::kNone,
           model::CellAddress at = {});
  ~UndoStep();
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  Program& program_;
};

// A block a command's prompt was answered with: named in the step's label
// (the first one only), and checked against the budget before the command
// changes it; a block too large says so now and the history is cleared.
void NoteCommandBlock(Program& program, const model::Block& block);

// A macro run is one step: called after each turn of the ready state, it
// opens the step when a macro has started and closes it when every macro
// has ended.
void FollowMacroRun(Program& program);

void UndoLast(Program& program);
void RedoLast(Program& program);

}  // namespace frame
