/*
 * Gathers cell records in a fixed buffer and hands them to the file one closed chunk at a time.
 * Append writes a chunk only when the next entry would not fit, so the last entries stay in memory
 * until the caller ends with Finish. Once writing a chunk's bytes fails, both calls return false
 * at once.
 */
#include "formula/extract_chunks.h"

#include <cstring>

#include "model/cell_record.h"
#include "model/scrambler.h"

namespace formula {

bool ExtractWriter::Append(model::CellAddress address, const std::uint8_t* record) {
  if (closed_) return false;
  const std::size_t size = model::RecordSize(record);
  const std::size_t entry = kExtractEntryHeaderSize + size;
  // The extra 1 reserves the closing byte: with 3900 bytes used, an entry of 99 still fits, one of
  // 100 writes the chunk first.
  if (used_ + entry + 1 > kExtractChunkSize && !WriteChunk()) return false;
  std::uint8_t* p = chunk_.data() + used_;
  p[0] = static_cast<std::uint8_t>(size & 0xFF);
  p[1] = static_cast<std::uint8_t>(size >> 8);
  model::WriteAddressBytes(p + 2, address);
  std::memcpy(p + kExtractEntryHeaderSize, record, size);
  used_ += entry;
  return true;
}

bool ExtractWriter::Finish() {
  if (closed_) return false;
  return used_ == 0 || WriteChunk();
}

bool ExtractWriter::WriteChunk() {
  const std::size_t count = used_ + 1;
  chunk_[used_] = kExtractChunkEnd;
  const std::uint8_t header[kExtractChunkHeaderSize] = {0, static_cast<std::uint8_t>(count & 0xFF),
                                                       static_cast<std::uint8_t>(count >> 8)};
  if (!password_.empty()) model::ScrambleBytes(chunk_.data(), count, password_);
  used_ = 0;
  if (!file_.Write(header, sizeof header)) return false;
  if (!file_.Write(chunk_.data(), count)) {
    file_.Close();
    closed_ = true;
    return false;
  }
  return true;
}

}  // namespace formula
