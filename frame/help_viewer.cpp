#include "frame/help_viewer.h"

#include <optional>
#include <string_view>

#include "frame/locate_file.h"
#include "platform/scan_codes.h"
#include "ui/help_record.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"
#include "ui/text_utils.h"
#include "ui/window.h"

namespace frame {
namespace {

// The help screen: a framed window over the 80 x 25 screen, the title over
// the top frame line, the text, two rules around the label row, the key
// hints over the bottom frame line.
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kTitleColumn = 21;
constexpr int kTitleWidth = 40;
constexpr char kTitleFill = static_cast<char>(0xCD);
constexpr int kTextColumn = 3;
constexpr int kFirstTextRow = 3;
constexpr int kTextWidth = 77;
constexpr int kRuleColumn = 2;
constexpr int kRuleWidth = 78;
constexpr char kRuleCharacter = static_cast<char>(0xC4);
constexpr int kUpperRuleRow = 22;
constexpr int kLabelRow = 23;
constexpr int kLowerRuleRow = 24;
constexpr int kLabelColumn = 2;
constexpr int kHintRow = 25;
constexpr int kIndexHintColumn = 2;
constexpr std::string_view kIndexHint = "<F1> HELP INDEX";
constexpr int kExitHintColumn = 70;
constexpr std::string_view kExitHint = "<Esc> EXIT";

// Left button follows a label, right button goes to the index, both leave.
constexpr display::MouseTable kHelpMouse{
    25, 2000, {platform::KeyPair{ui::kKeyCodeEnter, false}, platform::KeyPair{platform::scan::kF1, true},
               platform::KeyPair{ui::kKeyCodeEsc, false}}};

// A page that the help file does not hold (the file ends before it or
// cannot be read): an empty page that says so, so that F1 and Esc still
// lead on.
ui::HelpRecord MissingPage(std::uint16_t topic) {
  ui::HelpRecord record;
  record.SetLine(1, "There is no help page for this topic (" + std::string(ui::NumberText(topic).view()) +
                        ") in the help file.");
  record.SetLine(3, "Press F1 for the help index or Esc to leave help.");
  return record;
}

void WritePage(ui::ScreenLayer& layer, const ui::HelpRecord& record, std::uint8_t text_colour,
               std::uint8_t title_colour) {
  layer.WriteText(kTitleColumn, 1, ui::Center(record.Title(), kTitleFill, kTitleWidth).view(), title_colour);
  for (std::size_t line = 1; line <= ui::kHelpLineCount; ++line) {
    std::string text(record.Line(line));
    text.resize(kTextWidth, ' ');
    layer.WriteText(kTextColumn, kFirstTextRow + static_cast<int>(line) - 1, text, text_colour);
  }
}

// Runs the label row of `record`; returns the next topic, or nothing when
// the user left with Esc (or the input ended). `last_screen` receives the
// screen as the run left it.
std::optional<std::uint16_t> RunLabels(Program& program, const ui::HelpRecord& record,
                                       std::vector<platform::Cell>& last_screen) {
  modules::ProgramState& state = program.state;
  ui::KeySet exit_keys;
  exit_keys.set(ui::kKeyCodeF1);
  ui::MenuSystem* tree = state.menus.NewMenuSystem(exit_keys);
  if (tree == nullptr) return std::nullopt;
  state.menus.NewMenu(kLabelColumn, kLabelRow, 0, ui::MenuKind::HorizontalBar, ui::kNoFrame,
                      state.config.GetMenuColours(), "");
  int position = 1;
  for (std::size_t label = 1; label <= record.LabelCount(); ++label) {
    const std::string_view text = record.Label(label);
    state.menus.AddMenuItem(text, position, 1, record.LabelTopic(label), "");
    position += static_cast<int>(text.size()) + 2;
  }
  state.menus.EndMenu();
  state.menus.ResetMenus(tree);

  // The menu draws into the grid; the screen is shown before each key.
  const ui::KeySource keys = [&](std::uint8_t& code) {
    program.console.Present();
    return state.menu_keys && state.menu_keys(code);
  };
  // The run ends with F1, with Enter on a label, or with Esc (also when
  // the input ends or the menu cannot be had).
  std::uint8_t key = 0;
  const std::uint32_t value = state.menus.RunMenu(tree, keys, key);
  std::optional<std::uint16_t> next;
  if (key == ui::kKeyCodeF1) {
    next = kHelpIndexTopic;
  } else if (key == ui::kKeyCodeEnter) {
    next = static_cast<std::uint16_t>(value);
  }
  last_screen = ScreenCells(program);
  state.menus.CloseMenus(tree, false);
  state.menus.DisposeMenuSystem(tree);
  return next;
}

}  // namespace

std::string MainHelpFile(const modules::ProgramState& state) {
  return state.directories.program + std::string(ui::kHelpFileName);
}

std::vector<platform::Cell> ScreenCells(const Program& program) { return program.console.Grid().Cells(); }

void KeepLastScreen(Program& program, const std::vector<platform::Cell>& cells) {
  if (!program.keys.InputEnded()) return;
  platform::ScreenGrid& grid = program.Screen();
  if (cells.size() != grid.Cells().size()) return;
  for (int row = 1; row <= grid.Lines(); ++row) {
    for (int column = 1; column <= grid.Columns(); ++column) {
      const platform::Cell& cell = cells[static_cast<std::size_t>((row - 1) * grid.Columns() + column - 1)];
      grid.Put(column, row, cell.character, cell.attribute);
    }
  }
}

void ShowHelp(Program& program) {
  modules::ProgramState& state = program.state;
  if (!FileExists(state.help_file)) {
    state.ReportError(state.help_file == MainHelpFile(state) ? kMainHelpMissingError : kOtherHelpMissingError);
    return;
  }
  const bool key_bar_watch = program.keys.KeyBarWatch();
  const display::MouseTable saved_mouse = state.mouse_table;
  program.keys.SetKeyBarWatch(false);
  state.mouse_table = kHelpMouse;

  const ui::MenuColours colours = state.config.GetMenuColours();
  ui::WindowOptions options;
  options.x1 = 1;
  options.y1 = 1;
  options.x2 = kScreenColumns;
  options.y2 = kScreenRows;
  options.framed = true;
  options.clear = true;
  options.text_colour = colours[ui::kMenuTextColour];
  options.frame_colour = colours[ui::kMenuFrameColour];
  options.title_colour = colours[ui::kMenuTitleColour];
  ui::Window* window = state.windows.NewWindow(options);
  if (window != nullptr && state.windows.OpenWindow(window)) {
    ui::ScreenLayer& layer = state.layer;
    const std::string rule(kRuleWidth, kRuleCharacter);
    layer.WriteText(kRuleColumn, kUpperRuleRow, rule, window->TextColour());
    layer.WriteText(kRuleColumn, kLowerRuleRow, rule, window->TextColour());
    layer.WriteText(kIndexHintColumn, kHintRow, kIndexHint, window->TextColour());
    layer.WriteText(kExitHintColumn, kHintRow, kExitHint, window->TextColour());

    std::vector<platform::Cell> last_screen;
    std::optional<std::uint16_t> topic = state.HelpTopic();
    while (topic) {
      ui::HelpRecord record;
      if (ui::ReadHelpRecord(state.help_file, *topic, record) != ui::RecordRead::kRead) record = MissingPage(*topic);
      WritePage(layer, record, window->TextColour(), window->TitleColour());
      topic = RunLabels(program, record, last_screen);
    }
    state.windows.DisposeWindow(state.windows.CloseWindow());
    KeepLastScreen(program, last_screen);
  } else {
    state.windows.DisposeWindow(window);
  }

  state.mouse_table = saved_mouse;
  program.keys.SetKeyBarWatch(key_bar_watch);
}

}  // namespace frame
