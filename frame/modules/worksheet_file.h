// The worksheet file (extension TBS): the worksheet settings, the range
// names, the description, the print and search settings and the cells, in
// the layout documented in docs/worksheet-file.md.
//
// Reading is in two steps so that a bad file can never touch the worksheet:
// DecodeWorksheetFile checks every byte of the file into a
// WorksheetFileContents; only a file that passed is applied (retrieve or
// combine). Writing encodes the whole file in memory and replaces the old
// one as a whole (temporary file, flush, rename).
#pragma once

#include <array>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/module_data.h"
#include "frame/modules/program_state.h"
#include "frame/modules/worksheet_file_encryption.h"
#include "model/cell_types.h"
#include "model/worksheet.h"
#include "model/worksheet_settings.h"

namespace modules {

inline constexpr std::array<std::uint8_t, 8> kWorksheetMagic{'T', 'B', 'S', 'H', 'E', 'E', 'T', 0x1A};
// Version 1 files have no module section; version 2 files have one,
// before the cells.
inline constexpr std::uint16_t kWorksheetVersion = 2;
inline constexpr std::size_t kWorksheetHeaderSize = 20;
inline constexpr std::string_view kWorksheetExtension = ".TBS";

// Header fields.
inline constexpr std::size_t kHeaderVersionOffset = 8;
inline constexpr std::size_t kHeaderSectionsOffset = 10;
inline constexpr std::size_t kHeaderBodyLengthOffset = 12;
inline constexpr std::size_t kHeaderChecksumOffset = 16;

// The sections of the body, each present once, in the order of
// kWorksheetSectionOrder.
enum class WorksheetSection : std::uint8_t {
  kSettings = 1,
  kRangeNames = 2,
  kDescription = 3,
  kPrint = 4,
  kSearch = 5,
  kCells = 6,
  kModules = 7,
};
inline constexpr std::size_t kWorksheetSectionCount = 7;
inline constexpr std::array<WorksheetSection, kWorksheetSectionCount> kWorksheetSectionOrder{
    WorksheetSection::kSettings, WorksheetSection::kRangeNames, WorksheetSection::kDescription,
    WorksheetSection::kPrint,    WorksheetSection::kSearch,     WorksheetSection::kModules,
    WorksheetSection::kCells};
inline constexpr std::size_t kSectionHeaderSize = 5;  // tag, 32-bit length

// Why a file was refused, and the error number the user sees for it.
enum class WorksheetFileError : std::uint8_t { kNone, kForeign, kNewerVersion, kTruncated, kDamaged, kOutOfRange };
struct WorksheetFileErrorEntry {
  WorksheetFileError error;
  int number;
};
inline constexpr std::array<WorksheetFileErrorEntry, 6> kWorksheetFileErrors{{
    {WorksheetFileError::kNone, 0},
    {WorksheetFileError::kForeign, 70},
    {WorksheetFileError::kNewerVersion, 71},
    {WorksheetFileError::kTruncated, 72},
    {WorksheetFileError::kDamaged, 73},
    {WorksheetFileError::kOutOfRange, 80},
}};
constexpr int ErrorNumberFor(WorksheetFileError error) {
  for (const auto& entry : kWorksheetFileErrors)
    if (entry.error == error) return entry.number;
  return 73;
}

// What the file carries besides the worksheet itself.
struct WorksheetExtras {
  std::string description;
  PrintSettings print;
  SearchSettings search;
  ModuleData module_data;
};

// What the program state keeps of the file besides the worksheet, and the
// other way round.
WorksheetExtras ExtrasOf(const ProgramState& state);
void TakeExtras(ProgramState& state, WorksheetExtras extras);

struct SavedRangeName {
  std::string name;
  model::Block block;
};

// One cell of a decoded file: its address and where its record starts in
// WorksheetFileContents::bytes.
struct SavedCell {
  model::CellAddress address;
  std::size_t offset = 0;
};

// A file that passed every check.
struct WorksheetFileContents {
  model::WorksheetSettings settings;
  std::vector<SavedRangeName> names;
  WorksheetExtras extras;
  std::vector<SavedCell> cells;  // in file order
  std::vector<std::uint8_t> bytes;  // the whole file
  bool password_protected = false;  // read from a password-protected file
  const std::uint8_t* Record(const SavedCell& cell) const { return bytes.data() + cell.offset; }
};

// CRC-32 (IEEE, reflected), as the header's checksum of the body: eight
// bytes a step through eight tables.
std::uint32_t WorksheetChecksum(std::span<const std::uint8_t> bytes);

// The whole file for the worksheet; with `block`, only the cells inside
// it (the settings, names and extras are always written whole). The
// formula links of each record are written as zero: they are memory
// handles that mean nothing in a file. False when the body would pass the
// 32-bit length of the header.
bool EncodeWorksheetFile(model::Worksheet& worksheet, const WorksheetExtras& extras,
                         const std::optional<model::Block>& block, std::vector<std::uint8_t>& out);

// Checks the file and fills `contents` (takes the bytes). On an error
// `contents` holds nothing that may be used. With `chunk_key` the cell
// chunks are unscrambled with it first (the cells of a password-protected
// file). Values that stand for another
// are stored as that one: a real with a zero exponent byte as plain zero,
// a setup index 0 as 1. A setting or cell field outside the range the
// commands keep it in (format code, decimals, setup index 1-16, default
// column width 1-240, column widths 0-240) refuses the file with
// kOutOfRange; a formula token stream the compiler could not have made
// refuses it as damaged. This is the entry point for bytes from anywhere:
// it never reads outside `bytes`.
WorksheetFileError DecodeWorksheetFile(std::vector<std::uint8_t> bytes, WorksheetFileContents& contents,
                                       std::string_view chunk_key = {});

// Told of each cell of a file as it is checked: its address and where its
// record starts in the file's bytes. False ends the check with the file
// damaged (a cell given twice).
using SavedCellVisit = std::function<bool(model::CellAddress address, std::size_t offset)>;

// Checks the file as DecodeWorksheetFile does, records mended alike, but
// keeps no list of the cells: `contents.cells` stays empty and `visit` is
// told of each cell instead, in file order, before the check has ended (on
// an error what it was told must not be used). A cell given twice is for
// `visit` to refuse. For a reader that finds the records in
// `contents.bytes` itself.
WorksheetFileError ScanWorksheetFile(std::vector<std::uint8_t> bytes, WorksheetFileContents& contents,
                                     const SavedCellVisit& visit);

// The name with ".TBS" added when it has no extension.
std::string WorksheetFileName(std::string_view name);

// True when `path` names a regular file that starts with the worksheet
// signature or that of a password-protected worksheet (only those bytes are
// read).
bool IsWorksheetFile(std::string_view path);

// Asks for the password of a password-protected file; true when the user
// cancelled.
using PasswordQuestion = std::function<bool(PasswordText& password)>;
// What ReadWorksheetFile gives when the password question was cancelled:
// nothing to report.
inline constexpr int kPasswordCancelled = -1;
// The largest password-protected file read (a worksheet body has a 32-bit
// length; the pieces add their overhead).
inline constexpr std::uint64_t kLargestEncryptedFile = (std::uint64_t{1} << 32) + (std::uint64_t{1} << 24);

// Reads and decodes the file named `path` (matched without regard to case).
// Only a regular file is read, through one descriptor; the signature is
// checked before anything else is read, and nothing is read past the end
// the header gives. A password-protected file is opened with the password
// `ask` gives (without `ask` it is refused with kPasswordNeededError).
// Returns 0, kPasswordCancelled, or the error number: the file-system error
// of the read, "Not Enough Memory", a wrong password, or that of the
// decoding.
int ReadWorksheetFile(std::string_view path, WorksheetFileContents& contents, const PasswordQuestion& ask = {});
// Encodes and writes the file; with a password, encrypted under it (its
// cell chunks scrambled with it as well) with the key derivation `cost`.
// `owner_only` makes the file readable by this process's user alone.
// Returns 0 or the error number; on an error the previous file is as it
// was.
int WriteWorksheetFile(std::string_view path, model::Worksheet& worksheet, const WorksheetExtras& extras,
                       const std::optional<model::Block>& block, const PasswordText* password = nullptr,
                       KeyDerivationCost cost = {}, bool owner_only = false);
// Gives the cells of a worksheet that lie outside its cell store: calls
// `put` with the address and record of each, no address twice.
using CellWalk = std::function<void(const std::function<void(model::CellAddress, const std::uint8_t*)>& put)>;
// As WriteWorksheetFile of the whole worksheet without a password, with the
// cells `walk` gives, in its order, in place of those of the cell store.
int WriteWorksheetFileOf(std::string_view path, model::Worksheet& worksheet, const WorksheetExtras& extras,
                         const CellWalk& walk);
// Opens a password-protected file read whole: decrypts it and decodes the
// worksheet file inside. Returns 0 or the error number (a wrong password,
// a damaged or cut-short file, a key derivation cost beyond `most`, or that
// of the decoding). Never reads outside `file`.
int DecodeEncryptedWorksheetFile(std::span<const std::uint8_t> file, const PasswordText& password,
                                 WorksheetFileContents& contents, KeyDerivationCost most = kMostKeyDerivationCost);
// The password-protected file in memory, as WriteWorksheetFile writes it.
// Returns 0 or the error number.
int EncryptWorksheetFile(model::Worksheet& worksheet, const WorksheetExtras& extras,
                         const std::optional<model::Block>& block, const PasswordText& password,
                         KeyDerivationCost cost, std::vector<std::uint8_t>& out);

// Replaces the worksheet by the decoded file: cells, names and settings;
// the worksheet is not modified afterwards. False when a store failed (the
// store reported it; the cells stored so far stay).
bool ApplyWorksheetFile(const WorksheetFileContents& contents, model::Worksheet& worksheet,
                        WorksheetExtras& extras);

// Copies the file's cells (all, or those inside `source`) into the
// worksheet so that the source's first corner (cell A1 of page A for the
// whole file) lands on `at`. Cells that would fall outside the worksheet are
// left out. The settings and names of the worksheet stay. False when a store
// failed.
bool CombineWorksheetFile(const WorksheetFileContents& contents, model::Worksheet& worksheet,
                          const std::optional<model::Block>& source, model::CellAddress at);

}  // namespace modules
