// Password-protected worksheet files: the whole worksheet file, as it is
// written without a password, encrypted with authenticated encryption under
// a key derived from the password (layout in docs/worksheet-file.md):
// - the key comes from Argon2id (libsodium crypto_pwhash) with a random salt
//   and the cost stored in the header, so that each guess of a password
//   costs a fixed amount of time and memory;
// - the file is encrypted in pieces of a fixed size with libsodium's
//   secret stream (XChaCha20-Poly1305): every piece is authenticated, the
//   pieces cannot be reordered or dropped, and the last one carries the
//   final tag, so that a file cut short or with bytes added is refused;
// - the header's fixed fields are bound to the first piece, so that none of
//   them can be changed unseen.
// The password itself is never written; it lives in a PasswordText, whose
// bytes are wiped when it ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace modules {

inline constexpr std::array<std::uint8_t, 8> kEncryptedWorksheetMagic{'T', 'B', 'S', 'L', 'O', 'C', 'K', 0x1A};
inline constexpr std::uint16_t kEncryptedWorksheetVersion = 1;
// Argon2id for the key, XChaCha20-Poly1305 secret stream for the pieces.
inline constexpr std::uint8_t kEncryptionSuite = 1;

// Header fields (64 bytes; numbers little-endian).
inline constexpr std::size_t kEncryptedVersionOffset = 8;     // 16 bits
inline constexpr std::size_t kEncryptedSuiteOffset = 10;      // 8 bits, then a zero byte
inline constexpr std::size_t kEncryptedOperationsOffset = 12;  // 32 bits: Argon2id passes
inline constexpr std::size_t kEncryptedMemoryOffset = 16;     // 32 bits: Argon2id memory in KiB
inline constexpr std::size_t kEncryptedPieceOffset = 20;      // 32 bits: plain bytes per piece
inline constexpr std::size_t kEncryptedSaltOffset = 24;       // 16 bytes
inline constexpr std::size_t kEncryptedSaltSize = 16;
inline constexpr std::size_t kEncryptedStreamOffset = 40;     // 24 bytes: the secret stream's header
inline constexpr std::size_t kEncryptedStreamHeaderSize = 24;
inline constexpr std::size_t kEncryptedHeaderSize = 64;
// What each encrypted piece adds to its plain bytes (tag and checksum).
inline constexpr std::size_t kEncryptedPieceOverhead = 17;
inline constexpr std::uint32_t kEncryptedPieceSize = std::uint32_t{1} << 20;

// The cost of deriving the key. New files get the interactive cost of
// libsodium (2 passes over 64 MiB); a file is opened only when its cost lies
// inside the bounds below, so that a made-up header cannot make the program
// take gigabytes of memory or minutes of time.
struct KeyDerivationCost {
  std::uint32_t operations = 2;
  std::uint32_t memory_kib = 64 * 1024;
};
inline constexpr std::uint32_t kMinKeyOperations = 1;
inline constexpr std::uint32_t kMaxKeyOperations = 4;
inline constexpr std::uint32_t kMinKeyMemoryKib = 8;
inline constexpr std::uint32_t kMaxKeyMemoryKib = 256 * 1024;
// The piece sizes a file may use.
inline constexpr std::uint32_t kMinEncryptedPieceSize = 4096;
inline constexpr std::uint32_t kMaxEncryptedPieceSize = std::uint32_t{1} << 24;

// Prepares the cryptography library once; false when it cannot be used
// (the program then refuses every password-protected file).
bool EncryptionReady();

// A password as typed: at most kMaxPasswordLength bytes, kept in a buffer of
// its own that is wiped when the object ends or is cleared. Not copyable,
// so that no stray copy is left behind.
inline constexpr std::size_t kMaxPasswordLength = 64;
class PasswordText {
 public:
  PasswordText() = default;
  ~PasswordText() { Clear(); }
  PasswordText(const PasswordText&) = delete;
  PasswordText& operator=(const PasswordText&) = delete;

  // Takes the first kMaxPasswordLength bytes of `text`.
  void Assign(std::string_view text);
  void Clear();
  bool Empty() const { return size_ == 0; }
  std::string_view View() const { return {bytes_.data(), size_}; }
  bool Equals(const PasswordText& other) const;

 private:
  std::array<char, kMaxPasswordLength> bytes_{};
  std::size_t size_ = 0;
};

// Why an encrypted file was refused, and the error number the user sees.
enum class EncryptedFileError : std::uint8_t {
  kNone,
  kWrongPassword,  // the first piece does not open with the key: wrong password, or damaged there
  kDamaged,        // a later piece, the final tag or the length is wrong
  kOutOfRange,     // the header's cost or piece size lies outside the bounds above
  kNewerVersion,
  kNoMemory,
  kUnavailable,    // the cryptography library could not be prepared
};
int ErrorNumberFor(EncryptedFileError error);

// Error numbers of the password questions.
inline constexpr int kWrongPasswordError = 56;
inline constexpr int kPasswordsDifferError = 57;
inline constexpr int kEncryptedFileDamagedError = 58;
inline constexpr int kPasswordNeededError = 59;
inline constexpr int kEncryptionOutOfRangeError = 62;

// True when `head` starts with the signature of an encrypted worksheet.
bool StartsEncryptedWorksheet(std::span<const std::uint8_t> head);

// Encrypts bytes given in any sizes into the pieces of an encrypted file,
// handing the file's bytes to `sink` in order: the header first, then each
// piece once the next byte or Finish shows whether it is the last.
class WorksheetEncryptor {
 public:
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;
  WorksheetEncryptor();
  ~WorksheetEncryptor();
  WorksheetEncryptor(const WorksheetEncryptor&) = delete;
  WorksheetEncryptor& operator=(const WorksheetEncryptor&) = delete;

  // Derives the key from `password` with a new random salt and writes the
  // header. kNoMemory when the key derivation could not have its memory.
  EncryptedFileError Begin(const PasswordText& password, KeyDerivationCost cost, Sink sink);
  bool Put(std::span<const std::uint8_t> bytes);
  // Writes the last piece with the final tag.
  bool Finish();

 private:
  bool Emit(bool last);
  struct State;
  std::unique_ptr<State> state_;
  Sink sink_;
  std::vector<std::uint8_t> piece_;
  std::vector<std::uint8_t> sealed_;
  std::size_t used_ = 0;
  bool first_ = true;
  bool ok_ = false;
};

// Decrypts a whole encrypted file into `plain` (the worksheet file it
// holds). On an error `plain` is empty. Never reads outside `file`; the
// cost of the key derivation is checked against the bounds first (the
// default bounds above, or a smaller `most`).
inline constexpr KeyDerivationCost kMostKeyDerivationCost{kMaxKeyOperations, kMaxKeyMemoryKib};
EncryptedFileError DecryptWorksheetFile(std::span<const std::uint8_t> file, const PasswordText& password,
                                        std::vector<std::uint8_t>& plain,
                                        KeyDerivationCost most = kMostKeyDerivationCost);

// Wipes bytes that held plain text of a protected file.
void WipeBytes(std::span<std::uint8_t> bytes);

}  // namespace modules
