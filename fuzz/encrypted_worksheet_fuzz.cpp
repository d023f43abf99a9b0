// Password-protected worksheet files, opened with a fixed password and a
// key derivation bound to the least cost (so that a made-up header costs
// no time). The first byte chooses what the rest is:
// - 0: a file as it is (a seed written with the fixed password, or any
//   bytes): opened, it must give a known error number or a sound worksheet;
// - 1: a plain worksheet file (its checksum put right), encrypted with the
//   fixed password and opened again: it opens exactly when the plain file
//   decodes with its cell chunks unscrambled by the password, to the same
//   cells;
// - 2: as 1, then one byte of the encrypted file changed (its position
//   and change from the next bytes): the file must be refused.
#include <algorithm>
#include <array>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "frame/modules/worksheet_file_encryption.h"
#include "fuzz/input_reader.h"
#include "fuzz/targets.h"
#include "fuzz/worksheet_compare.h"

namespace fuzz {
namespace {

constexpr std::string_view kPassword = "fuzz password";
constexpr modules::KeyDerivationCost kLeastCost{modules::kMinKeyOperations, modules::kMinKeyMemoryKib};

// The answers a read of a protected file may give.
constexpr std::array kKnownErrors{0,  1,  modules::kWrongPasswordError, modules::kEncryptedFileDamagedError,
                                  modules::kEncryptionOutOfRangeError, 70, 71, 72, 73, 80};

int Open(std::span<const std::uint8_t> file, modules::WorksheetFileContents& contents) {
  modules::PasswordText password;
  password.Assign(kPassword);
  const int error = modules::DecodeEncryptedWorksheetFile(file, password, contents, kLeastCost);
  Require(std::find(kKnownErrors.begin(), kKnownErrors.end(), error) != kKnownErrors.end(),
          "an error number a protected file cannot give");
  Require(error != 0 || contents.password_protected, "an opened file not marked as protected");
  return error;
}

std::vector<std::uint8_t> Encrypted(std::span<const std::uint8_t> plain) {
  modules::PasswordText password;
  password.Assign(kPassword);
  std::vector<std::uint8_t> file;
  modules::WorksheetEncryptor encryptor;
  const auto sink = [&file](std::span<const std::uint8_t> bytes) {
    file.insert(file.end(), bytes.begin(), bytes.end());
    return true;
  };
  Require(encryptor.Begin(password, kLeastCost, sink) == modules::EncryptedFileError::kNone, "no key");
  Require(encryptor.Put(plain) && encryptor.Finish(), "the encryptor failed");
  return file;
}

}  // namespace

void EncryptedWorksheet(Input input) {
  Require(modules::EncryptionReady(), "the cryptography library cannot be used");
  InputReader in(input);
  const int mode = in.Below(3);
  if (mode == 0) {
    modules::WorksheetFileContents contents;
    Open(in.Rest(), contents);
    return;
  }
  const std::uint8_t change = in.Byte();
  const std::size_t at = std::size_t{in.Byte()} | (std::size_t{in.Byte()} << 8);
  const Input rest = in.Rest();
  std::vector<std::uint8_t> plain(rest.begin(), rest.end());
  FixChecksum(plain);
  std::vector<std::uint8_t> file = Encrypted(plain);
  modules::WorksheetFileContents opened;
  if (mode == 2) {
    file[at % file.size()] ^= static_cast<std::uint8_t>(change | 1);
    Require(Open(file, opened) != 0, "a changed file opened");
    return;
  }
  const int error = Open(file, opened);
  modules::WorksheetFileContents decoded;
  const bool plain_decodes = modules::DecodeWorksheetFile(plain, decoded, kPassword) ==
                             modules::WorksheetFileError::kNone;
  Require((error == 0) == plain_decodes, "the encrypted file and its plain file disagree");
  if (error == 0) {
    const char* difference = ContentsDifference(opened, decoded);
    Require(difference == nullptr, difference);
  }
}

}  // namespace fuzz
