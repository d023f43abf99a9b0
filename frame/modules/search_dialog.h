// The search dialog of F6: a framed box of six fields, "Find",
// "Replace with", "Ignore case", "Block", "Direction" and "Start", that fills
// the search settings. Up and Down (Home, End) move between the fields, a
// field's first letter moves to it and acts on it, Enter acts on the current
// one: the two texts are edited in place, "Ignore case" and "Direction" flip
// between their two values (Left, Right and the space bar flip them too),
// "Block" asks for the search block by pointing, and "Start" ends the dialog
// with true once there is a text to find. Esc ends it with false and leaves
// the search settings as they were.
//
// The dialog writes its box itself; the editing of a text and the pointing
// of a block belong to the program frame, which hands them in as hooks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace modules {

enum class SearchField : int { kFind, kReplace, kIgnoreCase, kBlock, kDirection, kStart };
inline constexpr std::size_t kSearchFieldCount = 6;
// The field labels, in the order of SearchField.
inline constexpr std::array<std::string_view, kSearchFieldCount> kSearchFieldLabels{
    "Find", "Replace with", "Ignore case", "Block", "Direction", "Start"};
// The values of the two choice fields.
inline constexpr std::array<std::string_view, 2> kYesNoWords{"Yes", "No"};
inline constexpr std::array<std::string_view, 2> kDirectionWords{"Row", "Column"};
inline constexpr int kFindTextMax = 80;
inline constexpr int kReplaceTextMax = 81;

struct SearchDialogHooks {
  // Edits `text` (at most `max_length` characters) in a field of `width`
  // columns at (column, row) of the screen; true when cancelled, and the
  // text is then as it was.
  std::function<bool(int column, int row, int width, int max_length, std::string& text)> edit_text;
  // Asks for the search block, starting from `block`, with the dialog off
  // the screen; true when cancelled.
  std::function<bool(model::Block& block)> point_block;
};

// The value text of a field for the settings.
std::string SearchFieldText(ProgramState& state, const SearchSettings& settings, SearchField field);

// Runs the dialog; true when "Start" was chosen (the search settings then
// hold the dialog's values).
bool SearchDialog(ProgramState& state, const SearchDialogHooks& hooks);

}  // namespace modules
