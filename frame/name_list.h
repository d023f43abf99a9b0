// The name list: the range names of the selected list, 16 to a page, in list
// order, each shown as the name padded to 11 characters followed by its
// block ("A1..B5"), in the list picker titled "Range Names". PgUp shows the
// previous page (none before the first), PgDn the next (the last page is
// followed by the first again). Choosing an entry gives its name.
#pragma once

#include <string>
#include <vector>

#include "frame/program.h"
#include "model/range_names.h"

namespace frame {

inline constexpr std::size_t kNamesPerPage = 16;
inline constexpr std::size_t kNameListEntryWidth = 31;

// Returns the cancelled flag. `name` receives the chosen name (at most 10
// characters); it is empty, and the result false, when no name is defined,
// and then nothing is shown.
bool NameList(Program& program, std::string& name);

// The entry the list shows for `name` in `view`, at most 31 characters.
std::string NameListEntry(const model::RangeName& name, model::View view);

}  // namespace frame
