// The print-setup record: the 1455 bytes of "TBLITE.SET", read whole at
// start. Bytes 31 to 286 are the printer translation table (entry i at byte
// 31 + i); the 16 printer-setup names follow, name k (1 to 16) at byte
// 276 + 11k, each a length byte and at most 10 characters. The remaining
// bytes belong to the print module. The bytes stay the record; the accessors
// name its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace modules {

inline constexpr std::size_t kPrintSetupRecordSize = 1455;
inline constexpr std::string_view kPrintSetupFileName = "TBLITE.SET";
inline constexpr std::size_t kTranslationOffset = 31;
inline constexpr std::size_t kTranslationEntries = 256;
inline constexpr int kSetupNameCount = 16;
inline constexpr std::size_t kSetupNameMax = 10;
inline constexpr std::size_t kSetupNameSlot = kSetupNameMax + 1;
constexpr std::size_t SetupNameOffset(int k) { return 276 + kSetupNameSlot * static_cast<std::size_t>(k); }
static_assert(kTranslationOffset + kTranslationEntries == SetupNameOffset(1));
static_assert(SetupNameOffset(kSetupNameCount) + kSetupNameSlot <= kPrintSetupRecordSize);

class PrintSetupRecord {
 public:
  using Bytes = std::array<std::uint8_t, kPrintSetupRecordSize>;

  // All zero but the identity translation table: the record when the file
  // is absent.
  PrintSetupRecord() { Reset(); }
  void Reset() {
    bytes_.fill(0);
    for (std::size_t i = 0; i < kTranslationEntries; ++i) bytes_[kTranslationOffset + i] = static_cast<std::uint8_t>(i);
  }

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  // The byte sent to the printer in place of `byte`.
  std::uint8_t Translate(std::uint8_t byte) const { return bytes_[kTranslationOffset + byte]; }

  // Setup name k (1 to 16); empty for any other k. A length byte beyond the
  // slot's room reads as the whole room.
  std::string_view SetupName(int k) const {
    if (k < 1 || k > kSetupNameCount) return {};
    const std::size_t offset = SetupNameOffset(k);
    const std::size_t length = bytes_[offset] > kSetupNameMax ? kSetupNameMax : bytes_[offset];
    return {reinterpret_cast<const char*>(bytes_.data() + offset + 1), length};
  }
  // Texts longer than the slot are cut to it.
  void SetSetupName(int k, std::string_view name) {
    if (k < 1 || k > kSetupNameCount) return;
    const std::size_t offset = SetupNameOffset(k);
    const std::size_t length = name.size() > kSetupNameMax ? kSetupNameMax : name.size();
    bytes_[offset] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < kSetupNameMax; ++i) {
      bytes_[offset + 1 + i] = i < length ? static_cast<std::uint8_t>(name[i]) : 0;
    }
  }

 private:
  Bytes bytes_;
};

}  // namespace modules
