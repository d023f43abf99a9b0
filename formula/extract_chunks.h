// The extract output: cells written as chunked entries into a file opened by
// the caller. An entry is the record length (16 bits, little-endian), the
// cell's address (6 bytes) and the record. Entries gather in a 4000-byte
// chunk; a chunk is written as a 3-byte header (a 0 byte and a 16-bit count
// = entry bytes + 1) followed by `count` bytes: the entries and one closing
// byte. With a file password the entry bytes are scrambled (ScrambleBytes
// over the chunk with n = count), which leaves the closing byte as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "model/cell_types.h"

namespace formula {

inline constexpr std::size_t kExtractChunkSize = 4000;
inline constexpr std::size_t kExtractChunkHeaderSize = 3;
inline constexpr std::size_t kExtractEntryHeaderSize = 2 + model::kAddressBytes;
// The byte that closes every chunk (its content carries no meaning).
inline constexpr std::uint8_t kExtractChunkEnd = 0;

// Where chunks go: an output file opened by the caller.
class ExtractFile {
 public:
  virtual ~ExtractFile() = default;
  // Writes all n bytes; false on a write error.
  virtual bool Write(const std::uint8_t* bytes, std::size_t n) = 0;
  virtual void Close() = 0;
};

class ExtractWriter {
 public:
  // `password` empty: no scrambling. The password stays the caller's (who
  // wipes it) and must outlive the writer.
  ExtractWriter(ExtractFile& file, std::string_view password) : file_(file), password_(password) {}

  // Adds the entry of one cell, writing the chunk first when the entry and
  // the closing byte would not fit. False when a write failed.
  bool Append(model::CellAddress address, const std::uint8_t* record);
  // Writes a non-empty chunk. False when a write failed.
  bool Finish();
  // True once a write of the chunk bytes failed and the file was closed.
  bool Closed() const { return closed_; }

 private:
  bool WriteChunk();

  ExtractFile& file_;
  std::string_view password_;
  std::array<std::uint8_t, kExtractChunkSize> chunk_{};
  std::size_t used_ = 0;  // entry bytes in the chunk
  bool closed_ = false;
};

}  // namespace formula
