// A length-prefixed string: one length byte followed by at most 255
// characters, the form of every text in memory and in the program's own
// files. Text that does not fit is cut, never rejected, so a value always
// fits the field it is stored in. The bytes are kept exactly as they are laid
// out in a record: Bytes()[0] is the length, Bytes()[1..length] the text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace ui {

class ShortString {
 public:
  static constexpr std::size_t kMaxLength = 255;

  constexpr ShortString() = default;
  // Implicit on purpose: any text converts, cut to 255 characters.
  constexpr ShortString(std::string_view text) { Assign(text); }
  constexpr ShortString(const char* text) : ShortString(std::string_view(text)) {}
  constexpr ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  // Copies the text, cut to `field` characters (a declared field maximum,
  // never more than 255).
  constexpr void Assign(std::string_view text, std::size_t field = kMaxLength) {
    std::size_t length = std::min({text.size(), field, kMaxLength});
    bytes_[0] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) bytes_[i + 1] = static_cast<std::uint8_t>(text[i]);
  }

  // Appends what still fits.
  constexpr void Append(std::string_view text) {
    std::size_t length = size();
    std::size_t room = kMaxLength - length;
    std::size_t count = std::min(text.size(), room);
    for (std::size_t i = 0; i < count; ++i) {
      bytes_[length + 1 + i] = static_cast<std::uint8_t>(text[i]);
    }
    bytes_[0] = static_cast<std::uint8_t>(length + count);
  }
  constexpr void push_back(char c) { Append(std::string_view(&c, 1)); }

  // Cuts the text to at most `field` characters.
  constexpr void Cut(std::size_t field) {
    if (field < size()) bytes_[0] = static_cast<std::uint8_t>(field);
  }

  constexpr std::size_t size() const { return bytes_[0]; }
  constexpr bool empty() const { return bytes_[0] == 0; }
  const char* data() const { return reinterpret_cast<const char*>(bytes_.data() + 1); }
  std::string_view view() const { return std::string_view(data(), size()); }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }

  // 0-based; the index must be below size().
  constexpr char operator[](std::size_t index) const { return static_cast<char>(bytes_[index + 1]); }
  constexpr void Set(std::size_t index, char c) { bytes_[index + 1] = static_cast<std::uint8_t>(c); }

  // The length byte and the text as stored: size() + 1 meaningful bytes.
  const std::uint8_t* Bytes() const { return bytes_.data(); }

  // Reads a stored string from its length byte and text.
  static ShortString FromBytes(const std::uint8_t* stored) {
    ShortString result;
    std::memcpy(result.bytes_.data(), stored, std::size_t{stored[0]} + 1);
    return result;
  }

  // Compares the text only (bytes past the length play no part).
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == b; }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const ShortString& s) { return out << s.view(); }

 private:
  std::array<std::uint8_t, kMaxLength + 1> bytes_{};
};

}  // namespace ui
