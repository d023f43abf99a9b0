// The list picker: up to 26 lettered entries in a framed vertical list at
// column 5, row 6, picked with the cursor keys and Enter or by their letter
// (A for the first). With paging, PgUp and PgDn end the list as well, so
// that the caller can show the previous or next page, and the title reads
// "PgUp <title> PgDn". F1 shows the help of the current help context and
// the list runs again. The name list and the setup picker are built on it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"

namespace frame {

inline constexpr int kListPickerMaxEntries = 26;
// What `choice` holds when a paging list ended with PgDn or PgUp.
inline constexpr int kListPickerPgDn = 0;
inline constexpr int kListPickerPgUp = 255;

// Shows `entries` (the first 26 at most) and returns the cancelled flag:
// true when the user pressed Esc, when the input ended, when there is no
// entry or when the list cannot be shown. Otherwise `choice` is the chosen
// entry's number, 1 to the number of entries, or with paging
// kListPickerPgDn / kListPickerPgUp.
bool ListPicker(Program& program, const std::vector<std::string>& entries, std::string_view title, bool paging,
                int& choice);

// The text the list shows for entry `number` (1-based): its letter, a
// blank and the entry.
std::string ListPickerItemText(int number, std::string_view entry);

}  // namespace frame
