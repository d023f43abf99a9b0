/*
 * Shows the details of one file or directory in a small box and waits for a key. FileListAction
 * looks the entry up, reads the first bytes of a file and passes both to FileDetailLines, which
 * makes one labelled line per detail. The kind is judged by those first bytes before the extension
 * is considered.
 */
#include "frame/modules/file_list_action.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "display/error_box.h"
#include "frame/modules/file_dialog_box.h"
#include "frame/modules/file_picker.h"
#include "frame/modules/worksheet_file.h"
#include "model/date_serial.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace modules {
namespace {

constexpr int kBoxLeft = 12, kBoxTop = 8, kBoxRight = 69;
constexpr int kLabelWidth = 8;
constexpr int kMonthLetters = 3;
constexpr std::string_view kMacroExtension = "TBM";

bool IsWorksheet(const std::vector<std::uint8_t>& head) {
  // The length is tested first, so that a short or empty head is neither compared nor indexed for
  // its version.
  return head.size() >= kWorksheetHeaderSize && std::equal(kWorksheetMagic.begin(), kWorksheetMagic.end(), head.begin());
}

std::string KindText(const platform::DirectoryEntry& entry, const std::vector<std::uint8_t>& head) {
  if (entry.directory) return std::string(kDirectoryKind);
  if (StartsEncryptedWorksheet(head)) return std::string(kLockedWorksheetKind);
  if (IsWorksheet(head)) {
    // The low byte comes first: bytes 2 and 1 give 2 + 256 = version 258.
    const unsigned version = head[kHeaderVersionOffset] | (head[kHeaderVersionOffset + 1] << 8);
    return std::string(kWorksheetKind) + ", version " + std::to_string(version);
  }
  int dot = 0;
  if (ui::HasExtension(entry.name, dot)) {
    // `dot` serves as the start of the extension without its point, which is what the comparison
    // needs.
    const std::string extension = entry.name.substr(static_cast<std::size_t>(dot));
    if (ui::UpperCase(extension).view() == kMacroExtension) return std::string(kMacroKind);
  }
  return std::string(kOtherKind);
}

}  // namespace

std::string SizeText(std::uint64_t size) {
  std::string digits = std::to_string(size);
  ui::InsertThousands(digits, ',');
  return digits + (size == 1 ? " byte" : " bytes");
}

std::vector<std::string> FileDetailLines(const platform::DirectoryEntry& entry, std::string_view folder,
                                         const std::vector<std::uint8_t>& head) {
  const std::time_t when = static_cast<std::time_t>(entry.modified);
  std::tm local{};
  localtime_r(&when, &local);
  const std::string_view month = model::kMonthNames[static_cast<std::size_t>(std::clamp(local.tm_mon, 0, 11))];
  char date[32];
  char time[16];
  // tm_year counts from 1900, so 99 prints as 1999. The precision cuts the month to three letters
  // and also spares the string_view a terminating zero.
  std::snprintf(date, sizeof date, "%02d-%.*s-%04d", local.tm_mday, kMonthLetters, month.data(), local.tm_year + 1900);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  // The values must stand in the order of kFileDetailLabels, since the two are paired by index.
  const std::array<std::string, kFileDetailLabels.size()> values{
      entry.name, std::string(folder), entry.directory ? std::string() : SizeText(entry.size), date, time,
      KindText(entry, head)};
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < values.size(); ++i) lines.push_back(ui::PadRight(kFileDetailLabels[i], kLabelWidth).str() + values[i]);
  return lines;
}

void FileListAction(ProgramState& state, std::string_view name) {
  platform::DirectoryEntry entry;
  if (const platform::IoResult result = platform::EntryDetails(name, entry); result != platform::kIoOk) {
    state.ReportError(display::ErrorNumberForIoResult(result));
    return;
  }
  std::vector<std::uint8_t> head;
  // The bytes serve only to tell the kind, so a failed read is not reported; an empty head leaves
  // the decision to the extension.
  if (!entry.directory) platform::ReadFileBytes(platform::NativePath(name), 0, kWorksheetHeaderSize, head);
  std::string folder = ui::JustPathName(platform::NativePath(name)).str();
  // A bare file name has no folder part and lies in the current directory.
  folder = ShownDirectory(folder.empty() ? platform::CurrentDirectory() : folder);
  const std::vector<std::string> lines = FileDetailLines(entry, folder, head);

  // Six lines give a bottom row of 8 + 6 + 1 = 15, with the text in rows 9 to 14 between the
  // frames.
  DialogBox box(state, platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxTop + static_cast<int>(lines.size()) + 1});
  if (!box.IsOpen()) return;
  const std::uint8_t colour = state.config.GetMenuColours()[ui::kMenuTextColour];
  // 69 - 12 - 3 = 54 characters from column 14 reach column 67, leaving a blank before the right
  // frame.
  const int width = kBoxRight - kBoxLeft - 3;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i].substr(0, static_cast<std::size_t>(width));
    state.console.Grid().PutText(kBoxLeft + 2, kBoxTop + 1 + static_cast<int>(i), line.data(),
                                 static_cast<int>(line.size()), colour);
  }
  state.console.Present();
  platform::KeyPair key;
  // Keys that ran out for good leave the box on screen as it was.
  if (!state.read_key || !state.read_key(key)) box.Keep();
}

}  // namespace modules
