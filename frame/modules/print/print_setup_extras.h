// The print module's part of the print-setup record ("TBLITE.SET"): after
// the translation table and the 16 setup names, the record holds
//   - the setup string of each setup name: the bytes sent to the printer
//     before the text of a cell with that setup index, written as text in
//     which \ddd (three decimal digits) stands for the byte ddd and \\ for a
//     backslash; 16 slots of a length byte and at most 40 characters, slot k
//     (1 to 16) at byte 463 + 41 (k - 1);
//   - the printer target of each port LPT1 and LPT2: a kind byte (0 a
//     command fed on its standard input, 1 a file the print is added to), a
//     length byte and at most 160 characters, port p (1 or 2) at byte
//     1119 + 162 (p - 1).
// A record with zeros there (as a missing file gives) has empty setup
// strings and no targets of its own: the ports then use the command "lp".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/modules/print_setup_record.h"

namespace print {

inline constexpr std::size_t kSetupStringMax = 40;
inline constexpr std::size_t kSetupStringSlot = kSetupStringMax + 1;
inline constexpr std::size_t kSetupStringsOffset = modules::SetupNameOffset(modules::kSetupNameCount + 1);
inline constexpr std::size_t kTargetTextMax = 160;
inline constexpr std::size_t kTargetSlot = kTargetTextMax + 2;
inline constexpr std::size_t kTargetsOffset = kSetupStringsOffset + kSetupStringSlot * modules::kSetupNameCount;
static_assert(kSetupStringsOffset == 463);
static_assert(kTargetsOffset + 2 * kTargetSlot <= modules::kPrintSetupRecordSize);

enum class TargetKind : std::uint8_t { kCommand = 0, kFile = 1 };

struct PrinterTarget {
  TargetKind kind = TargetKind::kCommand;
  std::string text;  // the command with its arguments, or the file name
  friend bool operator==(const PrinterTarget&, const PrinterTarget&) = default;
};

// The command a port uses when the record names none.
inline constexpr std::string_view kDefaultPrinterCommand = "lp";

// Setup string k (1 to 16) as typed; empty for any other k.
std::string SetupString(const modules::PrintSetupRecord& record, int k);
void SetSetupString(modules::PrintSetupRecord& record, int k, std::string_view text);
// The bytes a typed setup string stands for.
std::string SetupStringBytes(std::string_view text);

// The target the record names for port 1 or 2 (empty text when none).
PrinterTarget RecordTarget(const modules::PrintSetupRecord& record, int port);
void SetRecordTarget(modules::PrintSetupRecord& record, int port, const PrinterTarget& target);

}  // namespace print
