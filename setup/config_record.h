// The configuration record: the 439 bytes of "TBLITE.CFG", copied byte for
// byte between the file and memory. The setup program writes it; the
// spreadsheet reads it once at start. The bytes stay the record; the
// accessors below name its fields. Multi-byte numbers are little-endian,
// yes/no choices are 1 for yes and 2 for no, and bytes no field names stay 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_services.h"

namespace setup {

inline constexpr std::size_t kConfigRecordSize = 439;
inline constexpr std::string_view kConfigFileName = "TBLITE.CFG";

// Every field of the record, in byte order.
enum class ConfigField : std::uint8_t {
  kMenuFrameColour,
  kMenuTitleColour,
  kMenuTextColour,
  kMenuSelectBarColour,
  kMenuPickLetterColour,
  kHelpLineColour,  // also the menus' description line colour
  kWorksheetColour,
  kAxesColour,  // axes and cell pointer
  kBlockColour,
  kUnprotectedColour,
  kNegativeColour,
  kDialogFrameColour,
  kDialogTextColour,
  kDialogHighlightColour,
  kReserved14,
  kFortyThreeLines,
  kReserved17,
  kExpandedMemoryAmount,
  kPageKeys,
  kReserved152,
  kInsertMode,
  kBlackAndWhite,
  kMenuStyle,
  kLineMenuFrameColour,
  kLineMenuTitleColour,
  kLineMenuTextColour,
  kLineMenuSelectBarColour,
  kLineMenuPickLetterColour,
  kLineMenuDescriptionColour,
  kCurrencySymbol,
  kCurrencyPosition,
  kDecimalSeparator,
  kThousandsSeparator,
  kArgumentSeparator,
  kReserved238,
  kGraphicsDriverName,
  kPrinterPort,
};
inline constexpr std::size_t kConfigFieldCount = 37;

struct ConfigFieldLayout {
  ConfigField field;
  std::string_view name;
  std::uint16_t offset;
  std::uint16_t size;
};

// The layout, declared once; everything else derives from it.
inline constexpr std::array<ConfigFieldLayout, kConfigFieldCount> kConfigLayout = {{
    {ConfigField::kMenuFrameColour, "menu frame colour", 0, 1},
    {ConfigField::kMenuTitleColour, "menu title colour", 1, 1},
    {ConfigField::kMenuTextColour, "menu text colour", 2, 1},
    {ConfigField::kMenuSelectBarColour, "menu select bar colour", 3, 1},
    {ConfigField::kMenuPickLetterColour, "menu pick letter colour", 4, 1},
    {ConfigField::kHelpLineColour, "help line colour", 5, 1},
    {ConfigField::kWorksheetColour, "worksheet colour", 6, 1},
    {ConfigField::kAxesColour, "axes and cell pointer colour", 7, 1},
    {ConfigField::kBlockColour, "block highlight colour", 8, 1},
    {ConfigField::kUnprotectedColour, "unprotected cell colour", 9, 1},
    {ConfigField::kNegativeColour, "negative cell colour", 10, 1},
    {ConfigField::kDialogFrameColour, "dialog box frame colour", 11, 1},
    {ConfigField::kDialogTextColour, "dialog box text colour", 12, 1},
    {ConfigField::kDialogHighlightColour, "dialog box highlighted text colour", 13, 1},
    {ConfigField::kReserved14, "reserved", 14, 2},
    {ConfigField::kFortyThreeLines, "start in 43-line mode", 16, 1},
    {ConfigField::kReserved17, "reserved", 17, 130},
    {ConfigField::kExpandedMemoryAmount, "expanded memory amount", 147, 4},
    {ConfigField::kPageKeys, "page-changing keys", 151, 1},
    {ConfigField::kReserved152, "reserved", 152, 69},
    {ConfigField::kInsertMode, "start in insert mode", 221, 1},
    {ConfigField::kBlackAndWhite, "black and white", 222, 1},
    {ConfigField::kMenuStyle, "menu style", 223, 1},
    {ConfigField::kLineMenuFrameColour, "single-line menu frame colour", 224, 1},
    {ConfigField::kLineMenuTitleColour, "single-line menu title colour", 225, 1},
    {ConfigField::kLineMenuTextColour, "single-line menu text colour", 226, 1},
    {ConfigField::kLineMenuSelectBarColour, "single-line menu select bar colour", 227, 1},
    {ConfigField::kLineMenuPickLetterColour, "single-line menu pick letter colour", 228, 1},
    {ConfigField::kLineMenuDescriptionColour, "single-line menu description line colour", 229, 1},
    {ConfigField::kCurrencySymbol, "currency symbol", 230, 4},
    {ConfigField::kCurrencyPosition, "currency symbol position", 234, 1},
    {ConfigField::kDecimalSeparator, "decimal separator", 235, 1},
    {ConfigField::kThousandsSeparator, "thousands separator", 236, 1},
    {ConfigField::kArgumentSeparator, "argument separator", 237, 1},
    {ConfigField::kReserved238, "reserved", 238, 153},
    {ConfigField::kGraphicsDriverName, "graphics printer driver name", 391, 47},
    {ConfigField::kPrinterPort, "printer port", 438, 1},
}};

constexpr const ConfigFieldLayout& LayoutOf(ConfigField field) {
  return kConfigLayout[static_cast<std::size_t>(field)];
}

// The layout tiles the record exactly, in enum order.
constexpr bool LayoutTilesRecord() {
  std::size_t next = 0;
  for (std::size_t i = 0; i < kConfigLayout.size(); ++i) {
    if (static_cast<std::size_t>(kConfigLayout[i].field) != i) return false;
    if (kConfigLayout[i].offset != next || kConfigLayout[i].size == 0) return false;
    next += kConfigLayout[i].size;
  }
  return next == kConfigRecordSize;
}
static_assert(LayoutTilesRecord());
static_assert(static_cast<std::size_t>(ConfigField::kPrinterPort) + 1 == kConfigFieldCount);

// Groups handed to the menu library and the screen unchanged: six menu
// colours in the order frame, title, text, select bar, pick letter,
// description line; ten screen colours from the worksheet colour on.
inline constexpr std::size_t kMenuColourCount = 6;
inline constexpr std::size_t kScreenColourCount = 10;
inline constexpr std::uint16_t kMenuColoursOffset = LayoutOf(ConfigField::kMenuFrameColour).offset;
inline constexpr std::uint16_t kScreenColoursOffset = LayoutOf(ConfigField::kWorksheetColour).offset;
inline constexpr std::uint16_t kLineMenuColoursOffset = LayoutOf(ConfigField::kLineMenuFrameColour).offset;
static_assert(kScreenColoursOffset == kMenuColoursOffset + kMenuColourCount);
static_assert(LayoutOf(ConfigField::kFortyThreeLines).offset == kScreenColoursOffset + kScreenColourCount);
static_assert(LayoutOf(ConfigField::kCurrencySymbol).offset == kLineMenuColoursOffset + kMenuColourCount);

using MenuColours = std::array<std::uint8_t, kMenuColourCount>;
using ScreenColours = std::array<std::uint8_t, kScreenColourCount>;

// The spreadsheet's own colours: used before the file is read and whenever
// black and white is in force. The same six-byte set serves both menu groups.
inline constexpr MenuColours kBuiltInMenuColours = {0x0F, 0x0F, 0x07, 0x70, 0x0F, 0x0F};
inline constexpr ScreenColours kBuiltInScreenColours = {0x07, 0x70, 0x70, 0x0F, 0x07,
                                                        0x70, 0x70, 0x0F, 0x00, 0x00};
// The setup program's colours for a new file.
inline constexpr MenuColours kSetupMenuColours = {0x3F, 0x3F, 0x31, 0x1F, 0x3F, 0x1F};
inline constexpr ScreenColours kSetupScreenColours = {0x17, 0x7F, 0x4F, 0x1F, 0x1C,
                                                      0x3F, 0x31, 0x3F, 0x00, 0x00};
inline constexpr MenuColours kSetupLineMenuColours = {0x00, 0x00, 0x1B, 0x3F, 0x1F, 0x1F};

inline constexpr std::uint8_t kYes = 1;
inline constexpr std::uint8_t kNo = 2;
inline constexpr std::int32_t kDefaultExpandedMemory = 2'000'000;
inline constexpr std::int32_t kMaxExpandedMemory = 8'000'000;
inline constexpr std::size_t kCurrencySymbolMax = 3;
inline constexpr std::size_t kGraphicsDriverNameMax = 46;

enum class PageKeys : std::uint8_t { kPgUpPgDn = 0, kCtrlPgUpPgDn = 1 };
enum class MenuStyle : std::uint8_t { kCascade = 1, kLotus = 2 };
enum class CurrencyPosition : std::uint8_t { kPrefix = 1, kSuffix = 2 };

class ConfigRecord {
 public:
  using Bytes = std::array<std::uint8_t, kConfigRecordSize>;

  ConfigRecord() { bytes_.fill(0); }  // all zero: no field set

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  // Any field as raw bytes; the one-byte fields also by value.
  std::span<const std::uint8_t> Field(ConfigField field) const;
  std::uint8_t Byte(ConfigField field) const;
  void SetByte(ConfigField field, std::uint8_t value);

  // The colour groups.
  MenuColours GetMenuColours() const { return Group<kMenuColourCount>(kMenuColoursOffset); }
  ScreenColours GetScreenColours() const { return Group<kScreenColourCount>(kScreenColoursOffset); }
  MenuColours GetLineMenuColours() const { return Group<kMenuColourCount>(kLineMenuColoursOffset); }
  void SetMenuColours(const MenuColours& colours) { SetGroup(kMenuColoursOffset, colours); }
  void SetScreenColours(const ScreenColours& colours) { SetGroup(kScreenColoursOffset, colours); }
  void SetLineMenuColours(const MenuColours& colours) { SetGroup(kLineMenuColoursOffset, colours); }

  // Yes/no choices: yes exactly when the byte is 1.
  bool FortyThreeLines() const { return Byte(ConfigField::kFortyThreeLines) == kYes; }
  bool InsertMode() const { return Byte(ConfigField::kInsertMode) == kYes; }
  bool BlackAndWhite() const { return Byte(ConfigField::kBlackAndWhite) == kYes; }
  void SetFortyThreeLines(bool yes) { SetByte(ConfigField::kFortyThreeLines, yes ? kYes : kNo); }
  void SetInsertMode(bool yes) { SetByte(ConfigField::kInsertMode, yes ? kYes : kNo); }
  void SetBlackAndWhite(bool yes) { SetByte(ConfigField::kBlackAndWhite, yes ? kYes : kNo); }

  std::int32_t ExpandedMemoryAmount() const;
  void SetExpandedMemoryAmount(std::int32_t amount);

  // The raw byte as the enum: values outside the named ones pass through.
  PageKeys GetPageKeys() const { return static_cast<PageKeys>(Byte(ConfigField::kPageKeys)); }
  MenuStyle GetMenuStyle() const { return static_cast<MenuStyle>(Byte(ConfigField::kMenuStyle)); }
  CurrencyPosition GetCurrencyPosition() const {
    return static_cast<CurrencyPosition>(Byte(ConfigField::kCurrencyPosition));
  }
  void SetPageKeys(PageKeys keys) { SetByte(ConfigField::kPageKeys, static_cast<std::uint8_t>(keys)); }
  void SetMenuStyle(MenuStyle style) { SetByte(ConfigField::kMenuStyle, static_cast<std::uint8_t>(style)); }
  void SetCurrencyPosition(CurrencyPosition position) {
    SetByte(ConfigField::kCurrencyPosition, static_cast<std::uint8_t>(position));
  }

  // Length-prefixed texts; a length byte beyond the field's room reads as
  // the whole room, and a longer text is cut to it.
  std::string CurrencySymbol() const { return Text(ConfigField::kCurrencySymbol); }
  std::string GraphicsDriverName() const { return Text(ConfigField::kGraphicsDriverName); }
  void SetCurrencySymbol(std::string_view symbol) { SetText(ConfigField::kCurrencySymbol, symbol); }
  void SetGraphicsDriverName(std::string_view name) { SetText(ConfigField::kGraphicsDriverName, name); }

  char DecimalSeparator() const { return static_cast<char>(Byte(ConfigField::kDecimalSeparator)); }
  char ThousandsSeparator() const { return static_cast<char>(Byte(ConfigField::kThousandsSeparator)); }
  char ArgumentSeparator() const { return static_cast<char>(Byte(ConfigField::kArgumentSeparator)); }
  // The two combinations offered: ".", ",", "," or ",", ".", ":".
  void SetNumberStyle(char decimal, char thousands, char argument);

  // 1 = LPT1, 2 = LPT2.
  std::uint8_t PrinterPort() const { return Byte(ConfigField::kPrinterPort); }
  void SetPrinterPort(std::uint8_t port) { SetByte(ConfigField::kPrinterPort, port); }

  friend bool operator==(const ConfigRecord&, const ConfigRecord&) = default;

 private:
  template <std::size_t N>
  std::array<std::uint8_t, N> Group(std::size_t offset) const {
    std::array<std::uint8_t, N> group{};
    for (std::size_t i = 0; i < N; ++i) group[i] = bytes_[offset + i];
    return group;
  }
  template <std::size_t N>
  void SetGroup(std::size_t offset, const std::array<std::uint8_t, N>& group) {
    for (std::size_t i = 0; i < N; ++i) bytes_[offset + i] = group[i];
  }
  std::string Text(ConfigField field) const;
  void SetText(ConfigField field, std::string_view text);

  Bytes bytes_;
};

// The record the spreadsheet starts from before it reads the file.
ConfigRecord BuiltInConfig();
// The record the setup program starts from when there is no file.
ConfigRecord SetupDefaultConfig();

// Puts the built-in colour sets back (both menu groups and the screen
// colours) when the record asks for black and white or the display is a
// monochrome one.
void ApplyBlackAndWhiteRule(ConfigRecord& record, bool monochrome_display);

struct ConfigReadResult {
  platform::IoResult io = platform::kIoOk;  // kIoOk when the file was read
  std::size_t bytes_read = 0;               // fewer than the record when the file is short
  bool longer = false;                      // the file holds more than one record
};

// Reads the file named by `path` (name matched without regard to case) over
// `record`. A short file replaces only the bytes it has and is not an error;
// a longer one gives its first record (and `longer`). A file that cannot be read leaves
// `record` untouched and reports why.
ConfigReadResult ReadConfigFile(std::string_view path, ConfigRecord& record);

// The spreadsheet's reading: built-in values, the file over them, then the
// black-and-white rule. `io` tells whether the file was found and read.
ConfigRecord LoadSpreadsheetConfig(std::string_view path, bool monochrome_display,
                                   ConfigReadResult* result = nullptr);

// The setup program's reading: the file over the setup defaults, or the
// defaults alone when there is no file.
ConfigRecord LoadSetupConfig(std::string_view path, ConfigReadResult* result = nullptr);

// The fixed rules of the setup program's save: the menu title colour follows
// the menu frame colour, the single-line description colour follows the help
// line colour.
void ApplySetupSaveRules(ConfigRecord& record);

// Replaces the file as a whole (temporary file, flush, rename): a failed
// write leaves the old file as it was.
platform::IoResult WriteConfigFile(std::string_view path, const ConfigRecord& record);

}  // namespace setup
