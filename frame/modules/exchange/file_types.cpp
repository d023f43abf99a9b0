#include "frame/modules/exchange/file_types.h"

#include "ui/text_utils.h"

namespace exchange {
namespace {

struct ExtensionType {
  std::string_view extension;
  int type;
};
constexpr std::array<ExtensionType, 10> kExtensionTypes{{
    {"WKS", 0}, {"WK1", 1}, {"DBF", 2}, {"DIF", 4}, {"TBS", 6},
    {"CSV", 5}, {"TSV", 5}, {"TAB", 5}, {"PRN", 5}, {"TXT", 5},
}};

}  // namespace

std::string ImportMask(int type) { return "*." + std::string(FileTypeOf(type).import_extension); }
std::string ExportMask(int type) { return "*." + std::string(FileTypeOf(type).export_extension); }

std::string ExtensionOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = ui::UpperChar(c);
  return extension;
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  std::string result(name);
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    result += ".";
    result += extension;
  }
  return result;
}

TextFlavour TextFlavourOf(std::string_view name) {
  const std::string extension = ExtensionOf(name);
  if (extension == "CSV") return TextFlavour::kCsv;
  if (extension == "TSV" || extension == "TAB") return TextFlavour::kTab;
  if (extension == "PRN") return TextFlavour::kPrn;
  return TextFlavour::kGuess;
}

int FileTypeOfName(std::string_view name) {
  const std::string extension = ExtensionOf(name);
  for (const ExtensionType& entry : kExtensionTypes) {
    if (entry.extension == extension) return entry.type;
  }
  return -1;
}

}  // namespace exchange
