/*
 * Builds a snapshot of the worksheet's state as text rows and shows it in a centred modal window.
 * StatusLines formats the figures and settings and draws nothing; ShowStatus sizes the window from
 * the number of rows, draws them and waits for one key. While it waits, the shared mouse table is
 * swapped for a temporary one and then put back. InstallStatusWindow hooks this up as the
 * program's status entry.
 */
#include "frame/modules/status_window.h"

#include <algorithm>
#include <array>

#include "display/screen_layout.h"
#include "display/value_format.h"
#include "model/address_text.h"
#include "ui/text_utils.h"
#include "ui/window.h"

namespace modules {
namespace {

// Values start at this column, so it must exceed the longest label: "Expanded memory free" has 20
// characters, which leaves two spaces.
constexpr int kLabelWidth = 22;
constexpr int kStillMouse = 2000;
constexpr int kWindowWidth = 50;
constexpr std::string_view kTitle = "Status";
constexpr std::string_view kCloseHint = "Press any key";
constexpr std::array<std::string_view, 3> kAlignmentNames{"Left (')", "Right (\")", "Center (^)"};

// n with the thousands separator of the configuration.
std::string Grouped(std::size_t n, char separator) {
  std::string digits = std::to_string(n);
  ui::InsertThousands(digits, separator);
  return digits;
}

std::string Line(std::string_view label, std::string_view value) {
  return ui::PadRight(label, kLabelWidth).str() + std::string(value);
}

std::string_view OnOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

std::vector<std::string> StatusLines(ProgramState& state) {
  model::Worksheet& ws = state.worksheet;
  const model::WorksheetSettings& settings = ws.settings;
  const char separator = state.FormatCharacters().thousands_separator;
  std::vector<std::string> lines;
  lines.push_back(Line("Memory in use", Grouped(ws.heap.BytesInUse(), separator) + " bytes"));
  lines.push_back(Line("Memory free", Grouped(ws.heap.FreeBytes(), separator) + " bytes"));
  if (ws.cells.UsesPool())
    lines.push_back(Line("Expanded memory free", Grouped(ws.pool.FreeBytes(), separator) + " bytes"));
  lines.push_back(Line("Cells", Grouped(ws.cells.NodeCounts().records, separator)));
  lines.push_back(Line("Default format", display::FormatNameText(settings.defaultFormat, settings.defaultDecimals)));
  // The clamp keeps the index inside the three names: a setting of 2 or more shows as "Center
  // (^)".
  lines.push_back(Line("Label prefix", kAlignmentNames[std::min<std::size_t>(settings.labelAlignment, 2)]));
  lines.push_back(Line("Column width", std::to_string(settings.defaultColumnWidth)));
  lines.push_back(Line("Zero suppression", OnOff(settings.zeroSuppression)));
  std::string protection(OnOff(settings.protection));
  // Only the presence of a lock is shown, not its text. It is added whichever way protection is
  // set, so "Off, locked" can appear.
  if (!settings.lock.empty()) protection += ", locked";
  lines.push_back(Line("Protection", protection));
  std::string recalc = settings.autoRecalc ? "Auto" : "Manual";
  if (settings.recalcPending) recalc += ", pending";
  lines.push_back(Line("Recalculation", recalc));
  // The flag alone is not enough: a negative axis1 also shows as "None", so AddressText is not
  // given such an address.
  const bool circular = state.recalc.Circular() && state.recalc.CircularAddress().axis1 >= 0;
  lines.push_back(Line("Circular reference",
                       circular ? model::AddressText(state.recalc.CircularAddress(), settings.view) : "None"));
  return lines;
}

void ShowStatus(ProgramState& state) {
  const std::vector<std::string> lines = StatusLines(state);
  const display::DialogColours colours = state.DialogColours();
  const int height = static_cast<int>(lines.size()) + 4;  // frame, lines, blank, hint
  ui::WindowOptions options;
  options.x1 = (display::kScreenWidth - kWindowWidth) / 2 + 1;
  options.x2 = options.x1 + kWindowWidth - 1;
  // With 10 rows of text the height is 14; on 25 screen rows the window spans rows 6 to 19. The
  // lower bound of 1 holds the top edge on screen when there are fewer rows than the height.
  options.y1 = std::max(1, (state.layer.Rows() - height) / 2 + 1);
  options.y2 = options.y1 + height - 1;
  options.framed = true;
  options.clear = true;
  options.text_colour = colours.text;
  options.frame_colour = colours.frame;
  options.title_colour = colours.frame;
  options.title = kTitle;
  ui::Window* window = state.windows.NewWindow(options);
  if (window == nullptr) return;
  if (state.windows.OpenWindow(window)) {
    const int column = options.x1 + 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
      state.layer.WriteText(column, options.y1 + 1 + static_cast<int>(i), lines[i], colours.text);
    state.layer.WriteText(options.x1 + 1, options.y2 - 1, ui::Center(kCloseHint, kWindowWidth - 2).view(),
                          colours.highlight);
    // Any key or click closes it; moving the mouse does not.
    const display::MouseTable saved_mouse = state.mouse_table;
    const platform::KeyPair enter{13, false};
    state.mouse_table = display::MouseTable{kStillMouse, kStillMouse, {enter, enter, enter}};
    state.console.Present();
    platform::KeyPair key;
    // An unset read_key counts as ended input.
    const bool read = state.read_key && state.read_key(key);
    // Restored before the result is tested, so the early return also leaves the caller's mouse
    // table in place.
    state.mouse_table = saved_mouse;
    // Input that has ended for good stops the run where it is, the window
    // still shown.
    if (!read) return;
    state.windows.CloseWindow();
  }
  state.windows.DisposeWindow(window);
}

void InstallStatusWindow(ProgramState& state) {
  // The callback holds a reference to the state that stores it, so a copied ProgramState would
  // still show the original's status.
  state.entries.status = [&state] { ShowStatus(state); };
}

}  // namespace modules
