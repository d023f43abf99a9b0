// Error files: every message of any file reads with its title and lines
// within their room, and the error box shows it (or its fallback) inside
// the screen.
#include <algorithm>

#include "display/error_box.h"
#include "fuzz/scratch_file.h"
#include "fuzz/targets.h"
#include "platform/screen_grid.h"
#include "ui/error_record.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace fuzz {

void ErrorFile(Input input) {
  const std::string path = ScratchFile(ui::kErrorFileName, input);
  const std::size_t numbers = std::min<std::size_t>(input.size() / ui::kErrorRecordSize + 1, 8);
  platform::ScreenGrid grid{25};
  ui::ScreenLayer layer(grid);
  ui::WindowStack windows(layer);
  display::ErrorBoxHooks hooks;
  hooks.read_key = [](platform::KeyPair&) { return false; };
  display::ErrorBox box(windows, hooks);
  for (std::size_t number = 0; number <= numbers; ++number) {
    ui::ErrorRecord record;
    if (ui::ReadErrorRecord(path, static_cast<std::uint16_t>(number), record) == ui::RecordRead::kRead) {
      Require(record.Title().size() <= ui::kErrorTitleMax, "error title too long");
      for (std::size_t line = 0; line <= ui::kErrorLineCount + 1; ++line) {
        Require(record.Line(line).size() <= ui::kErrorLineMax, "error line too long");
      }
    }
    box.ShowErrorRecord(path, static_cast<std::uint16_t>(number));
  }
}

}  // namespace fuzz
