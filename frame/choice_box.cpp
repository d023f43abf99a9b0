/*
 * Asks a question in the prompt window and runs a one-line menu of answers beside it until a key
 * ends it. The result starts as the cancel value, and only Enter on an answer replaces it, so a
 * window that does not open, a missing menu system, Esc or the end of input need no path of their
 * own. F1 shows help and runs the same menu again. The shared mouse table is changed for the run
 * and put back before the menus are closed and disposed of.
 */
#include "frame/choice_box.h"

#include "frame/prompts.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"

namespace frame {
namespace {

constexpr int kQuestionColumn = 3;
constexpr int kChoiceRow = 2;
constexpr int kMouseHorizontal = 25;
constexpr int kMouseVertical = 2000;

}  // namespace

int ChoiceBox(Program& program, const ChoiceBoxRequest& request) {
  modules::ProgramState& state = program.state;
  const ui::MenuColours colours = state.config.GetMenuColours();

  const PromptWindow window(program, colours[ui::kMenuTextColour], colours[ui::kMenuFrameColour],
                            colours[ui::kMenuTextColour]);
  if (!window.IsOpen()) return request.cancel_value;
  program.Screen().PutText(kQuestionColumn, kChoiceRow, request.question.data(),
                           static_cast<int>(request.question.size()), window.TextColour());

  ui::KeySet exit_keys;
  exit_keys.set(ui::kKeyCodeF1);
  ui::MenuSystem* tree = state.menus.NewMenuSystem(exit_keys);
  int result = request.cancel_value;
  if (tree != nullptr) {
    state.menus.NewMenu(static_cast<int>(request.question.size()) + 4, kChoiceRow, 0, ui::MenuKind::HorizontalBar,
                        ui::kNoFrame, colours, "");
    int position = 1;
    for (std::size_t i = 0; i < request.choices.size(); ++i) {
      const std::string_view choice = request.choices[i];
      // Skipped answers keep their numbers: with an empty third choice, the fourth still returns
      // 4.
      if (i >= 2 && choice.empty()) continue;
      state.menus.AddMenuItem(choice, position, choice.empty() ? 0 : 1, static_cast<std::uint32_t>(i + 1), "");
      // Two columns separate the answers: "No" at position 1 puts "Yes" at 1 + 2 + 2 = 5.
      position += static_cast<int>(choice.size()) + 2;
    }
    state.menus.EndMenu();
    state.menus.ResetMenus(tree);

    const display::MouseTable saved_mouse = state.mouse_table;
    state.mouse_table.horizontal_threshold = kMouseHorizontal;
    state.mouse_table.vertical_threshold = kMouseVertical;
    state.mouse_table.buttons = {platform::KeyPair{ui::kKeyCodeEnter, false}, platform::KeyPair{ui::kKeyCodeEsc, false},
                                 platform::KeyPair{ui::kKeyCodeEsc, false}};
    // The menu draws into the grid; the screen is shown before each key.
    const ui::KeySource keys = [&](std::uint8_t& code) {
      program.console.Present();
      return state.menu_keys && state.menu_keys(code);
    };
    for (;;) {
      // Cleared for each run, so that a run that sets no key matches neither F1 nor Enter and
      // cancels.
      std::uint8_t key = 0;
      const std::uint32_t value = state.menus.RunMenu(tree, keys, key);
      if (key == ui::kKeyCodeF1) {
        if (request.show_help) {
          request.show_help();
        } else if (const auto& show_help = program.keys.GetHooks().show_help) {
          show_help();
        }
        continue;
      }
      if (key == ui::kKeyCodeEnter && value >= 1 && value <= 4) result = static_cast<int>(value);
      break;
    }
    state.mouse_table = saved_mouse;
    state.menus.CloseMenus(tree, false);
    state.menus.DisposeMenuSystem(tree);
  }
  return result;
}

}  // namespace frame
