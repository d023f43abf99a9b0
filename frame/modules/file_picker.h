// The file picker: a framed box of three columns, "drive    ", "directory"
// and "file     ", over the current directory. The file column lists the
// files that match the mask, the directory column ".." and the folders, the
// drive column the drive stand-ins (the root and the home folder).
//
// Left and Right (Tab, Shift-Tab) move between the columns; Up, Down, PgUp,
// PgDn, Home and End within one; a letter jumps to the next entry starting
// with it. Enter on a drive or a directory makes it the current directory
// and lists it (so the picker also serves to change directory: the change
// stays whatever the pick ends with); Enter on a file picks it. In mode 1,
// F2 to F7 on a file pick it too and leave their key in
// ProgramState::picker_end_key (Enter leaves kPickerEndEnter). Esc cancels.
//
// The name picked is the file's name as the folder holds it, in what is then
// the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/program_state.h"
#include "platform/directory_services.h"
#include "ui/menu_keys.h"

namespace modules {

// The column heads, each padded to nine characters.
inline constexpr std::array<std::string_view, 3> kPickerColumnHeads{"drive    ", "directory", "file     "};
enum PickerColumn : int { kDriveColumn = 0, kDirectoryColumn = 1, kFileColumn = 2 };
inline constexpr std::string_view kParentDirectory = "..";
inline constexpr std::string_view kAllFilesMask = "*.*";

// The keys that end a mode-1 pick, as ProgramState::picker_end_key holds
// them (the one-byte key codes of the menus).
inline constexpr std::uint8_t kPickerEndEnter = ui::kKeyCodeEnter;
inline constexpr std::uint8_t kPickerEndF2 = 60 + ui::kExtendedKeyOffset;
inline constexpr std::uint8_t kPickerEndF7 = 65 + ui::kExtendedKeyOffset;
constexpr std::uint8_t PickerEndKey(int function_key) {
  return static_cast<std::uint8_t>(kPickerEndF2 + (function_key - 2));
}
static_assert(PickerEndKey(7) == kPickerEndF7);

// True when `name` matches the mask: "*" any run of characters, "?" any one,
// letters compared without regard to case. A mask ending in ".*" also
// matches names without an extension ("*.*" matches every name), and a mask
// ending in "." matches only names without one. An empty mask is "*.*".
bool MaskMatches(std::string_view mask, std::string_view name);

// What the three columns list for the directory `folder` and the mask:
// hidden entries (starting with ".") are left out, names are sorted without
// regard to case. The directory column starts with ".." unless `folder` is
// the root.
struct PickerListing {
  std::array<std::vector<std::string>, 3> columns;
};
PickerListing ListForPicker(std::string_view folder, std::string_view mask, const std::vector<std::string>& drives);

// The current directory as the picker shows it: the home folder written
// as "~".
std::string ShownDirectory(std::string_view directory);

// Runs the picker. `cancelled` is set on Esc (or when the input ends or
// the box cannot be had).
std::string FilePicker(ProgramState& state, std::string_view mask, int mode, bool& cancelled);

}  // namespace modules
