// The print module's words: the labels of the settings dialog and the
// values of its choices, in the order of the dialog's fields.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frame/modules/print/print_layout.h"

namespace print {

enum class SettingField : int {
  kLeftMargin,
  kRightMargin,
  kTopMargin,
  kBottomMargin,
  kPageLength,
  kHeader,
  kFooter,
  kMode,
  kOutput,
  kFirstPage,
  kDevice,
  kFormFeed,
};
inline constexpr std::size_t kSettingFieldCount = 12;
inline constexpr std::array<std::string_view, kSettingFieldCount> kSettingLabels{
    "Left Margin", "Right Margin", "Top Margin", "Bottom Margin", "Page Length", "Header",
    "Footer",      "Mode",         "Output",     "Number (page)", "Device",      "Form Feed"};
// The pick letter of each field: the first letter where it is the field's
// alone, else another letter of its label.
inline constexpr std::array<char, kSettingFieldCount> kSettingPicks{'L', 'R', 'T', 'B', 'P', 'H',
                                                                   'F', 'M', 'O', 'N', 'D', 'E'};

// Mode values, by PrintMode.
inline constexpr std::array<std::string_view, 2> kModeWords{"Display", "Contents"};
// Output values in the order the dialog steps through them, and the output
// each one stands for.
inline constexpr std::array<std::string_view, 4> kOutputWords{"Display", "Formula", "Printer", "File"};
inline constexpr std::array<PrintOutput, 4> kOutputChoices{PrintOutput::kDisplay, PrintOutput::kFormulas,
                                                           PrintOutput::kPrinter, PrintOutput::kFile};
inline constexpr std::array<std::string_view, 2> kPortWords{"LPT1", "LPT2"};
inline constexpr std::array<std::string_view, 2> kYesNoWords{"Yes", "No"};

inline constexpr std::string_view kSettingsTitle = "Print settings";
inline constexpr std::string_view kPrintFilePrompt = "File to print to";
inline constexpr std::string_view kPrintFileExtension = "PRN";
inline constexpr std::string_view kPdfExtension = "pdf";
inline constexpr std::string_view kPrintStoppedNote = "Print stopped: nothing was sent to the printer";

// Error numbers of the print module.
inline constexpr int kNoPrintBlockError = 103;
inline constexpr int kPageTooSmallError = 104;
inline constexpr int kPrinterNotFoundError = 105;
inline constexpr int kPrinterFailedError = 106;
inline constexpr int kPrinterStoppedError = 107;
inline constexpr int kPrinterFileError = 108;
inline constexpr int kPdfNotWrittenError = 109;

// Help topics of the print module.
inline constexpr std::uint16_t kSettingsHelpTopic = 172;
inline constexpr std::uint16_t kHeaderHelpTopic = 173;
inline constexpr std::uint16_t kOutputHelpTopic = 174;
inline constexpr std::uint16_t kPreviewHelpTopic = 175;
inline constexpr std::uint16_t kSetupFileHelpTopic = 176;
inline constexpr std::uint16_t kFormulaPreviewHelpTopic = 178;

}  // namespace print
