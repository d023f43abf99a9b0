// The file and search keys of the ready state: F6 searches and replaces, F7
// retrieves, F8 saves and Ctrl-F6 opens the file list.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/modules/file_commands.h"
#include "frame/program.h"

namespace frame {

inline constexpr std::uint16_t kFilesKeyHelpTopic = 83;
// Appended to the save default when the worksheet has a file password.
inline constexpr std::string_view kFilePasswordMark = modules::kPasswordMark;

// F6: the search dialog; when it starts the search, search and replace over
// the search block asking at each find through the choice box, then a full
// recalculation.
void SearchKey(Program& program);
// F7: "File to retrieve" (an empty answer opens the picker on "*.TBS"),
// retrieved after the question a modified worksheet asks.
void RetrieveKey(Program& program);
// F8: "File to save" from the last file name; saves the whole worksheet.
void SaveKey(Program& program);
// Ctrl-F6: the file list, F2 retrieving quietly after the question a
// modified worksheet asks.
void FilesKey(Program& program);

}  // namespace frame
