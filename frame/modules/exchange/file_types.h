// The file types of import and export as the menus and the file list give
// them (0 to 6), their extensions and file-picker masks, and the text
// flavours of type 5, which the extension of the file name chooses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace exchange {

enum class FileType : std::uint8_t {
  kWks = 0,        // 1-2-3, first release
  kWk1 = 1,        // 1-2-3, second release
  kDbase3 = 2,     // dBase III
  kDbase4 = 3,     // dBase IV
  kDif = 4,        // data interchange format
  kText = 5,       // ASCII: PRN, CSV, tab-separated
  kWorksheet = 6,  // our own worksheet file
};
inline constexpr int kFileTypeCount = 7;
// The file list's import: the type follows from the extension.
inline constexpr int kTypeFromExtension = 255;

struct FileTypeEntry {
  FileType type;
  std::string_view import_extension;  // of the picker mask "*." + it
  std::string_view export_extension;
  std::string_view name;              // as the report and messages call it
};
inline constexpr std::array<FileTypeEntry, kFileTypeCount> kFileTypes{{
    {FileType::kWks, "WK?", "WKS", "1-2-3 (WKS)"},
    {FileType::kWk1, "WK?", "WK1", "1-2-3 (WK1)"},
    {FileType::kDbase3, "DBF", "DBF", "dBase III"},
    {FileType::kDbase4, "DBF", "DBF", "dBase IV"},
    {FileType::kDif, "DIF", "DIF", "DIF"},
    {FileType::kText, "*", "PRN", "ASCII text"},
    {FileType::kWorksheet, "TBS", "TBS", "worksheet"},
}};
constexpr bool IsFileType(int type) { return type >= 0 && type < kFileTypeCount; }
constexpr const FileTypeEntry& FileTypeOf(int type) { return kFileTypes[static_cast<std::size_t>(IsFileType(type) ? type : 5)]; }

// "*." and the import or export extension of a type.
std::string ImportMask(int type);
std::string ExportMask(int type);

// The flavours of ASCII text.
enum class TextFlavour : std::uint8_t {
  kPrn,    // as the screen shows it; read back as fixed-width fields
  kCsv,    // comma-separated values
  kTab,    // tab-separated values
  kGuess,  // read: tab-separated when the first line has a tab, else fixed width
};

// The extension of a file name in upper case, without the ".", or empty.
std::string ExtensionOf(std::string_view name);
// The name with "." and `extension` added when it has none.
std::string WithExtension(std::string_view name, std::string_view extension);

// The text flavour an extension chooses: ".CSV" commas, ".TSV" and ".TAB"
// tabs, ".PRN" fixed width, anything else (".TXT" among them) guessed on
// import and written as PRN on export.
TextFlavour TextFlavourOf(std::string_view name);

// The type whose files carry the extension (".WKS", ".WK1", ".DBF",
// ".DIF", ".TBS", and text for ".CSV", ".TSV", ".TAB", ".PRN", ".TXT");
// -1 for any other.
int FileTypeOfName(std::string_view name);

}  // namespace exchange
