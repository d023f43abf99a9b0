#include "setup/program/setup_boxes.h"

#include <charconv>

#include "setup/program/field_editor.h"

namespace setup {
namespace {

constexpr std::uint8_t kBoxColour = 0x07;
constexpr std::uint8_t kPromptColour = 0x0F;
constexpr int kTextColumn = 3;
constexpr int kTextRow = 2;

// The box the question, text and number boxes share: the top three rows,
// framed and cleared.
ui::WindowOptions TopBoxOptions() {
  ui::WindowOptions options;
  options.x1 = 1;
  options.y1 = 1;
  options.x2 = 80;
  options.y2 = 3;
  options.framed = true;
  options.clear = true;
  options.text_colour = options.frame_colour = options.title_colour = kBoxColour;
  return options;
}

bool ReadWholeNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && rest == end;
}

}  // namespace

int QuestionBox(SetupScreen& screen, std::string_view question, const std::array<std::string_view, 4>& choices,
                int default_choice) {
  const ui::ScopedWindow box(screen.Windows(), TopBoxOptions());
  if (!box.IsOpen()) return default_choice;
  screen.Layer().WriteText(kTextColumn, kTextRow, question, kBoxColour);

  ui::MenuLibrary& menus = screen.Menus();
  ui::MenuSystem* tree = menus.NewMenuSystem(ui::KeySet{});
  if (tree == nullptr) return default_choice;
  menus.NewMenu(static_cast<int>(question.size()) + 4, kTextRow, 0, ui::MenuKind::HorizontalBar, ui::kNoFrame,
                kSetupProgramMenuColours, "");
  // Choices stand two blanks apart from the first position on.
  int position = 1;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (i >= 2 && choices[i].empty()) continue;
    menus.AddMenuItem(choices[i], position, choices[i].empty() ? 0 : 1, static_cast<std::uint32_t>(i + 1), "");
    position += static_cast<int>(choices[i].size()) + 2;
  }
  menus.EndMenu();
  menus.ResetMenus(tree);
  std::uint8_t key = 0;
  const std::uint32_t value = menus.RunMenu(tree, screen.MenuKeys(), key);
  menus.CloseMenus(tree, false);
  menus.DisposeMenuSystem(tree);
  if (key == ui::kKeyCodeEsc || value < 1 || value > 4) return default_choice;
  return static_cast<int>(value);
}

std::string TextBox(SetupScreen& screen, std::string_view prompt, std::string_view current, std::size_t max_length,
                    bool* cancelled) {
  const ui::ScopedWindow box(screen.Windows(), TopBoxOptions());
  if (!box.IsOpen()) {
    if (cancelled != nullptr) *cancelled = true;
    return std::string(current);
  }
  screen.Layer().WriteText(kTextColumn, kTextRow, prompt, kPromptColour);
  FieldEditRequest request;
  request.column = kTextColumn + static_cast<int>(prompt.size());
  request.row = kTextRow;
  request.colour = kBoxColour;
  request.old_text = current;
  request.max_length = max_length;
  FieldEditResult result = EditField(screen, request);
  if (cancelled != nullptr) *cancelled = result.cancelled;
  return result.text;
}

long NumberBox(SetupScreen& screen, std::string_view prompt, long current, long minimum, long maximum) {
  const std::string old_text = std::to_string(current);
  for (;;) {
    const std::string text = TextBox(screen, prompt, old_text, old_text.size() > 11 ? old_text.size() : 11);
    if (screen.InputEnded()) return current;
    long value = 0;
    if (ReadWholeNumber(text, value) && value >= minimum && value <= maximum) return value;
    screen.Console().Beep();
  }
}

}  // namespace setup
