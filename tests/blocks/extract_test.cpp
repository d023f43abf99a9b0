// The extract operation: cells written as chunked entries, chunks split
// before 4000 bytes, scrambled with a file password, and write failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_fixture.h"
#include "formula/block_ops.h"
#include "formula/extract_chunks.h"
#include "model/scrambler.h"

namespace blocks::testing {
namespace {

using formula::BlockOperation;
using formula::Request;

// Keeps what is written; fails the write numbered failAt (1-based).
class MemoryFile : public formula::ExtractFile {
 public:
  bool Write(const std::uint8_t* bytes, std::size_t n) override {
    if (++writes == failAt) return false;
    data.insert(data.end(), bytes, bytes + n);
    return true;
  }
  void Close() override { closed = true; }

  std::vector<std::uint8_t> data;
  int writes = 0;
  int failAt = 0;
  bool closed = false;
};

struct Chunk {
  std::size_t offset;  // of the chunk's bytes in the file
  std::size_t count;
};

std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& data) {
  std::vector<Chunk> chunks;
  std::size_t at = 0;
  while (at + 3 <= data.size()) {
    EXPECT_EQ(data[at], 0);
    const std::size_t count = data[at + 1] | (data[at + 2] << 8);
    chunks.push_back({at + 3, count});
    at += 3 + count;
  }
  EXPECT_EQ(at, data.size());
  return chunks;
}

class ExtractTest : public SheetTest {
 protected:
  bool Extract(const model::Block& block, const std::string& password = "") {
    formula::ExtractWriter writer(file, password);
    ops.extract = &writer;
    return ops.SparseWalk(block, Request(BlockOperation::Extract));
  }

  formula::BlockOperations ops{sheet};
  MemoryFile file;
};

TEST_F(ExtractTest, OneCellIsOneEntryInOneChunk) {
  PutLabel("B3;2", "'hi");
  ASSERT_TRUE(Extract(Range("A1;1", "C9;9")));
  const std::vector<std::uint8_t> expected = {0, 24, 0,                      // header: count = 23 + 1
                                              15, 0, 1, 0, 2, 0, 1, 0,       // length 15, address (1, 2, 1)
                                              3, 0, 1, 0, 0, 0, 0, 0, 0, 0,  // TEXT record
                                              0, 3, '\'', 'h', 'i', formula::kExtractChunkEnd};
  EXPECT_EQ(file.data, expected);
}

TEST_F(ExtractTest, ChunksNeverPassFourThousandBytes) {
  const std::string label(200, 'x');
  for (int row = 1; row <= 100; ++row) PutLabel("A" + std::to_string(row), "'" + label);
  ASSERT_TRUE(Extract(Range("A1", "A100")));
  const std::size_t entry = 8 + 12 + 201;  // entry header, blank record, label
  const std::vector<Chunk> chunks = Chunks(file.data);
  ASSERT_EQ(chunks.size(), 6u);  // 18 entries of 221 bytes fit in a chunk, 10 are left
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].count, (i + 1 < chunks.size() ? 18 : 10) * entry + 1) << i;
  }
  EXPECT_GT(18 * entry + 1 + entry, formula::kExtractChunkSize);  // a 19th would not fit
}

TEST_F(ExtractTest, AFilePasswordScramblesTheEntryBytesOnly) {
  PutNumber("A1", 5);
  PutLabel("A2", "'secret");
  ASSERT_TRUE(Extract(Range("A1", "A2")));
  const std::vector<std::uint8_t> plain = file.data;
  file.data.clear();
  ASSERT_TRUE(Extract(Range("A1", "A2"), "KEY"));
  ASSERT_EQ(file.data.size(), plain.size());
  EXPECT_NE(file.data, plain);
  EXPECT_EQ(file.data.back(), plain.back());
  const Chunk c = Chunks(file.data)[0];
  model::ScrambleBytes(file.data.data() + c.offset, c.count, "KEY");
  EXPECT_EQ(file.data, plain);
}

TEST_F(ExtractTest, AFailedWriteSetsErrorStop) {
  PutNumber("A1", 1);
  file.failAt = 1;  // the chunk header
  EXPECT_FALSE(Extract(Range("A1", "A1")));
  EXPECT_TRUE(ops.ErrorStop());
  EXPECT_FALSE(file.closed);
  file = MemoryFile{};
  file.failAt = 2;  // the chunk bytes: the file is closed as well
  EXPECT_FALSE(Extract(Range("A1", "A1")));
  EXPECT_TRUE(ops.ErrorStop());
  EXPECT_TRUE(file.closed);
}

}  // namespace
}  // namespace blocks::testing
