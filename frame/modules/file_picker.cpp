/*
 * Lets the user pick a file from three columns of drives, directories and files, with the files
 * filtered by a DOS-style mask. Picker keeps one listing and, per column, a current and a top
 * index; Run loads the listing, opens the box, then draws, reads a key and acts on it until a file
 * is picked, the user cancels or the keys run out. Entering a folder changes the current directory
 * and nothing here changes it back, so the bare name returned is relative to that folder. The key
 * that ended the pick is left in state.picker_end_key.
 */
#include "frame/modules/file_picker.h"

#include <algorithm>
#include <cstdlib>

#include "display/error_box.h"
#include "frame/modules/file_dialog_box.h"
#include "platform/scan_codes.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace modules {
namespace {

// The box and its columns on an 80-column screen.
constexpr int kBoxLeft = 1, kBoxTop = 4, kBoxRight = 80, kBoxBottom = 21;
constexpr int kHeadRow = kBoxTop + 1;
constexpr int kFirstListRow = kHeadRow + 1;
// 21 - 2 - 6 + 1 = 14 rows, from 6 to 19, with the status line in row 20.
constexpr int kListRows = kBoxBottom - 2 - kFirstListRow + 1;  // up to the status row
constexpr int kStatusRow = kBoxBottom - 1;
constexpr int kStatusColumn = kBoxLeft + 2;
constexpr int kStatusWidth = kBoxRight - kBoxLeft - 3;
// Text begins at `x`, but each row is painted from one cell further left so that the bar has a
// margin: the file column covers 47 to 77.
struct ColumnPlace {
  int x;
  int width;
};
constexpr std::array<ColumnPlace, 3> kColumnPlaces{{{4, 16}, {22, 24}, {48, 31}}};
static_assert(kColumnPlaces[2].x + kColumnPlaces[2].width <= kBoxRight);
// Shown in mode 1: the keys that act on the picked file.
constexpr std::string_view kActionKeysHint = "F2 retrieve  F3 combine  F7 details";
constexpr std::string_view kCutMark = "...";

constexpr char Fold(char c) { return ui::UpperChar(c); }

// "*" and "?" against the whole name, letters folded.
bool Glob(std::string_view mask, std::string_view name) {
  std::size_t m = 0, n = 0;
  // `star` is the last "*" passed and `resume` the place in the name up to which it has swallowed
  // characters.
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last "*" takes one more character and matching restarts behind it. With
      // "a*b" and "acb", "b" fails on "c", the star swallows it, and "b" then matches. Earlier
      // stars need no second try.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// Byte order with letters folded; names that differ only in case in plain
// byte order. Compares in place: the sort calls it many times a listing.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const auto folded_less = [](char x, char y) {
    // Compared as unsigned, so bytes above 0x7F sort after the ASCII letters whether or not char
    // is signed.
    return static_cast<unsigned char>(Fold(x)) < static_cast<unsigned char>(Fold(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) return false;
  return a < b;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  std::string folder(home);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A home of "/" is treated as none, otherwise every absolute path would be shortened to "~".
  return folder == "/" ? std::string() : folder;
}

class Picker {
 public:
  Picker(ProgramState& state, std::string_view mask, int mode) : state_(state), mask_(mask), mode_(mode) {}
  std::string Run(bool& cancelled);

 private:
  void Load();
  void Draw();
  void DrawColumn(int column);
  void DrawStatus();
  void Move(int by);
  void Jump(char letter);
  // Enter on the current entry: true when the pick ends.
  bool Choose();
  void Enter(const std::string& folder);
  const std::vector<std::string>& Entries(int column) const { return listing_.columns[static_cast<std::size_t>(column)]; }

  ProgramState& state_;
  std::string mask_;
  int mode_;
  PickerListing listing_;
  int column_ = kFileColumn;
  // Both indexes are zero-based, one per column. Move keeps the current entry within the kListRows
  // rows that start at the top one.
  std::array<int, 3> current_{};
  std::array<int, 3> top_{};
};

void Picker::Load() {
  listing_ = ListForPicker(platform::CurrentDirectory(), mask_, platform::DriveRoots());
  // Only the columns that depend on the folder return to their start; the drive highlight stays
  // where the user left it.
  current_[kDirectoryColumn] = current_[kFileColumn] = 0;
  top_[kDirectoryColumn] = top_[kFileColumn] = 0;
}

void Picker::Enter(const std::string& folder) {
  const platform::IoResult result = platform::ChangeDirectory(folder);
  // On failure the old listing stays in use. Load must follow the change, because it lists
  // whatever directory is current.
  if (result != platform::kIoOk) {
    state_.ReportError(display::ErrorNumberForIoResult(result));
    return;
  }
  Load();
  column_ = Entries(kFileColumn).empty() ? kDirectoryColumn : kFileColumn;
}

void Picker::DrawColumn(int column) {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  platform::ScreenGrid& screen = state_.console.Grid();
  const ColumnPlace place = kColumnPlaces[static_cast<std::size_t>(column)];
  const std::string_view head = kPickerColumnHeads[static_cast<std::size_t>(column)];
  screen.PutText(place.x, kHeadRow, head.data(), static_cast<int>(head.size()),
                 column == column_ ? colours[ui::kMenuTitleColour] : colours[ui::kMenuTextColour]);
  const std::vector<std::string>& entries = Entries(column);
  const std::size_t c = static_cast<std::size_t>(column);
  for (int row = 0; row < kListRows; ++row) {
    const int index = top_[c] + row;
    // Rows past the end are painted blank, which wipes what a longer listing left there.
    std::string text = index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)] : "";
    if (column == kDriveColumn) text = ShownDirectory(text);
    text = " " + text;
    text.resize(static_cast<std::size_t>(place.width), ' ');
    // In an empty column index 0 would equal the current 0, so emptiness is tested to keep the bar
    // away.
    const bool highlighted = column == column_ && index == current_[c] && !entries.empty();
    screen.PutText(place.x - 1, kFirstListRow + row, text.data(), place.width,
                   highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuTextColour]);
  }
}

void Picker::DrawStatus() {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  const std::size_t hint = mode_ == kPickWithAction ? kActionKeysHint.size() + 2 : 0;
  const std::size_t room = static_cast<std::size_t>(kStatusWidth) - hint;
  std::string path = ShownDirectory(platform::CurrentDirectory());
  // A long path keeps its end, the more telling part. With the key hint 76 - 37 = 39 cells remain,
  // so "..." is followed by the last 36 characters.
  if (path.size() > room) path = std::string(kCutMark) + path.substr(path.size() - (room - kCutMark.size()));
  path.resize(room, ' ');
  if (hint != 0) path += "  " + std::string(kActionKeysHint);
  state_.console.Grid().PutText(kStatusColumn, kStatusRow, path.data(), static_cast<int>(path.size()),
                                colours[ui::kMenuDescriptionColour]);
}

void Picker::Draw() {
  for (int column = kDriveColumn; column <= kFileColumn; ++column) DrawColumn(column);
  DrawStatus();
}

void Picker::Move(int by) {
  const std::size_t c = static_cast<std::size_t>(column_);
  const int count = static_cast<int>(Entries(column_).size());
  if (count == 0) return;
  // The clamp lets callers overshoot: Home and End simply move by the whole count.
  current_[c] = std::clamp(current_[c] + by, 0, count - 1);
  if (current_[c] < top_[c]) top_[c] = current_[c];
  // Scrolls just far enough: with 14 rows and the top at 0, moving to entry 14 makes the top 1.
  if (current_[c] >= top_[c] + kListRows) top_[c] = current_[c] - kListRows + 1;
}

void Picker::Jump(char letter) {
  const std::vector<std::string>& entries = Entries(column_);
  const int count = static_cast<int>(entries.size());
  const int from = current_[static_cast<std::size_t>(column_)];
  // The search starts behind the current entry and wraps, so repeating a letter cycles through its
  // matches. With five entries and the current one 3, it tries 4, 0, 1, 2 and then 3 itself.
  for (int step = 1; step <= count; ++step) {
    const int index = (from + step) % count;
    const std::string& entry = entries[static_cast<std::size_t>(index)];
    if (!entry.empty() && Fold(entry.front()) == Fold(letter)) {
      Move(index - from);
      return;
    }
  }
}

bool Picker::Choose() {
  const std::vector<std::string>& entries = Entries(column_);
  if (entries.empty()) return false;
  // A copy is needed, since Enter reloads the listing and would destroy the string a reference
  // points to.
  const std::string entry = entries[static_cast<std::size_t>(current_[static_cast<std::size_t>(column_)])];
  if (column_ == kFileColumn) return true;
  Enter(entry);
  return false;
}

std::string Picker::Run(bool& cancelled) {
  // Holds until a file is picked, so the early returns and a run out of keys count as cancelled
  // too.
  cancelled = true;
  state_.picker_end_key = 0;
  // A mask with a folder in front lists that folder.
  const std::string folder = ui::JustPathName(mask_).str();
  // Once the folder is current, only the name part of the mask is left to match against entries.
  if (!folder.empty() && platform::ChangeDirectory(folder) == platform::kIoOk) mask_ = ui::JustFileName(mask_).str();
  if (mask_.empty()) mask_ = kAllFilesMask;
  Load();
  if (Entries(kFileColumn).empty()) column_ = kDirectoryColumn;

  DialogBox box(state_, platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxBottom}, " " + mask_ + " ");
  if (!box.IsOpen()) return {};

  std::string picked;
  bool input_ended = false;
  for (;;) {
    Draw();
    state_.console.Present();
    platform::KeyPair key;
    if (!state_.read_key || !state_.read_key(key)) {
      input_ended = true;
      break;
    }
    const std::uint8_t code = ui::FoldKeyCode(key);
    if (code == ui::kKeyCodeEsc) break;
    const bool on_file = column_ == kFileColumn && !Entries(kFileColumn).empty();
    if (code == ui::kKeyCodeEnter) {
      // False means that a folder was entered or the column was empty, so the pick goes on.
      if (!Choose()) continue;
      state_.picker_end_key = kPickerEndEnter;
    } else if (mode_ == kPickWithAction && on_file && code >= kPickerEndF2 && code <= kPickerEndF7) {
      // The key code itself becomes the end key, telling the caller which action to take on the
      // file.
      state_.picker_end_key = code;
    } else {
      if (code == ui::kKeyCodeLeft || (key.extended && key.code == platform::scan::kShiftTab)) {
        column_ = std::max(static_cast<int>(kDriveColumn), column_ - 1);
      } else if (code == ui::kKeyCodeRight || key == platform::KeyPair{9, false}) {
        column_ = std::min(static_cast<int>(kFileColumn), column_ + 1);
      } else if (code == ui::kKeyCodeUp) {
        Move(-1);
      } else if (code == ui::kKeyCodeDown) {
        Move(1);
      } else if (code == ui::kKeyCodePgUp) {
        Move(-kListRows);
      } else if (code == ui::kKeyCodePgDn) {
        Move(kListRows);
      } else if (code == ui::kKeyCodeHome) {
        Move(-static_cast<int>(Entries(column_).size()));
      } else if (code == ui::kKeyCodeEnd) {
        Move(static_cast<int>(Entries(column_).size()));
      } else if (!key.extended && key.code > ' ' && key.code < 0x7F) {
        Jump(static_cast<char>(key.code));
      }
      continue;
    }
    // Reached only with a file under the bar: Choose and `on_file` both require a non-empty file
    // column, so the index is valid.
    picked = Entries(kFileColumn)[static_cast<std::size_t>(current_[kFileColumn])];
    cancelled = false;
    break;
  }
  // Keys that ran out for good leave the box on screen as it was.
  if (input_ended) box.Keep();
  return picked;
}

}  // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
  if (mask.empty()) mask = kAllFilesMask;
  const bool has_extension = name.find('.') != std::string_view::npos;
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" && !has_extension) {
    // As in DOS, ".*" also accepts a name without an extension: "*.*" is reduced to "*" and
    // matches "README".
    return Glob(mask.substr(0, mask.size() - 2), name);
  }
  // A mask ending in a point asks for names without an extension, so "*." matches "README" but not
  // "A.TXT".
  if (mask.back() == '.') return !has_extension && Glob(mask.substr(0, mask.size() - 1), name);
  return Glob(mask, name);
}

PickerListing ListForPicker(std::string_view folder, std::string_view mask, const std::vector<std::string>& drives) {
  PickerListing listing;
  listing.columns[kDriveColumn] = drives;
  std::vector<platform::DirectoryEntry> entries;
  platform::ListDirectory(folder, entries);
  std::vector<std::string>& directories = listing.columns[kDirectoryColumn];
  std::vector<std::string>& files = listing.columns[kFileColumn];
  for (const platform::DirectoryEntry& entry : entries) {
    // Names that begin with a point are left out, "." and ".." among them; the way up is added
    // separately below.
    if (entry.name.empty() || entry.name.front() == '.') continue;
    if (entry.directory) {
      directories.push_back(entry.name);
    } else if (MaskMatches(mask, entry.name)) {
      files.push_back(entry.name);
    }
  }
  std::sort(directories.begin(), directories.end(), LessIgnoringCase);
  std::sort(files.begin(), files.end(), LessIgnoringCase);
  // Inserted after sorting so that it stands first; the root has no parent to offer.
  if (folder != "/") directories.insert(directories.begin(), std::string(kParentDirectory));
  return listing;
}

std::string ShownDirectory(std::string_view directory) {
  const std::string home = HomeFolder();
  if (home.empty() || directory.substr(0, home.size()) != home) return std::string(directory);
  const std::string_view rest = directory.substr(home.size());
  if (rest.empty()) return "~";
  // The home folder must end at a path separator: with home "/home/u", "/home/u/x" becomes "~/x"
  // but "/home/u2" stays as it is.
  if (rest.front() != '/') return std::string(directory);
  return "~" + std::string(rest);
}

std::string FilePicker(ProgramState& state, std::string_view mask, int mode, bool& cancelled) {
  Picker picker(state, mask, mode);
  return picker.Run(cancelled);
}

}  // namespace modules
