// The print layout: margins, page length, header and footer, what is printed
// (the cells as the screen shows them, or their contents one per line),
// where it goes, the first page number, the printer port and whether pages
// end with a form feed. Kept with the worksheet as the print module's bytes
// of the module section (ModuleDataId::kPrintLayout), in a small versioned
// byte layout of its own:
//
//   0      version (1)
//   1      left margin      (columns before the text, 0 to 200)
//   2      right margin     (last printed column, left margin + 1 to 240)
//   3      top margin       (lines, 0 to 40)
//   4      bottom margin    (lines, 0 to 40)
//   5      page length      (lines, 10 to 255)
//   6      mode             (0 display, 1 contents)
//   7      output           (0 display, 1 printer, 2 file, 3 formulas on the
//                             screen)
//   8..9   first page number (little-endian, 1 to 9999)
//   10     device           (1 LPT1, 2 LPT2)
//   11     form feed        (0 blank lines to the page end, 1 a form feed)
//   12     header length h (0 to 240), then h bytes
//   ..     footer length f (0 to 240), then f bytes
//   ..     file name length n (0 to 64), then n bytes: the last print file
//
// Nothing may follow. A file whose bytes break any of these rules is refused
// before anything of it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace print {

enum class PrintMode : std::uint8_t { kDisplay = 0, kContents = 1 };
// kFormulas: the pages on the screen, formula cells showing their formula
// text instead of their result, to check a print's formulas before it goes
// to the printer.
enum class PrintOutput : std::uint8_t { kDisplay = 0, kPrinter = 1, kFile = 2, kFormulas = 3 };

inline constexpr int kMarginMax = 200;
inline constexpr int kRightMarginMax = 240;
inline constexpr int kVerticalMarginMax = 40;
inline constexpr int kPageLengthMin = 10;
inline constexpr int kPageLengthMax = 255;
inline constexpr int kFirstPageMax = 9999;
inline constexpr std::size_t kHeaderMax = 240;
inline constexpr std::size_t kPrintFileNameMax = 64;

struct PrintLayout {
  int left_margin = 4;
  int right_margin = 76;
  int top_margin = 2;
  int bottom_margin = 2;
  int page_length = 66;
  std::string header;
  std::string footer;
  PrintMode mode = PrintMode::kDisplay;
  PrintOutput output = PrintOutput::kPrinter;
  int first_page = 1;
  int device = 1;  // 1 LPT1, 2 LPT2
  bool form_feed = true;
  std::string file_name;

  // The columns of text a line holds.
  int LineWidth() const { return right_margin - left_margin; }
  friend bool operator==(const PrintLayout&, const PrintLayout&) = default;
};

// True when every field is inside its range (the rules of the byte layout).
bool IsValidLayout(const PrintLayout& layout);

std::vector<std::uint8_t> EncodePrintLayout(const PrintLayout& layout);
// Nothing unless the bytes follow the layout above exactly.
std::optional<PrintLayout> DecodePrintLayout(std::span<const std::uint8_t> bytes);
// The check of the worksheet file's module section.
bool CheckPrintLayoutBytes(std::span<const std::uint8_t> bytes);

}  // namespace print
