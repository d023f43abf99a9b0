// The graph module's entries: group 1Fh shows the current graph, group 2Ah
// runs the graph settings dialog (and shows the graph when it ends with
// F10), group 66h carries out the graph commands by item (below). The
// prompts, the pointing and the lists belong to the program frame, which
// hands them in as hooks. Every change is kept with the worksheet at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/graph/graph_dialog.h"
#include "frame/modules/graph_items.h"
#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace graph {


struct GraphHooks {
  GraphDialogHooks dialog;
  // The string prompt: true when cancelled.
  std::function<bool(std::string_view prompt, std::string_view default_text, int max_length, std::string& text)>
      ask_text;
  // Points a block from `block`; true when cancelled.
  std::function<bool(std::string_view prompt, model::Block& block)> point_block;
  // A list of at most 26 entries; `choice` is 1-based; true when cancelled.
  std::function<bool(const std::vector<std::string>& entries, std::string_view title, int& choice)> pick;
  // A file name, the file picker on "*.*" for an empty answer; true when cancelled.
  std::function<bool(std::string_view prompt, std::string_view default_text, std::string& name)> ask_file_name;
  // True when the existing file `path` may be replaced.
  std::function<bool(std::string_view path)> may_replace;
  // "No" or "Yes": true for "Yes".
  std::function<bool(std::string_view question)> ask_no_yes;
  // Called before a print opens the printer device.
  std::function<void()> before_printer;
};

// The prompts and questions of the commands.
inline constexpr std::array<std::string_view, 7> kRangePrompts{
    "X range:", "A range:", "B range:", "C range:", "D range:", "E range:", "F range:"};
inline constexpr std::string_view kLegendPrompt = "Legend of the ";  // + "A range" ...
// The ends of a manual scale, by axis: Y, then X.
inline constexpr std::array<std::string_view, 2> kLowPrompts{"Lowest value of the Y axis",
                                                             "Lowest value of the X axis"};
inline constexpr std::array<std::string_view, 2> kHighPrompts{"Highest value of the Y axis",
                                                              "Highest value of the X axis"};
inline constexpr std::string_view kNamePrompt = "Graph name";
inline constexpr std::string_view kUsePrompt = "Graph to use";
inline constexpr std::string_view kDeletePrompt = "Graph to delete";
inline constexpr std::string_view kResetQuestion = "Delete every named graph?";
inline constexpr std::string_view kClearQuestion = "Clear the current graph?";
inline constexpr std::string_view kFilePrompt = "Graph file to save (.SVG, .PNG or .PDF)";
inline constexpr std::string_view kWrittenNote = "Graph saved as ";
inline constexpr std::string_view kColoursTitle = "Colors";
inline constexpr std::string_view kFillsTitle = "Fill patterns";
inline constexpr std::string_view kFontsTitle = "Fonts";
inline constexpr std::string_view kGridLinesTitle = "Grid lines";
inline constexpr std::string_view kNamesTitle = "Graphs";

inline constexpr int kNameNotFoundError = 124;
inline constexpr int kNameInvalidError = 125;
inline constexpr int kTooManyGraphsError = 128;

// Carries out item `item` of group 66h.
void GraphCommand(modules::ProgramState& state, const GraphHooks& hooks, int item);

// Sets the group 1Fh, 2Ah and 66h entries.
void InstallGraphEntries(modules::ProgramState& state, GraphHooks hooks);

}  // namespace graph
