// The worksheet screen: which line and which columns hold what, the screen
// colour group, and the fixed texts of the bottom line.
//
//   row 1        status line (columns 1-67; mode indicators from column 63)
//   row 2        menu and prompt line
//   row 3        contents line of the current cell
//   row 4        page number (columns 1-3), column border (columns 4-80)
//   rows 5..L-1  row border (columns 1-3), worksheet cells (columns 4-80)
//   row L        function-key bar
//
// L is the number of screen lines, 25, 43 or 50; the grid shows L - 5 rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace display {

inline constexpr int kScreenWidth = 80;
inline constexpr int kStatusRow = 1;
inline constexpr int kPromptRow = 2;
inline constexpr int kContentsRow = 3;
inline constexpr int kBorderRow = 4;
inline constexpr int kFirstGridRow = 5;
// Lines above and below the grid rows: rows 1 to 4 and the key bar.
inline constexpr int kNonGridLines = 5;
inline constexpr int kRowBorderWidth = 3;           // columns 1-3
inline constexpr int kFirstCellColumn = 4;          // columns 4-80
inline constexpr int kGridWidth = kScreenWidth - kRowBorderWidth;
static_assert(kGridWidth == 77);

// The short status line that a full redraw writes, padded to this length;
// the main loop rewrites row 1 with all its fields on every turn.
inline constexpr int kRedrawStatusLength = 60;

// Grid rows of a screen of `lines` lines, and the key bar's row.
constexpr int GridRows(int lines) { return lines - kNonGridLines; }
constexpr int KeyBarRow(int lines) { return lines; }
static_assert(GridRows(25) == 20 && GridRows(43) == 38 && GridRows(50) == 45);

// The ten screen colours, in the order of the configuration record's group.
enum ScreenColourIndex : std::size_t {
  kWorksheetColour = 0,      // cell text and the blanks of the grid
  kAxesColour = 1,           // borders and the cell pointer
  kBlockColour = 2,          // page number, key bar, highlighted formulas, pointed blocks
  kUnprotectedColour = 3,
  kNegativeColour = 4,
  kDialogFrameColour = 5,
  kDialogTextColour = 6,
  kDialogHighlightColour = 7,
  kScreenColourCount = 10,  // 8 and 9 are reserved
};
using ScreenColours = std::array<std::uint8_t, kScreenColourCount>;

// The program's own set: in force until the configuration is read, and again
// in black and white.
inline constexpr ScreenColours kBuiltInScreenColours = {0x07, 0x70, 0x70, 0x0F, 0x07,
                                                        0x70, 0x70, 0x0F, 0x00, 0x00};

// The function-key bars, each written padded with blanks to the screen width:
// the first normally, the second while Ctrl is held.
inline constexpr std::string_view kKeyBarText =
    "1=Help 2=Edit 3=Block 4=Absolute 5=GoTo 6=Search 7=Load 8=Save 9=Recalc";
inline constexpr std::string_view kCtrlKeyBarText =
    "1=Info 2=Dbug 3=Break 4=Mark 5=ToMark 6=Files 7=EGA43 8=Status 9=Enter 10=Record";
static_assert(kKeyBarText.size() <= kScreenWidth && kCtrlKeyBarText.size() == kScreenWidth);

}  // namespace display
