#include "frame/count_prompt.h"

#include <optional>
#include <string>

#include "display/screen_layout.h"
#include "frame/line_editor.h"
#include "frame/pointing.h"
#include "frame/prompts.h"
#include "macro/key_names.h"

namespace frame {
namespace {

bool StartsPointing(platform::KeyPair key) {
  return key == macro::kKeyUp || key == macro::kKeyDown || key == macro::kKeyLeft || key == macro::kKeyRight ||
         key == macro::kKeyPgUp || key == macro::kKeyPgDn;
}

// The stored axis that the view shows as the prompt's axis.
int StoredAxis(model::View view, int axis) {
  const model::ViewAxes& axes = model::AxesOf(view);
  return axis == 0 ? axes.column : axis == 1 ? axes.row : axes.page;
}

}  // namespace

bool CountPrompt(Program& program, std::string_view prompt, int axis, int& count, model::CellAddress& first) {
  const model::CellAddress current = program.state.CurrentCell();
  count = 1;
  first = current;
  std::optional<PromptWindow> window;
  window.emplace(program);
  platform::ScreenGrid& screen = program.Screen();
  screen.PutText(kPromptColumn, display::kPromptRow, prompt.data(), static_cast<int>(prompt.size()),
                 window->PromptColour());
  screen.PutText(kPromptColumn + static_cast<int>(prompt.size()), display::kPromptRow, "1", 1, window->TextColour());
  for (;;) {
    program.console.Present();
    platform::KeyPair key;
    if (!program.state.read_key(key)) return true;
    if (key == macro::kKeyEnter) return false;
    if (key == macro::kKeyEsc) return true;
    if (!key.extended && key.code >= '0' && key.code <= '9') {
      const LineEditRequest request = PromptWindowRequest(*window, prompt, {}, kCountLength, kCountLength);
      return !EditFromDigit(program, request, key.code, 1, kMaxCount, count);
    }
    if (StartsPointing(key)) {
      // The block is pointed on the worksheet itself, with the prompt on
      // row 3 in front of its text.
      window.reset();
      std::string text(prompt);
      model::CellAddress last = current;
      model::CellAddress corner = current;
      if (Pointing(program, true, key, text, corner, last)) return true;
      const int stored = StoredAxis(program.Settings().view, axis);
      first = corner;
      count = last.Get(stored) - corner.Get(stored) + 1;
      return false;
    }
  }
}

}  // namespace frame
