// The worksheet-file command entries of the command modules: new worksheet,
// retrieve, save (whole worksheet or a block), combine and the
// configuration writer. InstallFileCommands puts them into the entry table;
// the functions are also called directly by tests.
#pragma once

#include <optional>
#include <string_view>

#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace modules {

// Combine modes: the two items of the combine menu, and the file list's.
inline constexpr int kCombineEntireFile = 1;
inline constexpr int kCombineBlock = 2;

// Sets the file entries of state.entries.
void InstallFileCommands(ProgramState& state);

// Empties the worksheet: cells, both range-name lists, the settings, the
// description, the print and search settings and the file password. Caller
// 0 is the start, 1 the erase command; both end with an unmodified, unnamed
// worksheet.
void NewWorksheet(ProgramState& state, int caller);

// Replaces the worksheet by the file `name` (".TBS" added when the name has
// no extension). Option 0 says nothing when the file does not exist (the
// start-up load, F7, the file list); option 1 reports it. Every other error
// is reported by number and leaves the worksheet as it was. True when the
// worksheet was replaced.
bool RetrieveWorksheet(ProgramState& state, std::string_view name, int option);

// Saves the cells of the block (the whole worksheet when the block is the
// whole worksheet) with every setting. A whole-worksheet save makes the
// worksheet unmodified and its name the last file name. True when saved;
// errors are reported by number.
bool SaveWorksheet(ProgramState& state, std::string_view name, model::CellAddress first, model::CellAddress last);

// Copies the cells of the file (all of them, or those of `source`) in at
// the cell pointer; the worksheet's settings and names stay. True when
// every cell was stored; errors are reported by number.
bool CombineWorksheet(ProgramState& state, std::string_view name, const std::optional<model::Block>& source);

// Writes the configuration record to the configuration path as a whole;
// reports the file error when it fails.
bool WriteConfiguration(ProgramState& state);

}  // namespace modules
