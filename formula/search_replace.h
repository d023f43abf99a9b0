// Search and replace over the existing cells of the search block, in sparse
// walk order. Each cell's contents text (as the edit line shows it) is
// searched for the find text; for every occurrence the user is asked
// through the choice box ("No", "Yes", "All", "GoTo", or Esc) unless "All"
// was chosen earlier in this search, and the replacement is stored as an
// ordinary entry of the cell. The new text is searched again from its
// start, at most 256 replacements per cell.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "formula/block_ops.h"
#include "model/cell_types.h"

namespace formula {

class BlockFormulas;

inline constexpr std::size_t kMaxFindText = 80;
inline constexpr std::size_t kMaxReplacementText = 81;
inline constexpr int kMaxReplacementsPerCell = 256;
// The question is the address, a space, 10h and the searched text, cut or
// filled to this width; then 11h and the words below.
inline constexpr std::size_t kSearchQuestionWidth = 44;
inline constexpr std::string_view kReplaceQuestion = "   Replace?";
inline constexpr std::array<std::string_view, 4> kSearchChoices{"No", "Yes", "All", "GoTo"};
// Entries longer than this are cut.
inline constexpr std::size_t kMaxEntryText = 255;

// The choice box's answers: the choice numbers 1 to 4, and Esc.
enum class SearchAnswer { No = 1, Yes = 2, All = 3, GoTo = 4, Escape = 5 };

struct SearchSettings {
  std::string find;         // at most 80 characters
  std::string replacement;  // at most 81 characters
  model::Block block;
  bool ignoreCase = false;
};

// What search and replace needs from the screen and the keyboard.
struct SearchInteraction {
  // The choice box with the question and kSearchChoices.
  std::function<SearchAnswer(std::string_view question)> ask;
  // The edit line on `text` with the cursor at the 1-based `position`;
  // false when Esc abandoned it, else `text` holds the edited text.
  std::function<bool(std::string& text, int position)> edit;
  // Moves the cell pointer to a cell ("GoTo").
  std::function<void(model::CellAddress)> goTo;
  // Redraws the screen (after "Yes").
  std::function<void()> redraw;
  // The pointer move that ends a stored entry, as by Enter.
  std::function<void(model::CellAddress)> entryStored;
};

// The question of the choice box for a cell at `a` whose searched text is
// `searched`, the address written in the front-view text of `view`.
std::string SearchQuestion(model::CellAddress a, model::View view, std::string_view searched);
// Upper-cases a to z only.
std::string SearchUpper(std::string_view text);

class SearchReplace {
 public:
  explicit SearchReplace(BlockFormulas& formulas) : formulas_(formulas) {}

  SearchSettings settings;
  SearchInteraction interaction;

  // Runs the search over the search block. Returns false when it ended
  // early (Esc, "GoTo", or a cell that could not be stored).
  bool Run(BlockOperations& operations);

  // The walk's steps (through BlockFormulas).
  void Begin(BlockOperations& operations);
  bool Apply(BlockOperations& operations, model::CellAddress a);
  void End() { all_ = false; }

 private:
  enum class Stored { Yes, Nothing, Abandoned, Failed };
  Stored StoreEntry(model::CellAddress a, std::string text);

  BlockFormulas& formulas_;
  bool all_ = false;  // "All" was chosen: lasts until the end of the search
};

}  // namespace formula
