#include "frame/file_keys.h"

#include <string>

#include "display/grid.h"
#include "formula/recalc.h"
#include "formula/search_replace.h"
#include "frame/choice_box.h"
#include "frame/file_menu_commands.h"
#include "frame/line_editor.h"
#include "frame/prompts.h"
#include "frame/store_entry.h"

namespace frame {
namespace {

// The edit line on the text of a replacement that did not compile, with
// the cursor at the failing character; false when Esc abandons it.
bool EditReplacement(Program& program, std::string& text, int position) {
  LineEditRequest request = ContentsRowRequest(program, "", text, kEntryLength, platform::ScreenGrid::kColumns);
  request.cursor = position;
  const LineEditResult result = EditLine(program.Screen(), request, PromptEditorHooks(program));
  if (result.cancelled) return false;
  text = result.text;
  return true;
}

formula::SearchAnswer AskReplace(Program& program, std::string_view question) {
  constexpr int kEscape = static_cast<int>(formula::SearchAnswer::Escape);
  ChoiceBoxRequest request{question,
                           {formula::kSearchChoices[0], formula::kSearchChoices[1], formula::kSearchChoices[2],
                            formula::kSearchChoices[3]},
                           kEscape,
                           {}};
  return static_cast<formula::SearchAnswer>(ChoiceBox(program, request));
}

void RunSearchAndReplace(Program& program) {
  modules::ProgramState& state = program.state;
  formula::BlockOperations& walks = state.BlockWalks();
  formula::SearchReplace search{state.block_formulas};
  state.block_formulas.search = &search;
  search.settings = {state.search.find, state.search.replace, state.search.block, state.search.ignore_case};
  search.interaction.ask = [&program](std::string_view question) { return AskReplace(program, question); };
  search.interaction.edit = [&program](std::string& text, int position) {
    return EditReplacement(program, text, position);
  };
  search.interaction.goTo = [&state](model::CellAddress a) {
    if (state.grid != nullptr) state.grid->GoToCell(a);
  };
  search.interaction.redraw = [&state] {
    if (state.grid == nullptr) return;
    state.grid->RedrawWindow();
    state.grid->ShowCellPointer();
  };
  search.Run(walks);
  state.block_formulas.search = nullptr;
}

}  // namespace

void SearchKey(Program& program) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(kSearchHelpTopic);
  if (!state.entries.search_dialog || !state.entries.search_dialog()) return;
  RunSearchAndReplace(program);
  state.recalc.Recalculate(state.CurrentCell(), false);
}

void RetrieveKey(Program& program) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(kFileHelpTopic);
  std::string name;
  if (AskFileName(program, kRetrievePrompt, "", kWorksheetMask, name)) return;
  // A typed name that names no file is reported, as the retrieve command
  // does; only the start-up load passes an absent file over in silence.
  RetrieveAsking(program, name, modules::kRetrieveCommand);
}

void SaveKey(Program& program) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(kFileHelpTopic);
  std::string default_name = state.last_file_name;
  if (state.file_password) default_name += kFilePasswordMark;
  std::string name;
  if (AskFileName(program, kSavePrompt, default_name, kWorksheetMask, name)) return;
  SaveAsking(program, name, formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
}

void FilesKey(Program& program) {
  program.state.SetHelpTopic(kFilesKeyHelpTopic);
  FileList(program, modules::kRetrieveQuiet);
}

}  // namespace frame
