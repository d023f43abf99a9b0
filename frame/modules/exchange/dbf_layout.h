// The byte layout of dBase files: a 32-byte file header, one 32-byte
// descriptor per field, the byte 0Dh, then fixed-length records (a deleted
// flag and the fields as text), and an optional 1Ah at the end. Numbers in
// the header are little-endian. The bytes stay bytes; these accessors name
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace exchange::dbf {

inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kFieldDescriptorSize = 32;
inline constexpr std::uint8_t kHeaderEnd = 0x0D;
inline constexpr std::uint8_t kFileEnd = 0x1A;
inline constexpr char kLiveRecord = ' ';
inline constexpr char kDeletedRecord = '*';
inline constexpr std::size_t kFieldNameSize = 11;  // ten characters and a NUL
inline constexpr std::size_t kMaxFieldName = 10;
inline constexpr std::uint8_t kVersionDbase3 = 0x03;  // no memo file; also written for dBase IV
inline constexpr std::size_t kMaxFieldsDbase3 = 128;
inline constexpr std::size_t kMaxFieldsDbase4 = 255;
inline constexpr std::size_t kMaxCharacterWidth = 254;
inline constexpr std::size_t kMaxNumberWidth = 19;
inline constexpr std::size_t kMaxDecimals = 15;
inline constexpr std::size_t kDateWidth = 8;  // YYYYMMDD
inline constexpr std::size_t kLogicalWidth = 1;

// Header offsets.
inline constexpr std::size_t kVersionAt = 0;
inline constexpr std::size_t kDateAt = 1;  // year (since 1900), month, day
inline constexpr std::size_t kRecordCountAt = 4;
inline constexpr std::size_t kHeaderLengthAt = 8;
inline constexpr std::size_t kRecordLengthAt = 10;
inline constexpr std::size_t kLanguageDriverAt = 29;
// Field descriptor offsets.
inline constexpr std::size_t kFieldTypeAt = 11;
inline constexpr std::size_t kFieldLengthAt = 16;
inline constexpr std::size_t kFieldDecimalsAt = 17;

// Language drivers the reader knows.
inline constexpr std::uint8_t kDriverUnknown = 0x00;
inline constexpr std::uint8_t kDriverCodePage437 = 0x01;
inline constexpr std::uint8_t kDriverCodePage850 = 0x02;
inline constexpr std::uint8_t kDriverWindowsAnsi = 0x03;
inline constexpr std::uint8_t kDriverWindowsAnsiAlt = 0x57;

inline std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
inline void PutU16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The name of a field descriptor: up to its first NUL.
inline std::string_view FieldName(std::span<const std::uint8_t> descriptor) {
  std::size_t length = 0;
  while (length < kFieldNameSize && descriptor[length] != 0) ++length;
  return std::string_view(reinterpret_cast<const char*>(descriptor.data()), length);
}

}  // namespace exchange::dbf
