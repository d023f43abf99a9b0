/*
 * Seals a worksheet file under a password and opens it again. A plain header holds the key
 * derivation cost, the piece size, the salt and the stream header; Argon2id makes the key from
 * password and salt, and libsodium's secret stream seals the body piece by piece. Writing runs
 * Begin, then Put as often as needed, then Finish once, and the sink gets the header first and
 * each sealed piece after it. Reading takes the whole file in memory, checks the header before the
 * costly derivation, and keeps the plain bytes only when the last piece has passed.
 */
#include "frame/modules/worksheet_file_encryption.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "display/error_box.h"

namespace modules {
namespace {

// The library reads and writes these fields in place in the header, so a size that differed from
// its own would run into the neighbouring field.
static_assert(kEncryptedSaltSize == crypto_pwhash_SALTBYTES);
static_assert(kEncryptedStreamHeaderSize == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(kEncryptedPieceOverhead == crypto_secretstream_xchacha20poly1305_ABYTES);
// The stream header must be the last field: BoundHeader takes all that lies before it.
static_assert(kEncryptedStreamOffset + kEncryptedStreamHeaderSize == kEncryptedHeaderSize);
// The reader accepts costs down to these minimums. One below the library's own limit would make
// crypto_pwhash fail, which is reported as lack of memory.
static_assert(kMinKeyOperations >= crypto_pwhash_argon2id_OPSLIMIT_MIN);
static_assert(std::uint64_t{kMinKeyMemoryKib} * 1024 >= crypto_pwhash_argon2id_MEMLIMIT_MIN);
static_assert(kEncryptedPieceSize >= kMinEncryptedPieceSize && kEncryptedPieceSize <= kMaxEncryptedPieceSize);

using Key = std::array<std::uint8_t, crypto_secretstream_xchacha20poly1305_KEYBYTES>;

struct ErrorEntry {
  EncryptedFileError error;
  int number;
};
// kUnavailable and kOutOfRange share a number, so the user sees the same error for a library that
// did not start and for a header value outside the limits.
constexpr std::array<ErrorEntry, 7> kErrorNumbers{{
    {EncryptedFileError::kNone, 0},
    {EncryptedFileError::kWrongPassword, kWrongPasswordError},
    {EncryptedFileError::kDamaged, kEncryptedFileDamagedError},
    {EncryptedFileError::kOutOfRange, kEncryptionOutOfRangeError},
    {EncryptedFileError::kNewerVersion, 71},
    {EncryptedFileError::kNoMemory, display::kErrorNotEnoughMemory},
    {EncryptedFileError::kUnavailable, kEncryptionOutOfRangeError},
}};

// Low byte first whatever the machine: 0x1234 is stored as 34 12.
void PutU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t GetU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t GetU32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
         (std::uint32_t{at[3]} << 24);
}

// The bytes of the header that the first piece binds: all but the secret
// stream's own header, which the stream checks itself.
std::span<const std::uint8_t> BoundHeader(std::span<const std::uint8_t> header) {
  return header.first(kEncryptedStreamOffset);
}

// Argon2id over the password and salt with the given cost; false when its
// memory could not be had.
bool DeriveKey(const PasswordText& password, const std::uint8_t* salt, KeyDerivationCost cost, Key& key) {
  // The cost counts KiB and the library wants bytes, so 65536 becomes 67108864; the cast comes
  // before the product so that it is made in size_t.
  const std::string_view text = password.View();
  return crypto_pwhash(key.data(), key.size(), text.data(), text.size(), salt, cost.operations,
                       std::size_t{cost.memory_kib} * 1024, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// A key wiped when it goes out of scope.
struct ScopedKey {
  Key bytes{};
  ~ScopedKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

}  // namespace

bool EncryptionReady() {
  // Runs once, at the first call. sodium_init gives 1 when the library was already started, which
  // counts as ready too.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Text longer than the buffer is cut to its size. The old password is wiped first, so `text` must
// not point into this object.
void PasswordText::Assign(std::string_view text) {
  Clear();
  size_ = std::min(text.size(), bytes_.size());
  std::memcpy(bytes_.data(), text.data(), size_);
}

void PasswordText::Clear() {
  sodium_memzero(bytes_.data(), bytes_.size());
  size_ = 0;
}

// The lengths are compared openly; the bytes are compared in a time that does not depend on where
// they differ.
bool PasswordText::Equals(const PasswordText& other) const {
  return size_ == other.size_ && sodium_memcmp(bytes_.data(), other.bytes_.data(), size_) == 0;
}

void WipeBytes(std::span<std::uint8_t> bytes) {
  if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
}

int ErrorNumberFor(EncryptedFileError error) {
  for (const ErrorEntry& entry : kErrorNumbers)
    if (entry.error == error) return entry.number;
  return kEncryptedFileDamagedError;
}

bool StartsEncryptedWorksheet(std::span<const std::uint8_t> head) {
  return head.size() >= kEncryptedWorksheetMagic.size() &&
         std::equal(kEncryptedWorksheetMagic.begin(), kEncryptedWorksheetMagic.end(), head.begin());
}

// ---- writing --------------------------------------------------------------

struct WorksheetEncryptor::State {
  crypto_secretstream_xchacha20poly1305_state stream;
  // Kept after Begin because the first Emit still has to bind it.
  std::array<std::uint8_t, kEncryptedHeaderSize> header{};
};

WorksheetEncryptor::WorksheetEncryptor() = default;

// state_ is null when Begin never got as far as making it. piece_ can still hold plain text if
// writing stopped before Finish.
WorksheetEncryptor::~WorksheetEncryptor() {
  if (state_) sodium_memzero(&state_->stream, sizeof state_->stream);
  WipeBytes(piece_);
}

EncryptedFileError WorksheetEncryptor::Begin(const PasswordText& password, KeyDerivationCost cost, Sink sink) {
  if (!EncryptionReady()) return EncryptedFileError::kUnavailable;
  sink_ = std::move(sink);
  try {
    state_ = std::make_unique<State>();
    piece_.resize(kEncryptedPieceSize);
    sealed_.resize(kEncryptedPieceSize + kEncryptedPieceOverhead);
  } catch (const std::bad_alloc&) {
    return EncryptedFileError::kNoMemory;
  }
  std::array<std::uint8_t, kEncryptedHeaderSize>& header = state_->header;
  std::copy(kEncryptedWorksheetMagic.begin(), kEncryptedWorksheetMagic.end(), header.begin());
  PutU16(header.data() + kEncryptedVersionOffset, kEncryptedWorksheetVersion);
  // The byte after the suite stays zero from the initialisation of State; the reader refuses
  // anything else there.
  header[kEncryptedSuiteOffset] = kEncryptionSuite;
  PutU32(header.data() + kEncryptedOperationsOffset, cost.operations);
  PutU32(header.data() + kEncryptedMemoryOffset, cost.memory_kib);
  PutU32(header.data() + kEncryptedPieceOffset, kEncryptedPieceSize);
  // A new salt for each file gives the same password a different key each time.
  randombytes_buf(header.data() + kEncryptedSaltOffset, kEncryptedSaltSize);
  ScopedKey key;
  if (!DeriveKey(password, header.data() + kEncryptedSaltOffset, cost, key.bytes)) return EncryptedFileError::kNoMemory;
  // Writes the stream header into `header`, so it must come before the header goes to the sink.
  crypto_secretstream_xchacha20poly1305_init_push(&state_->stream, header.data() + kEncryptedStreamOffset,
                                                  key.bytes.data());
  // A sink that fails here does not change the result of Begin: ok_ keeps the failure, and Put and
  // Finish then return false.
  ok_ = sink_(header);
  return EncryptedFileError::kNone;
}

bool WorksheetEncryptor::Put(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty() && ok_) {
    // A full piece is sealed only when more bytes follow, since the last one must be left for
    // Finish to mark as final. Two pieces' worth of bytes in one Put seals the first and leaves
    // the second waiting.
    if (used_ == piece_.size() && !Emit(false)) return false;
    const std::size_t take = std::min(bytes.size(), piece_.size() - used_);
    std::memcpy(piece_.data() + used_, bytes.data(), take);
    used_ += take;
    bytes = bytes.subspan(take);
  }
  return ok_;
}

// Seals whatever is left, even nothing: an empty body still gives one piece, which the reader
// requires.
bool WorksheetEncryptor::Finish() { return ok_ && Emit(true); }

bool WorksheetEncryptor::Emit(bool last) {
  // Only the first piece binds the header; the stream itself ties the later ones to it in order.
  const std::span<const std::uint8_t> bound = first_ ? BoundHeader(state_->header) : std::span<const std::uint8_t>();
  unsigned long long sealed_size = 0;
  crypto_secretstream_xchacha20poly1305_push(
      &state_->stream, sealed_.data(), &sealed_size, piece_.data(), used_, bound.empty() ? nullptr : bound.data(),
      bound.size(), last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
  WipeBytes(std::span(piece_).first(used_));
  used_ = 0;
  first_ = false;
  // The sink's answer is stored, so one failed write stops all later ones.
  return ok_ = sink_(std::span<const std::uint8_t>(sealed_.data(), static_cast<std::size_t>(sealed_size)));
}

// ---- reading --------------------------------------------------------------

EncryptedFileError DecryptWorksheetFile(std::span<const std::uint8_t> file, const PasswordText& password,
                                        std::vector<std::uint8_t>& plain, KeyDerivationCost most) {
  plain.clear();
  if (!StartsEncryptedWorksheet(file)) return EncryptedFileError::kDamaged;
  if (file.size() < kEncryptedHeaderSize) return EncryptedFileError::kDamaged;
  const std::span<const std::uint8_t> header = file.first(kEncryptedHeaderSize);
  const std::uint16_t version = GetU16(header.data() + kEncryptedVersionOffset);
  if (version == 0) return EncryptedFileError::kDamaged;
  // Tested before the other fields, so a newer file is reported as such and not as out of range.
  if (version > kEncryptedWorksheetVersion) return EncryptedFileError::kNewerVersion;
  if (header[kEncryptedSuiteOffset] != kEncryptionSuite || header[kEncryptedSuiteOffset + 1] != 0)
    return EncryptedFileError::kOutOfRange;
  const KeyDerivationCost cost{GetU32(header.data() + kEncryptedOperationsOffset),
                               GetU32(header.data() + kEncryptedMemoryOffset)};
  const std::uint32_t piece = GetU32(header.data() + kEncryptedPieceOffset);
  // These values are not yet authenticated and decide how much time and memory the derivation
  // takes, so they are limited first. `most` can lower the built-in maximum but not raise it.
  if (cost.operations < kMinKeyOperations || cost.operations > std::min(most.operations, kMaxKeyOperations) ||
      cost.memory_kib < kMinKeyMemoryKib || cost.memory_kib > std::min(most.memory_kib, kMaxKeyMemoryKib) ||
      piece < kMinEncryptedPieceSize ||
      piece > kMaxEncryptedPieceSize)
    return EncryptedFileError::kOutOfRange;
  if (!EncryptionReady()) return EncryptedFileError::kUnavailable;

  std::span<const std::uint8_t> rest = file.subspan(kEncryptedHeaderSize);
  const std::size_t sealed_piece = std::size_t{piece} + kEncryptedPieceOverhead;
  // Rounded up, as the last piece may be shorter: one full sealed piece and 100 bytes more count
  // as two.
  const std::size_t pieces = (rest.size() + sealed_piece - 1) / sealed_piece;
  if (pieces == 0) return EncryptedFileError::kDamaged;
  try {
    plain.resize(rest.size() - std::min(rest.size(), pieces * kEncryptedPieceOverhead));
  } catch (const std::bad_alloc&) {
    return EncryptedFileError::kNoMemory;
  }

  ScopedKey key;
  if (!DeriveKey(password, header.data() + kEncryptedSaltOffset, cost, key.bytes)) {
    plain.clear();
    return EncryptedFileError::kNoMemory;
  }
  crypto_secretstream_xchacha20poly1305_state stream;
  crypto_secretstream_xchacha20poly1305_init_pull(&stream, header.data() + kEncryptedStreamOffset, key.bytes.data());
  EncryptedFileError result = EncryptedFileError::kNone;
  std::size_t written = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::span<const std::uint8_t> sealed = rest.first(std::min(rest.size(), sealed_piece));
    rest = rest.subspan(sealed.size());
    const bool first = i == 0;
    if (sealed.size() < kEncryptedPieceOverhead) {
      result = first ? EncryptedFileError::kWrongPassword : EncryptedFileError::kDamaged;
      break;
    }
    const std::span<const std::uint8_t> bound = first ? BoundHeader(header) : std::span<const std::uint8_t>();
    unsigned long long opened = 0;
    unsigned char tag = 0;
    if (crypto_secretstream_xchacha20poly1305_pull(&stream, plain.data() + written, &opened, &tag, sealed.data(),
                                                   sealed.size(), bound.empty() ? nullptr : bound.data(),
                                                   bound.size()) != 0) {
      // Nothing else in the file tells a wrong password, so a first piece that does not open is
      // taken for one, even if its bytes or the bound header were changed. Once it has opened the
      // key is right, and a later failure means damage.
      result = first ? EncryptedFileError::kWrongPassword : EncryptedFileError::kDamaged;
      break;
    }
    written += static_cast<std::size_t>(opened);
    // Only the last piece carries the final tag: a file without it was cut
    // short, and bytes after it were added.
    const bool last = rest.empty();
    if (last != (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL)) {
      result = EncryptedFileError::kDamaged;
      break;
    }
  }
  sodium_memzero(&stream, sizeof stream);
  if (result != EncryptedFileError::kNone) {
    // Pieces opened before the failure are already in `plain`; they are wiped so that the caller
    // never gets part of a file.
    WipeBytes(plain);
    plain.clear();
    return result;
  }
  plain.resize(written);
  return EncryptedFileError::kNone;
}

}  // namespace modules
