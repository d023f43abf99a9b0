// The cell record: a byte string of at most 522 bytes, the same layout in
// conventional memory and in the expanded-memory pool.
//
//   0   kind            1 byte  (CellKind)
//   1   format byte     1 byte  bit 7 = unprotected, bits 0-6 = format code
//   2   setup index     1 byte  1..16 once stored
//   3   decimals        1 byte
//   4   value           6 bytes (48-bit real)
//   10  L1              1 byte, then L1 bytes of formula area
//   11+L1 L2            1 byte, then L2 bytes of text (label with prefix, or text result)
//
// Size is always L1 + L2 + 12 and is recomputed from the two length bytes;
// it is stored nowhere else. Formula kinds (4, 5, 8) start their formula area
// with a 16-byte header:
//
//   11  next link       4 bytes  handle of the next formula cell, 0 = end
//   15  previous link   4 bytes  handle of the previous one, kChainHead for the first
//   19  own address     6 bytes
//   25  scan position   1 byte   recalculation work field
//   26  recalc state    1 byte
//   27  compiled tokens
//
// Records are handled through the accessors below, never as structs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/cell_types.h"
#include "real/real.h"

namespace model {

// A 32-bit reference to a cell record (conventional arena handle or
// expanded-memory pool position). 0 means no record.
using RecordHandle = std::uint32_t;
inline constexpr RecordHandle kNoRecord = 0;
// Stands for the formula chain's head when it is the previous link of the
// first formula cell. No memory ever hands it out as a record.
inline constexpr RecordHandle kChainHead = 0xFFFFFFFFu;

inline constexpr std::size_t kKindOffset = 0;
inline constexpr std::size_t kFormatOffset = 1;
inline constexpr std::size_t kSetupOffset = 2;
inline constexpr std::size_t kDecimalsOffset = 3;
inline constexpr std::size_t kValueOffset = 4;
inline constexpr std::size_t kValueBytes = 6;
inline constexpr std::size_t kFormulaLengthOffset = 10;
inline constexpr std::size_t kFormulaAreaOffset = 11;
inline constexpr std::size_t kMaxPartLength = 255;
inline constexpr std::size_t kBlankRecordSize = 12;
inline constexpr std::size_t kMaxRecordSize = kBlankRecordSize + 2 * kMaxPartLength;
static_assert(kMaxRecordSize == 522);
static_assert(kValueOffset + kValueBytes == kFormulaLengthOffset);

inline constexpr std::size_t kNextLinkOffset = 11;
inline constexpr std::size_t kPreviousLinkOffset = 15;
inline constexpr std::size_t kOwnAddressOffset = 19;
inline constexpr std::size_t kScanPositionOffset = 25;
inline constexpr std::size_t kRecalcStateOffset = 26;
inline constexpr std::size_t kTokenOffset = 27;
inline constexpr std::size_t kFormulaHeaderSize = 16;
static_assert(kFormulaAreaOffset + kFormulaHeaderSize == kTokenOffset);
static_assert(kOwnAddressOffset + kAddressBytes == kScanPositionOffset);

// Format byte.
inline constexpr std::uint8_t kUnprotectedBit = 0x80;
constexpr bool IsUnprotected(std::uint8_t format) { return (format & kUnprotectedBit) != 0; }
constexpr std::uint8_t FormatCode(std::uint8_t format) { return format & 0x7F; }

// Little-endian 32-bit fields (handles in headers and index nodes).
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  p[2] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
  p[3] = static_cast<std::uint8_t>(value >> 24);
}

// Fixed fields.
inline std::uint8_t RecordKindByte(const std::uint8_t* r) { return r[kKindOffset]; }
inline CellKind RecordKind(const std::uint8_t* r) { return static_cast<CellKind>(r[kKindOffset]); }
inline void SetRecordKind(std::uint8_t* r, CellKind kind) { r[kKindOffset] = static_cast<std::uint8_t>(kind); }
inline std::uint8_t RecordFormat(const std::uint8_t* r) { return r[kFormatOffset]; }
inline void SetRecordFormat(std::uint8_t* r, std::uint8_t format) { r[kFormatOffset] = format; }
inline std::uint8_t RecordSetupIndex(const std::uint8_t* r) { return r[kSetupOffset]; }
inline void SetRecordSetupIndex(std::uint8_t* r, std::uint8_t index) { r[kSetupOffset] = index; }
inline std::uint8_t RecordDecimals(const std::uint8_t* r) { return r[kDecimalsOffset]; }
inline void SetRecordDecimals(std::uint8_t* r, std::uint8_t decimals) { r[kDecimalsOffset] = decimals; }
inline real::Real RecordValue(const std::uint8_t* r) { return real::Real::FromBytes(r + kValueOffset); }
inline void SetRecordValue(std::uint8_t* r, real::Real value) { value.ToBytes(r + kValueOffset); }

// Variable parts.
inline std::size_t FormulaLength(const std::uint8_t* r) { return r[kFormulaLengthOffset]; }
inline std::uint8_t* FormulaArea(std::uint8_t* r) { return r + kFormulaAreaOffset; }
inline const std::uint8_t* FormulaArea(const std::uint8_t* r) { return r + kFormulaAreaOffset; }
inline std::size_t TextLengthOffset(const std::uint8_t* r) { return kFormulaAreaOffset + FormulaLength(r); }
inline std::size_t TextLength(const std::uint8_t* r) { return r[TextLengthOffset(r)]; }
inline const std::uint8_t* TextPart(const std::uint8_t* r) { return r + TextLengthOffset(r) + 1; }
inline std::uint8_t* TextPart(std::uint8_t* r) { return r + TextLengthOffset(r) + 1; }
inline std::string_view RecordText(const std::uint8_t* r) {
  return {reinterpret_cast<const char*>(TextPart(r)), TextLength(r)};
}
// L1 + L2 + 12.
inline std::size_t RecordSize(const std::uint8_t* r) { return FormulaLength(r) + TextLength(r) + kBlankRecordSize; }
// True when a record's two length bytes fit inside `available` bytes.
bool RecordFits(const std::uint8_t* r, std::size_t available);

// Formula header (kinds 4, 5, 8 only).
inline RecordHandle NextLink(const std::uint8_t* r) { return ReadU32(r + kNextLinkOffset); }
inline void SetNextLink(std::uint8_t* r, RecordHandle h) { WriteU32(r + kNextLinkOffset, h); }
inline RecordHandle PreviousLink(const std::uint8_t* r) { return ReadU32(r + kPreviousLinkOffset); }
inline void SetPreviousLink(std::uint8_t* r, RecordHandle h) { WriteU32(r + kPreviousLinkOffset, h); }
inline CellAddress OwnAddress(const std::uint8_t* r) { return ReadAddressBytes(r + kOwnAddressOffset); }
inline void SetOwnAddress(std::uint8_t* r, CellAddress a) { WriteAddressBytes(r + kOwnAddressOffset, a); }
inline std::uint8_t ScanPosition(const std::uint8_t* r) { return r[kScanPositionOffset]; }
inline void SetScanPosition(std::uint8_t* r, std::uint8_t p) { r[kScanPositionOffset] = p; }
inline std::uint8_t RecalcState(const std::uint8_t* r) { return r[kRecalcStateOffset]; }
inline void SetRecalcState(std::uint8_t* r, std::uint8_t s) { r[kRecalcStateOffset] = s; }
// The compiled tokens after the header.
inline const std::uint8_t* TokenArea(const std::uint8_t* r) { return r + kTokenOffset; }
inline std::uint8_t* TokenArea(std::uint8_t* r) { return r + kTokenOffset; }
inline std::size_t TokenLength(const std::uint8_t* r) {
  return FormulaLength(r) >= kFormulaHeaderSize ? FormulaLength(r) - kFormulaHeaderSize : 0;
}

// A record built or copied outside the store: a 522-byte buffer holding one
// record at its start. A default CellRecord is the 12-byte blank record.
class CellRecord {
 public:
  CellRecord() = default;
  // Copies the record at r (its own size).
  static CellRecord Copy(const std::uint8_t* r);
  // A NUMBER record.
  static CellRecord Number(real::Real value, std::uint8_t format = 0, std::uint8_t decimals = 0);
  // A TEXT record; the label includes its alignment prefix (cut to 255).
  static CellRecord Label(std::string_view text, std::uint8_t format = 0);
  // A FORMAT record.
  static CellRecord Format(std::uint8_t format, std::uint8_t decimals);
  // A formula record of the given kind: zeroed header, then the tokens.
  // Tokens longer than 239 bytes are cut.
  static CellRecord Formula(CellKind kind, std::span<const std::uint8_t> tokens);

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return RecordSize(bytes_.data()); }

  // Replace one variable part, keeping the other (cut to 255 bytes).
  void SetFormulaArea(std::span<const std::uint8_t> area);
  void SetTextPart(std::string_view text);

 private:
  std::array<std::uint8_t, kMaxRecordSize> bytes_{};
};

}  // namespace model
