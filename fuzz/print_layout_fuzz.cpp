// The print module's outside bytes: the print layout of a worksheet file's
// module section decodes only when it re-encodes to the same bytes; the same
// bytes as a print-setup record give setup strings and printer targets
// within their slots, and the translation table's text sets the table back
// to what it was; the bytes as a printer command's text split into words
// without a word of blanks outside quotes.
#include <algorithm>

#include "frame/modules/print/print_layout.h"
#include "frame/modules/print/print_setup_extras.h"
#include "frame/modules/print/printer_device.h"
#include "frame/modules/print/setup_record_editor.h"
#include "fuzz/targets.h"

namespace fuzz {

void PrintLayout(Input input) {
  if (const std::optional<print::PrintLayout> layout = print::DecodePrintLayout(input)) {
    Require(print::IsValidLayout(*layout), "a decoded layout is out of range");
    const std::vector<std::uint8_t> bytes = print::EncodePrintLayout(*layout);
    Require(std::equal(bytes.begin(), bytes.end(), input.begin(), input.end()), "a layout re-encodes differently");
  }
  modules::PrintSetupRecord record;
  std::copy_n(input.begin(), std::min(input.size(), record.bytes().size()), record.bytes().begin());
  for (int k = 1; k <= modules::kSetupNameCount; ++k) {
    Require(print::SetupString(record, k).size() <= print::kSetupStringMax, "setup string past its slot");
    Require(print::SetupStringBytes(print::SetupString(record, k)).size() <= print::kSetupStringMax,
            "setup string bytes longer than their text");
  }
  for (int port = 1; port <= 2; ++port)
    Require(print::RecordTarget(record, port).text.size() <= print::kTargetTextMax, "printer target past its slot");
  modules::PrintSetupRecord copy;
  Require(print::SetTranslation(copy, print::TranslationText(record)), "the translation text does not read back");
  Require(std::equal(copy.bytes().begin() + modules::kTranslationOffset,
                     copy.bytes().begin() + modules::kTranslationOffset + modules::kTranslationEntries,
                     record.bytes().begin() + modules::kTranslationOffset),
          "the translation text gives another table");
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  modules::PrintSetupRecord parsed;
  if (print::SetTranslation(parsed, text)) {
    modules::PrintSetupRecord again;
    Require(print::SetTranslation(again, print::TranslationText(parsed)) && again.bytes() == parsed.bytes(),
            "a translation read from text does not write back");
  }
  for (const std::string& word : print::CommandWords(text))
    Require(word.find('"') == std::string::npos, "a quote left in a command word");
}

}  // namespace fuzz
