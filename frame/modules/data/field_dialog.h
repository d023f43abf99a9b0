// The framed dialog the data commands set their settings in: a column of
// fields, each a label with its value beside it. Up and Down (Home, End)
// move between the fields, a field's pick letter moves to it and acts on
// it, Enter acts on the current one, Left, Right and the space bar act on a
// choice field, Del clears a field that can be cleared. Acting on a field
// may end the dialog (its start field). Esc ends it too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/file_dialog_box.h"
#include "frame/modules/program_state.h"

namespace data {

struct DialogField {
  std::string_view label;
  char pick = 0;         // the key that picks it (its label's first letter when 0)
  bool choice = false;   // Left, Right and the space bar act on it too
};

struct FieldDialogHooks {
  // The value shown beside a field.
  std::function<std::string(int field)> value;
  // Acts on a field; true ends the dialog with that field. A field that
  // prompts or points takes the box off the screen first (Hide) and puts
  // it back afterwards (Show).
  std::function<bool(int field)> act;
  // Del on a field; nothing when not set.
  std::function<void(int field)> clear;
};

class FieldDialog {
 public:
  FieldDialog(modules::ProgramState& state, std::string_view title, std::vector<DialogField> fields,
              FieldDialogHooks hooks);
  // Runs until a field ends it (returns that field) or Esc (returns -1).
  int Run();
  // Takes the box off the screen for a prompt or pointing, and back.
  void Hide() { box_.Close(); }
  void Show() { box_.Open(); }

 private:
  void Draw();
  char PickOf(const DialogField& field) const;

  modules::ProgramState& state_;
  std::vector<DialogField> fields_;
  FieldDialogHooks hooks_;
  int current_ = 0;
  int value_column_ = 0;
  modules::DialogBox box_;
};

}  // namespace data
