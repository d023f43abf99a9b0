// The file-list action: a framed box with the details of one file (its
// name, folder, size, date and time of the last change, and what kind of
// file it is), closed by any key. A file that does not exist is reported
// by number instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/program_state.h"
#include "platform/directory_services.h"

namespace modules {

// The labels of the detail lines, in the order shown.
inline constexpr std::array<std::string_view, 6> kFileDetailLabels{"Name", "Folder", "Size", "Date", "Time", "Kind"};

// The kinds of file the box tells apart.
inline constexpr std::string_view kWorksheetKind = "Tierbook worksheet";
inline constexpr std::string_view kLockedWorksheetKind = "Tierbook worksheet, password-protected";
inline constexpr std::string_view kMacroKind = "Macro file";
inline constexpr std::string_view kDirectoryKind = "Directory";
inline constexpr std::string_view kOtherKind = "Other file";

// The detail lines for an entry: `folder` is the folder as shown, `head`
// the first bytes of the file (for its kind).
std::vector<std::string> FileDetailLines(const platform::DirectoryEntry& entry, std::string_view folder,
                                         const std::vector<std::uint8_t>& head);

// "1,234,567 bytes"
std::string SizeText(std::uint64_t size);

void FileListAction(ProgramState& state, std::string_view name);

}  // namespace modules
