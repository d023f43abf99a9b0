// The command families behind the dispatcher's one selection on the command
// group: each function carries out one group (or a few related ones) and
// returns the dispatcher result, kStayInMenu when the menu stays open (a
// prompt was cancelled, or the command keeps the menu) and kCommandDone
// otherwise. Private to the dispatcher.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/dispatcher.h"
#include "frame/program.h"
#include "model/cell_types.h"

namespace frame {

// ---- shared by the families ----
constexpr std::uint8_t ResultOf(bool cancelled) { return cancelled ? kStayInMenu : kCommandDone; }
inline void SetModified(Program& program) { program.Worksheet().modified = true; }
inline model::Block CurrentCellBlock(Program& program) {
  const model::CellAddress current = program.state.CurrentCell();
  return model::Block{current, current};
}
// Rebuilds the column positions of the current page in the current view.
void ShowCurrentPage(Program& program);
// A block prompt whose block starts at the current cell, anchored or not;
// false when cancelled (command_blocks.cpp).
bool PointBlock(Program& program, bool anchored, std::string_view prompt, model::Block& block);

// ---- formats and labels (command_formats.cpp) ----
std::uint8_t FormatCell(Program& program, std::uint8_t format);     // 03h
std::uint8_t FormatBlock(Program& program, std::uint8_t format);    // 04h
std::uint8_t DefaultFormat(Program& program, std::uint8_t format);  // 05h
std::uint8_t PageFormat(Program& program, std::uint8_t format);     // 3Fh
std::uint8_t AlignCell(Program& program, std::uint8_t item);        // 0Ch
std::uint8_t AlignBlock(Program& program, std::uint8_t item);       // 0Dh
std::uint8_t DefaultAlignment(Program& program, std::uint8_t item); // 0Eh

// ---- column widths (command_widths.cpp) ----
std::uint8_t ColumnWidth(Program& program, std::uint8_t item);      // 06h
std::uint8_t BlockWidth(Program& program, std::uint8_t item);       // 07h
std::uint8_t DefaultWidth(Program& program);                        // 08h

// ---- erasing (command_cells.cpp) ----
std::uint8_t EraseWorksheet(Program& program);                      // 0Bh

// ---- blocks (command_blocks.cpp) ----
std::uint8_t EraseBlock(Program& program, std::uint8_t item);       // 0Ah
std::uint8_t CopyCell(Program& program);                            // 10h
std::uint8_t MoveCell(Program& program);                            // 11h
std::uint8_t CopyBlock(Program& program);                           // 13h
std::uint8_t MoveBlock(Program& program);                           // 14h
std::uint8_t FillBlock(Program& program);                           // 28h
std::uint8_t ModifyBlock(Program& program);                         // 29h
std::uint8_t BlockValues(Program& program);                         // 31h
std::uint8_t CalcBlock(Program& program);                           // 59h item 2

// ---- protection (command_protection.cpp) ----
std::uint8_t ProtectCell(Program& program, std::uint8_t item);      // 2Fh
std::uint8_t ProtectBlock(Program& program, std::uint8_t item);     // 30h
std::uint8_t Protection(Program& program, std::uint8_t item);       // 32h

// ---- whole columns, rows and pages (command_lines.cpp) ----
// The axis of the current view a command works on.
enum class LineAxis { Column = 0, Row = 1, Page = 2 };
std::uint8_t CopyLines(Program& program, LineAxis axis);    // 35h, 3Bh, 41h
std::uint8_t MoveLines(Program& program, LineAxis axis);    // 36h, 3Ch, 42h
std::uint8_t InsertLines(Program& program, LineAxis axis);  // 37h, 3Dh, 43h
std::uint8_t DeleteLines(Program& program, LineAxis axis);  // 38h, 3Eh, 44h

// ---- range names (command_names.cpp) ----
// "Name to create" (create) or "Name to delete"; returns the cancelled flag.
bool NameCommand(Program& program, bool create);
std::uint8_t Names(Program& program, std::uint8_t item);    // 15h

// ---- printer setup names (command_setup.cpp) ----
std::uint8_t CellSetup(Program& program);                   // 12h
std::uint8_t BlockSetup(Program& program);                  // 17h
std::uint8_t DefaultSetup(Program& program);                // 18h

}  // namespace frame
