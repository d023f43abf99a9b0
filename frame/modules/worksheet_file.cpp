#include "frame/modules/worksheet_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "display/error_box.h"
#include "display/grid_geometry.h"
#include "display/value_format.h"
#include "formula/extract_chunks.h"
#include "formula/token_check.h"
#include "frame/modules/print_setup_record.h"
#include "frame/modules/worksheet_file_encryption.h"
#include "model/cell_record.h"
#include "model/scrambler.h"
#include "platform/file_services.h"

namespace modules {
namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 22;

// ---- writing --------------------------------------------------------------

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void Bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  void Address(model::CellAddress a) {
    std::uint8_t six[model::kAddressBytes];
    model::WriteAddressBytes(six, a);
    out_.insert(out_.end(), six, six + model::kAddressBytes);
  }
  void Block(const model::Block& b) {
    Address(b.first);
    Address(b.last);
  }
  // A length byte and at most 255 bytes of text.
  void Text(std::string_view s) {
    std::size_t n = std::min(s.size(), model::kMaxPartLength);
    U8(static_cast<std::uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Starts a section: its tag and a length patched by EndSection.
  std::size_t BeginSection(WorksheetSection tag) {
    U8(static_cast<std::uint8_t>(tag));
    std::size_t at = out_.size();
    U32(0);
    return at;
  }
  bool EndSection(std::size_t at) {
    std::size_t length = out_.size() - at - 4;
    if (length > std::numeric_limits<std::uint32_t>::max()) return false;
    model::WriteU32(out_.data() + at, static_cast<std::uint32_t>(length));
    return true;
  }
  std::vector<std::uint8_t>& Out() { return out_; }

 private:
  std::vector<std::uint8_t>& out_;
};

void WriteSettings(ByteWriter& w, const model::WorksheetSettings& s) {
  w.Text(s.lock.substr(0, model::kLockLength));
  w.Address(s.currentCell);
  w.U8(static_cast<std::uint8_t>(s.view));
  w.I16(s.firstColumn);
  w.I16(s.firstRow);
  w.Bool(s.protection);
  w.U8(s.labelAlignment);
  w.Bool(s.autoRecalc);
  w.Bool(s.recalcPending);
  w.Bool(s.zeroSuppression);
  w.U8(s.defaultFormat);
  w.U8(s.defaultDecimals);
  w.U8(s.defaultSetupIndex);
  w.U8(s.defaultColumnWidth);
  for (const model::ViewSettings& v : s.views) {
    w.Bool(v.titles.on);
    w.Address(v.titles.origin);
    w.Address(v.titles.corner);
    w.U16(static_cast<std::uint16_t>(v.widths.size()));
    for (const model::ColumnWidthEntry& e : v.widths) {
      w.I16(e.page);
      w.I16(e.column);
      w.U8(e.width);
    }
    w.U16(static_cast<std::uint16_t>(v.pageFormats.size()));
    for (const model::PageFormatEntry& e : v.pageFormats) {
      w.I16(e.page);
      w.U8(e.code);
      w.U8(e.decimals);
    }
  }
}

void WriteNames(ByteWriter& w, model::RangeNames& names) {
  const int selected = names.SelectedList();
  names.SelectList(0);
  w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(names.Count(), 0xFFFF)));
  std::size_t written = 0;
  for (const model::RangeName* n = names.First(); n != nullptr && written < 0xFFFF; n = n->next.get(), ++written) {
    w.Text(n->name);
    w.Address(n->first);
    w.Address(n->last);
  }
  names.SelectList(selected);
}

void WritePrint(ByteWriter& w, const PrintSettings& p) {
  w.Block(p.block);
  w.Bool(p.block_defined);
  for (const model::Block& b : p.borders) w.Block(b);
  for (bool d : p.border_defined) w.Bool(d);
  w.Bool(p.pending);
}

void WriteSearch(ByteWriter& w, const SearchSettings& s) {
  w.Text(s.find);
  w.Text(s.replace);
  w.Bool(s.ignore_case);
  w.Block(s.block);
  w.Bool(s.by_column);
}

// Each module's bytes: its id, a 32-bit length and the bytes, ids rising.
void WriteModules(ByteWriter& w, const ModuleData& data) {
  for (const auto& [id, bytes] : data) {
    w.U8(static_cast<std::uint8_t>(id));
    w.U32(static_cast<std::uint32_t>(bytes.size()));
    w.Bytes(bytes);
  }
}

// Where the bytes of the file go: appended in pieces, and the header
// written over its placeholder at the end.
class FileOutput {
 public:
  virtual ~FileOutput() = default;
  virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
  virtual bool Overwrite(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;
};

class MemoryOutput : public FileOutput {
 public:
  explicit MemoryOutput(std::vector<std::uint8_t>& out) : out_(out) {}
  bool Append(std::span<const std::uint8_t> bytes) override {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool Overwrite(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    std::copy(bytes.begin(), bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
  }

 private:
  std::vector<std::uint8_t>& out_;
};

class DiskOutput : public FileOutput {
 public:
  explicit DiskOutput(platform::ReplacingFile& file) : file_(file) {}
  bool Append(std::span<const std::uint8_t> bytes) override { return Keep(file_.Write(bytes)); }
  bool Overwrite(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    return Keep(file_.WriteAt(offset, bytes));
  }
  platform::IoResult Failure() const { return failure_; }

 private:
  bool Keep(platform::IoResult io) {
    if (failure_ == platform::kIoOk) failure_ = io;
    return io == platform::kIoOk;
  }
  platform::ReplacingFile& file_;
  platform::IoResult failure_ = platform::kIoOk;
};

std::uint32_t UpdateChecksum(std::uint32_t crc, std::span<const std::uint8_t> bytes);
std::uint32_t ChecksumOfChange(std::span<const std::uint8_t> change, std::uint64_t bytes_after);
std::uint32_t ChecksumInParts(std::span<const std::uint8_t> bytes);

// The body of the file gathered into pieces of a fixed size, each passed to
// the output when full; the checksum and the length follow the bytes as
// they pass, so that the memory a save needs does not grow with the
// worksheet.
class BodyWriter {
 public:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  explicit BodyWriter(FileOutput& out) : out_(out), piece_(std::make_unique_for_overwrite<std::uint8_t[]>(kPiece)) {}
  void Put(const std::uint8_t* bytes, std::size_t n) {
    while (n > 0 && ok_) {
      const std::size_t take = std::min(n, kPiece - used_);
      std::memcpy(piece_.get() + used_, bytes, take);
      used_ += take;
      bytes += take;
      n -= take;
      if (used_ == kPiece) Flush();
    }
  }
  void Put(std::span<const std::uint8_t> bytes) { Put(bytes.data(), bytes.size()); }
  bool Flush() {
    if (used_ == 0 || !ok_) return ok_;
    const std::span<const std::uint8_t> piece(piece_.get(), used_);
    crc_ = UpdateChecksum(crc_, piece);
    length_ += used_;
    used_ = 0;
    return ok_ = out_.Append(piece);
  }
  // Writes `bytes` over zero bytes of the body at `at`, once every piece
  // has gone out, and makes the checksum that of the changed body.
  bool ChangeZeros(std::uint64_t at, std::span<const std::uint8_t> bytes) {
    if (!Flush()) return false;
    crc_ ^= ChecksumOfChange(bytes, length_ - at - bytes.size());
    return ok_ = out_.Overwrite(static_cast<std::size_t>(kWorksheetHeaderSize + at), bytes);
  }
  bool Ok() const { return ok_; }
  std::uint64_t Length() const { return length_ + used_; }
  std::uint32_t Checksum() const { return crc_ ^ 0xFFFFFFFFu; }

 private:
  FileOutput& out_;
  std::unique_ptr<std::uint8_t[]> piece_;
  std::size_t used_ = 0;
  std::uint64_t length_ = 0;
  std::uint32_t crc_ = 0xFFFFFFFFu;
  bool ok_ = true;
};

// The extract chunks of the cells section, put in the body.
class BodyExtractFile : public formula::ExtractFile {
 public:
  explicit BodyExtractFile(BodyWriter& body) : body_(body) {}
  bool Write(const std::uint8_t* bytes, std::size_t n) override {
    body_.Put(bytes, n);
    return body_.Ok();
  }
  void Close() override {}

 private:
  BodyWriter& body_;
};

// The cells section: its tag, then zeros where its length and cell count
// go, the cells (the cell store's, or those `walk` gives), and last the
// length and count written over the zeros.
bool WriteCells(BodyWriter& body, model::Worksheet& worksheet, const std::optional<model::Block>& block,
                std::string_view chunk_key, const CellWalk* walk) {
  const std::uint8_t tag = static_cast<std::uint8_t>(WorksheetSection::kCells);
  body.Put(&tag, 1);
  const std::uint64_t length_at = body.Length();
  const std::array<std::uint8_t, 8> zeros{};
  body.Put(zeros);
  std::optional<model::Block> inside;
  if (block) inside = model::Normalised(*block);
  BodyExtractFile file(body);
  formula::ExtractWriter writer(file, chunk_key);
  std::array<std::uint8_t, model::kMaxRecordSize> copy{};
  std::uint32_t cells = 0;
  const auto put = [&](model::CellAddress a, const std::uint8_t* record) {
    if ((inside && !model::BlockContains(*inside, a)) || !body.Ok()) return;
    if (model::IsFormulaKind(model::RecordKindByte(record))) {
      std::memcpy(copy.data(), record, model::RecordSize(record));
      model::SetNextLink(copy.data(), model::kNoRecord);
      model::SetPreviousLink(copy.data(), model::kNoRecord);
      record = copy.data();
    }
    writer.Append(a, record);
    ++cells;
  };
  if (walk != nullptr) {
    (*walk)(put);
  } else {
    worksheet.cells.ForEachCell(
        [&](model::CellAddress a, model::RecordHandle h) { put(a, worksheet.cells.MapRecord(h)); });
  }
  writer.Finish();
  const std::uint64_t length = body.Length() - length_at - 4;
  if (!body.Ok() || length > std::numeric_limits<std::uint32_t>::max()) return false;
  std::array<std::uint8_t, 8> counts{};
  model::WriteU32(counts.data(), static_cast<std::uint32_t>(length));
  model::WriteU32(counts.data() + 4, cells);
  return body.ChangeZeros(length_at, counts);
}

// ---- reading --------------------------------------------------------------

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool Ok() const { return ok_; }
  bool AtEnd() const { return p_ == end_; }
  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
  const std::uint8_t* Here() const { return p_; }
  bool Take(std::size_t n) {
    if (!ok_ || Left() < n) return ok_ = false;
    p_ += n;
    return true;
  }
  std::uint8_t U8() {
    const std::uint8_t* at = p_;
    return Take(1) ? at[0] : 0;
  }
  bool Bool() {
    std::uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::uint16_t U16() {
    const std::uint8_t* at = p_;
    return Take(2) ? static_cast<std::uint16_t>(at[0] | (at[1] << 8)) : 0;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    const std::uint8_t* at = p_;
    return Take(4) ? model::ReadU32(at) : 0;
  }
  // A coordinate triple that must lie inside the worksheet.
  model::CellAddress Address() {
    const std::uint8_t* at = p_;
    if (!Take(model::kAddressBytes)) return {};
    model::CellAddress a = model::ReadAddressBytes(at);
    if (!a.IsValid()) ok_ = false;
    return a;
  }
  model::Block Block() {
    model::Block b;
    b.first = Address();
    b.last = Address();
    return b;
  }
  std::string Text(std::size_t max) {
    std::size_t n = U8();
    const std::uint8_t* at = p_;
    if (n > max || !Take(n)) {
      ok_ = false;
      return {};
    }
    return std::string(reinterpret_cast<const char*>(at), n);
  }
  void Fail() { ok_ = false; }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  bool ok_ = true;
};

bool ValidCoordinate(int v) { return v >= 0 && v <= model::kMaxCoordinate; }

// The ranges of the settings and cell fields, as the commands set them.
constexpr int kMaxDecimalPlaces = 11;
bool ValidFormat(int code, int decimals) { return display::IsFormatCode(code) && decimals <= kMaxDecimalPlaces; }
bool ValidColumnWidth(int width) { return width <= display::kMaxColumnWidth; }
// Setup index 0 stands for 1, as the cell store reads it.
bool ValidSetupIndex(int index) { return index <= kSetupNameCount; }
std::uint8_t MendedSetupIndex(std::uint8_t index) { return index == 0 ? 1 : index; }

// Reads the settings; `in_range` turns false for a value outside the range
// the commands keep it in.
void ReadSettings(ByteReader& r, model::WorksheetSettings& s, bool& in_range) {
  s.lock = r.Text(model::kLockLength);
  s.currentCell = r.Address();
  std::uint8_t view = r.U8();
  if (!model::IsValidView(view)) r.Fail();
  s.view = static_cast<model::View>(view);
  s.firstColumn = r.I16();
  s.firstRow = r.I16();
  if (!ValidCoordinate(s.firstColumn) || !ValidCoordinate(s.firstRow)) r.Fail();
  s.protection = r.Bool();
  s.labelAlignment = r.U8();
  if (s.labelAlignment >= model::kLabelPrefixes.size()) r.Fail();
  s.autoRecalc = r.Bool();
  s.recalcPending = r.Bool();
  s.zeroSuppression = r.Bool();
  s.defaultFormat = r.U8();
  s.defaultDecimals = r.U8();
  s.defaultSetupIndex = r.U8();
  s.defaultColumnWidth = r.U8();
  in_range = in_range && ValidFormat(s.defaultFormat, s.defaultDecimals) && ValidSetupIndex(s.defaultSetupIndex) &&
             s.defaultColumnWidth >= 1 && ValidColumnWidth(s.defaultColumnWidth);
  s.defaultSetupIndex = MendedSetupIndex(s.defaultSetupIndex);
  for (model::ViewSettings& v : s.views) {
    v.titles.on = r.Bool();
    v.titles.origin = r.Address();
    v.titles.corner = r.Address();
    std::uint16_t widths = r.U16();
    if (r.Left() < std::size_t{widths} * 5) r.Fail();
    v.widths.clear();
    for (std::uint16_t i = 0; i < widths && r.Ok(); ++i) {
      model::ColumnWidthEntry e;
      e.page = r.I16();
      e.column = r.I16();
      e.width = r.U8();
      if ((e.page != -1 && !ValidCoordinate(e.page)) || !ValidCoordinate(e.column)) r.Fail();
      in_range = in_range && ValidColumnWidth(e.width);
      v.widths.push_back(e);
    }
    std::uint16_t formats = r.U16();
    if (r.Left() < std::size_t{formats} * 4) r.Fail();
    v.pageFormats.clear();
    for (std::uint16_t i = 0; i < formats && r.Ok(); ++i) {
      model::PageFormatEntry e;
      e.page = r.I16();
      e.code = r.U8();
      e.decimals = r.U8();
      if (!ValidCoordinate(e.page)) r.Fail();
      in_range = in_range && ValidFormat(e.code, e.decimals);
      v.pageFormats.push_back(e);
    }
  }
}

void ReadNames(ByteReader& r, std::vector<SavedRangeName>& names) {
  std::uint16_t count = r.U16();
  if (r.Left() < std::size_t{count} * (1 + 2 * model::kAddressBytes)) r.Fail();
  for (std::uint16_t i = 0; i < count && r.Ok(); ++i) {
    SavedRangeName n;
    n.name = r.Text(model::kRangeNameLength);
    if (n.name.empty()) r.Fail();
    n.block = r.Block();
    names.push_back(std::move(n));
  }
}

void ReadPrint(ByteReader& r, PrintSettings& p) {
  p.block = r.Block();
  p.block_defined = r.Bool();
  for (model::Block& b : p.borders) b = r.Block();
  for (bool& d : p.border_defined) d = r.Bool();
  p.pending = r.Bool();
}

void ReadSearch(ByteReader& r, SearchSettings& s) {
  s.find = r.Text(model::kMaxPartLength);
  s.replace = r.Text(model::kMaxPartLength);
  s.ignore_case = r.Bool();
  s.block = r.Block();
  s.by_column = r.Bool();
}

void ReadModules(ByteReader& r, ModuleData& data) {
  int last_id = 0;
  while (r.Ok() && !r.AtEnd()) {
    const std::uint8_t id = r.U8();
    const std::uint32_t length = r.U32();
    const std::uint8_t* at = r.Here();
    if (!r.Take(length) || id <= last_id || !CheckModuleData(id, std::span(at, length))) {
      r.Fail();
      return;
    }
    last_id = id;
    data[static_cast<ModuleDataId>(id)].assign(at, at + length);
  }
}

// A record must be whole, of a kind the store keeps, and a formula record
// must carry its header and a token stream the compiler could have made.
bool ValidRecord(const std::uint8_t* record, std::size_t size) {
  if (size < model::kBlankRecordSize || size > model::kMaxRecordSize) return false;
  if (!model::RecordFits(record, size) || model::RecordSize(record) != size) return false;
  std::uint8_t kind = model::RecordKindByte(record);
  if (!model::IsCellKind(kind) || kind == static_cast<std::uint8_t>(model::CellKind::Blank)) return false;
  if (!model::IsFormulaKind(kind)) return true;
  return model::FormulaLength(record) >= model::kFormulaHeaderSize &&
         formula::CheckFormulaTokens(std::span(model::TokenArea(record), model::TokenLength(record)));
}

// The format, decimals and setup index of a record, as the commands keep them.
bool RecordFieldsInRange(const std::uint8_t* record) {
  return ValidFormat(model::FormatCode(model::RecordFormat(record)), model::RecordDecimals(record)) &&
         ValidSetupIndex(model::RecordSetupIndex(record));
}

// Makes the values a record is read by plain: a real with a zero exponent
// byte is zero whatever its other bytes hold, so it is stored as the zero
// of six zero bytes; a setup index 0 is stored as the 1 it stands for.
void MendRecord(std::uint8_t* record) {
  const std::uint8_t kind = model::RecordKindByte(record);
  const bool has_value = kind == static_cast<std::uint8_t>(model::CellKind::Number) || model::IsFormulaKind(kind);
  if (has_value && record[model::kValueOffset] == 0)
    std::fill(record + model::kValueOffset, record + model::kValueOffset + model::kValueBytes, std::uint8_t{0});
  if (model::IsFormulaKind(kind))
    formula::ZeroUnnormalNumbers(std::span(model::TokenArea(record), model::TokenLength(record)));
  model::SetRecordSetupIndex(record, MendedSetupIndex(model::RecordSetupIndex(record)));
}

// True when two records of the file are for the same cell.
bool GivesACellTwice(const std::vector<SavedCell>& cells) {
  std::vector<std::uint64_t> keys;
  keys.reserve(cells.size());
  for (const SavedCell& cell : cells) {
    const auto coordinate = [](std::int16_t c) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(c)); };
    keys.push_back(coordinate(cell.address.axis1) << 32 | coordinate(cell.address.axis2) << 16 |
                   coordinate(cell.address.axis3));
  }
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// The chunks of the extract output: a 0 byte, a 16-bit count, then count
// bytes holding whole entries and one closing byte. With a key the entry
// bytes of each chunk are unscrambled in place first. The records are
// mended in place (MendRecord); `in_range` turns false for a record field
// outside its range. `visit` is told of each cell as it passes (false: the
// file is damaged); `expect` of the count the section gives, before any.
template <typename Visit, typename Expect>
void ReadCells(ByteReader& r, std::uint8_t* origin, Visit&& visit, Expect&& expect, bool& in_range,
               std::string_view chunk_key) {
  std::uint32_t count = r.U32();
  if (r.Left() / (model::kBlankRecordSize + formula::kExtractEntryHeaderSize) < count) r.Fail();
  if (r.Ok()) expect(count);
  std::uint32_t seen = 0;
  while (r.Ok() && !r.AtEnd()) {
    if (r.U8() != 0) r.Fail();
    std::uint16_t chunk = r.U16();
    if (chunk == 0 || chunk > formula::kExtractChunkSize || r.Left() < chunk) {
      r.Fail();
      break;
    }
    if (!chunk_key.empty()) {
      std::uint8_t* writable = origin + (r.Here() - origin);  // the chunk's own bytes
      model::ScrambleBytes(writable, chunk, chunk_key);
    }
    ByteReader entries(r.Here(), chunk - 1u);
    while (entries.Ok() && !entries.AtEnd()) {
      std::uint16_t size = entries.U16();
      model::CellAddress a = entries.Address();
      const std::size_t offset = static_cast<std::size_t>(entries.Here() - origin);
      if (!entries.Take(size) || !ValidRecord(origin + offset, size)) {
        entries.Fail();
        break;
      }
      in_range = in_range && RecordFieldsInRange(origin + offset);
      MendRecord(origin + offset);
      ++seen;
      if (!visit(a, offset)) entries.Fail();
    }
    if (!entries.Ok()) r.Fail();
    r.Take(chunk);
  }
  if (seen != count) r.Fail();
}

// Checks the file and fills `contents` but for its list of cells, which
// `visit` and `expect` are given (see ReadCells). `in_parts`: the checksum
// taken in parts at once (ChecksumInParts).
template <typename Visit, typename Expect>
WorksheetFileError DecodeSections(std::vector<std::uint8_t> bytes, WorksheetFileContents& contents,
                                  std::string_view chunk_key, Visit&& visit, Expect&& expect, bool in_parts = false) {
  contents = WorksheetFileContents{};
  const std::size_t magic_seen = std::min(bytes.size(), kWorksheetMagic.size());
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(magic_seen), kWorksheetMagic.begin()) ||
      bytes.empty())
    return WorksheetFileError::kForeign;
  if (bytes.size() < kWorksheetHeaderSize) return WorksheetFileError::kTruncated;
  const std::uint16_t version =
      static_cast<std::uint16_t>(bytes[kHeaderVersionOffset] | (bytes[kHeaderVersionOffset + 1] << 8));
  if (version == 0) return WorksheetFileError::kDamaged;
  if (version > kWorksheetVersion) return WorksheetFileError::kNewerVersion;
  const std::uint32_t body = model::ReadU32(bytes.data() + kHeaderBodyLengthOffset);
  if (bytes.size() - kWorksheetHeaderSize < body) return WorksheetFileError::kTruncated;
  if (bytes.size() - kWorksheetHeaderSize > body) return WorksheetFileError::kDamaged;
  // A version 1 file has every section but the module section.
  const std::size_t sections = version == 1 ? kWorksheetSectionCount - 1 : kWorksheetSectionCount;
  if (bytes[kHeaderSectionsOffset] != sections || bytes[kHeaderSectionsOffset + 1] != 0)
    return WorksheetFileError::kDamaged;
  const std::span<const std::uint8_t> body_bytes = std::span(bytes).subspan(kWorksheetHeaderSize);
  if ((in_parts ? ChecksumInParts(body_bytes) : WorksheetChecksum(body_bytes)) !=
      model::ReadU32(bytes.data() + kHeaderChecksumOffset))
    return WorksheetFileError::kDamaged;

  WorksheetFileContents decoded;
  bool in_range = true;
  ByteReader file(bytes.data() + kWorksheetHeaderSize, body);
  for (const WorksheetSection section : kWorksheetSectionOrder) {
    if (!file.Ok()) break;
    if (section == WorksheetSection::kModules && version == 1) continue;
    if (file.U8() != static_cast<std::uint8_t>(section)) return WorksheetFileError::kDamaged;
    const std::uint32_t length = file.U32();
    const std::uint8_t* start = file.Here();
    if (!file.Take(length)) return WorksheetFileError::kDamaged;
    ByteReader r(start, length);
    switch (section) {
      case WorksheetSection::kSettings: ReadSettings(r, decoded.settings, in_range); break;
      case WorksheetSection::kRangeNames: ReadNames(r, decoded.names); break;
      case WorksheetSection::kDescription: decoded.extras.description = r.Text(kDescriptionMax); break;
      case WorksheetSection::kPrint: ReadPrint(r, decoded.extras.print); break;
      case WorksheetSection::kSearch: ReadSearch(r, decoded.extras.search); break;
      case WorksheetSection::kModules: ReadModules(r, decoded.extras.module_data); break;
      case WorksheetSection::kCells:
        ReadCells(r, bytes.data(), visit, expect, in_range, chunk_key);
        break;
    }
    if (!r.Ok() || !r.AtEnd()) return WorksheetFileError::kDamaged;
  }
  if (!file.Ok() || !file.AtEnd()) return WorksheetFileError::kDamaged;
  if (!in_range) return WorksheetFileError::kOutOfRange;
  decoded.bytes = std::move(bytes);
  contents = std::move(decoded);
  return WorksheetFileError::kNone;
}

}  // namespace

namespace {

// Table k gives the CRC of a byte followed by k zero bytes; table 0 is the
// classic byte table.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

const CrcTables& ChecksumTables() {
  static const CrcTables tables = [] {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::size_t k = 1; k < t.size(); ++k)
      for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
  }();
  return tables;
}

}  // namespace

namespace {

// One step of the checksum over `bytes` from the running value `crc` (the
// value before the final inversion).
std::uint32_t UpdateChecksum(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  static_assert(std::endian::native == std::endian::little, "the eight bytes are read as two little-endian words");
  const CrcTables& t = ChecksumTables();
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + 4, sizeof high);
    low ^= crc;
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; n > 0; ++p, --n) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

// The product of two polynomials modulo the checksum's, in its reflected
// bit order (bit 31 is x^0).
std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if ((a & m) != 0) product ^= b;
    b = (b & 1) != 0 ? (b >> 1) ^ 0xEDB88320u : b >> 1;
  }
  return product;
}

// x^(8n) modulo the checksum's polynomial: what n zero bytes multiply a
// checksum state by.
std::uint32_t ZeroBytesFactor(std::uint64_t n) {
  std::uint32_t factor = 1u << 31;  // x^0
  std::uint32_t power = 1u << 23;   // x^8
  for (; n != 0; n >>= 1) {
    if ((n & 1) != 0) factor = MultiplyModulo(factor, power);
    power = MultiplyModulo(power, power);
  }
  return factor;
}

// The checksum is affine in the bytes: changing zero bytes to `change`
// changes the running value by the linear checksum (zero start) of
// `change` followed by the `bytes_after` bytes that come after it.
std::uint32_t ChecksumOfChange(std::span<const std::uint8_t> change, std::uint64_t bytes_after) {
  return MultiplyModulo(UpdateChecksum(0, change), ZeroBytesFactor(bytes_after));
}

// The checksum of a large body in parts, each taken by a thread of its
// own at the same time: the checksum is affine, so the part after the
// first joins it as its own checksum from a zero start added to the first
// part's shifted over the part's length in zero bytes. Where no thread can
// be started the parts are taken one after the other.
std::uint32_t ChecksumInParts(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kLeastPart = std::size_t{4} << 20;
  constexpr std::size_t kMostParts = 4;
  const std::size_t parts = std::min(kMostParts, bytes.size() / kLeastPart);
  if (parts < 2) return WorksheetChecksum(bytes);
  const std::size_t part = bytes.size() / parts;
  std::array<std::uint32_t, kMostParts> sums{};
  std::array<std::thread, kMostParts> threads;
  const auto piece = [&](std::size_t i) {
    return bytes.subspan(i * part, i + 1 == parts ? bytes.size() - i * part : part);
  };
  for (std::size_t i = 1; i < parts; ++i) {
    try {
      threads[i] = std::thread([&sums, &piece, i] { sums[i] = UpdateChecksum(0, piece(i)); });
    } catch (const std::system_error&) {
      sums[i] = UpdateChecksum(0, piece(i));
    }
  }
  std::uint32_t crc = UpdateChecksum(0xFFFFFFFFu, piece(0));
  for (std::size_t i = 1; i < parts; ++i) {
    if (threads[i].joinable()) threads[i].join();
    crc = MultiplyModulo(crc, ZeroBytesFactor(piece(i).size())) ^ sums[i];
  }
  return crc ^ 0xFFFFFFFFu;
}

// A small section (all but the cells) built whole, then put in the body.
template <typename Fill>
void PutSection(BodyWriter& body, WorksheetSection tag, Fill fill) {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  const std::size_t at = w.BeginSection(tag);
  fill(w);
  w.EndSection(at);
  body.Put(bytes);
}

// Writes the whole file to `out`: a placeholder header, the body in
// pieces, then the header with the body's length and checksum. False when
// the output failed or the body would pass the 32-bit length of the header.
bool EncodeTo(FileOutput& out, model::Worksheet& worksheet, const WorksheetExtras& extras,
              const std::optional<model::Block>& block, std::string_view chunk_key, const CellWalk* walk = nullptr) {
  std::array<std::uint8_t, kWorksheetHeaderSize> header{};
  if (!out.Append(header)) return false;
  BodyWriter body(out);
  PutSection(body, WorksheetSection::kSettings, [&](ByteWriter& w) { WriteSettings(w, worksheet.settings); });
  PutSection(body, WorksheetSection::kRangeNames, [&](ByteWriter& w) { WriteNames(w, worksheet.names); });
  PutSection(body, WorksheetSection::kDescription,
             [&](ByteWriter& w) { w.Text(extras.description.substr(0, kDescriptionMax)); });
  PutSection(body, WorksheetSection::kPrint, [&](ByteWriter& w) { WritePrint(w, extras.print); });
  PutSection(body, WorksheetSection::kSearch, [&](ByteWriter& w) { WriteSearch(w, extras.search); });
  PutSection(body, WorksheetSection::kModules, [&](ByteWriter& w) { WriteModules(w, extras.module_data); });
  if (!WriteCells(body, worksheet, block, chunk_key, walk) || !body.Flush()) return false;
  if (body.Length() > std::numeric_limits<std::uint32_t>::max()) return false;

  std::copy(kWorksheetMagic.begin(), kWorksheetMagic.end(), header.begin());
  header[kHeaderVersionOffset] = static_cast<std::uint8_t>(kWorksheetVersion & 0xFF);
  header[kHeaderVersionOffset + 1] = static_cast<std::uint8_t>(kWorksheetVersion >> 8);
  header[kHeaderSectionsOffset] = static_cast<std::uint8_t>(kWorksheetSectionCount);
  header[kHeaderSectionsOffset + 1] = 0;
  model::WriteU32(header.data() + kHeaderBodyLengthOffset, static_cast<std::uint32_t>(body.Length()));
  model::WriteU32(header.data() + kHeaderChecksumOffset, body.Checksum());
  return out.Overwrite(0, header);
}

}  // namespace

std::uint32_t WorksheetChecksum(std::span<const std::uint8_t> bytes) {
  return UpdateChecksum(0xFFFFFFFFu, bytes) ^ 0xFFFFFFFFu;
}

bool EncodeWorksheetFile(model::Worksheet& worksheet, const WorksheetExtras& extras,
                         const std::optional<model::Block>& block, std::vector<std::uint8_t>& out) {
  out.clear();
  MemoryOutput memory(out);
  return EncodeTo(memory, worksheet, extras, block, {});
}

WorksheetFileError DecodeWorksheetFile(std::vector<std::uint8_t> bytes, WorksheetFileContents& contents,
                                       std::string_view chunk_key) {
  std::vector<SavedCell> cells;
  bool twice = false;
  const WorksheetFileError error = DecodeSections(
      std::move(bytes), contents, chunk_key,
      [&cells](model::CellAddress a, std::size_t offset) {
        cells.push_back({a, offset});
        return true;
      },
      [&cells](std::uint32_t count) { cells.reserve(count); });
  if (error == WorksheetFileError::kNone || error == WorksheetFileError::kOutOfRange)
    twice = GivesACellTwice(cells);  // our files never do: the file is damaged
  if (twice) {
    contents = WorksheetFileContents{};
    return WorksheetFileError::kDamaged;
  }
  if (error == WorksheetFileError::kNone) contents.cells = std::move(cells);
  return error;
}

WorksheetFileError ScanWorksheetFile(std::vector<std::uint8_t> bytes, WorksheetFileContents& contents,
                                     const SavedCellVisit& visit) {
  return DecodeSections(std::move(bytes), contents, {}, visit, [](std::uint32_t) {}, true);
}

std::string WorksheetFileName(std::string_view name) {
  std::string result(name);
  const std::size_t slash = result.find_last_of("/\\");
  const std::size_t dot = result.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) result += kWorksheetExtension;
  return result;
}

namespace {

bool StartsWithMagic(std::span<const std::uint8_t> head) {
  return head.size() >= kWorksheetMagic.size() && std::equal(kWorksheetMagic.begin(), kWorksheetMagic.end(), head.begin());
}

}  // namespace

bool IsWorksheetFile(std::string_view path) {
  std::vector<std::uint8_t> head;
  platform::InputFile file;
  return file.Open(path) == platform::kIoOk && file.ReadAt(0, kWorksheetMagic.size(), head) == platform::kIoOk &&
         (StartsWithMagic(head) || StartsEncryptedWorksheet(head));
}

namespace {

// Reads the rest of the file after the `bytes` already read, up to one byte
// past `end` (enough to tell that bytes follow). Returns 0 or the error
// number.
int ReadUpTo(platform::InputFile& file, std::uint64_t end, std::vector<std::uint8_t>& bytes) {
  try {
    bytes.reserve(static_cast<std::size_t>(end + 1));
  } catch (const std::bad_alloc&) {
    return display::kErrorNotEnoughMemory;
  }
  while (bytes.size() <= end) {
    const std::size_t before = bytes.size();
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, end + 1 - before));
    if (platform::IoResult io = file.ReadAt(before, piece, bytes); io != platform::kIoOk)
      return display::ErrorNumberForIoResult(io);
    if (bytes.size() < before + piece) break;
  }
  return 0;
}

// A password-protected file, read whole, then opened with the password the
// question gives: the worksheet file inside it is decoded with its cell
// chunks unscrambled by the same password.
int ReadEncryptedWorksheetFile(platform::InputFile& file, std::vector<std::uint8_t> bytes,
                               WorksheetFileContents& contents, const PasswordQuestion& ask) {
  if (file.Size() > kLargestEncryptedFile) return display::kErrorNotEnoughMemory;
  if (int error = ReadUpTo(file, file.Size(), bytes); error != 0) return error;
  if (!ask) return kPasswordNeededError;
  PasswordText password;
  if (ask(password)) return kPasswordCancelled;
  return DecodeEncryptedWorksheetFile(bytes, password, contents);
}

}  // namespace

int DecodeEncryptedWorksheetFile(std::span<const std::uint8_t> file, const PasswordText& password,
                                 WorksheetFileContents& contents, KeyDerivationCost most) {
  contents = WorksheetFileContents{};
  if (password.Empty()) return kWrongPasswordError;
  std::vector<std::uint8_t> plain;
  try {
    if (EncryptedFileError error = DecryptWorksheetFile(file, password, plain, most); error != EncryptedFileError::kNone)
      return ErrorNumberFor(error);
    const WorksheetFileError error = DecodeWorksheetFile(std::move(plain), contents, password.View());
    contents.password_protected = error == WorksheetFileError::kNone;
    // A file that opened with the key but holds no sound worksheet was
    // damaged before it was encrypted.
    return ErrorNumberFor(error == WorksheetFileError::kForeign ? WorksheetFileError::kDamaged : error);
  } catch (const std::bad_alloc&) {
    WipeBytes(plain);
    contents = WorksheetFileContents{};
    return display::kErrorNotEnoughMemory;
  }
}

int ReadWorksheetFile(std::string_view path, WorksheetFileContents& contents, const PasswordQuestion& ask) {
  platform::InputFile file;
  if (platform::IoResult io = file.Open(path); io != platform::kIoOk) return display::ErrorNumberForIoResult(io);
  // The header first: a file of another kind is not read any further, and
  // a worksheet is read no further than one byte past the end its header
  // gives (enough to tell that bytes follow).
  std::vector<std::uint8_t> bytes;
  if (platform::IoResult io = file.ReadAt(0, kWorksheetHeaderSize, bytes); io != platform::kIoOk)
    return display::ErrorNumberForIoResult(io);
  if (StartsEncryptedWorksheet(bytes)) return ReadEncryptedWorksheetFile(file, std::move(bytes), contents, ask);
  if (bytes.size() < kWorksheetHeaderSize || !StartsWithMagic(bytes))
    return ErrorNumberFor(DecodeWorksheetFile(std::move(bytes), contents));
  const std::uint64_t end = kWorksheetHeaderSize + std::uint64_t{model::ReadU32(bytes.data() + kHeaderBodyLengthOffset)};
  if (file.Size() != end) return ErrorNumberFor(file.Size() < end ? WorksheetFileError::kTruncated : WorksheetFileError::kDamaged);
  if (int error = ReadUpTo(file, end, bytes); error != 0) return error;
  try {
    return ErrorNumberFor(DecodeWorksheetFile(std::move(bytes), contents));
  } catch (const std::bad_alloc&) {
    contents = WorksheetFileContents{};
    return display::kErrorNotEnoughMemory;
  }
}

namespace {

// The byte changes a plain encoding makes after its bytes have passed (the
// header, the cells section's length and count), noted on a first pass
// that keeps nothing else.
class ChangeRecorder : public FileOutput {
 public:
  struct Change {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  };
  bool Append(std::span<const std::uint8_t> bytes) override {
    length_ += bytes.size();
    return true;
  }
  bool Overwrite(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    changes_.push_back({offset, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    return true;
  }
  const std::vector<Change>& Changes() const { return changes_; }

 private:
  std::size_t length_ = 0;
  std::vector<Change> changes_;
};

// The second pass: the same bytes, with the noted changes made as they
// pass, go through the encryptor in order. Nothing is written twice, so
// the encrypted file can be one stream of pieces.
class EncryptingOutput : public FileOutput {
 public:
  EncryptingOutput(WorksheetEncryptor& encryptor, const std::vector<ChangeRecorder::Change>& changes)
      : encryptor_(encryptor), changes_(changes) {}
  ~EncryptingOutput() override { WipeBytes(changed_); }
  bool Append(std::span<const std::uint8_t> bytes) override {
    const std::size_t start = position_;
    position_ += bytes.size();
    bool touched = false;
    for (const ChangeRecorder::Change& change : changes_) {
      const std::size_t from = std::max(change.offset, start);
      const std::size_t to = std::min(change.offset + change.bytes.size(), position_);
      if (from >= to) continue;
      if (!touched) changed_.assign(bytes.begin(), bytes.end());
      touched = true;
      std::copy(change.bytes.begin() + static_cast<std::ptrdiff_t>(from - change.offset),
                change.bytes.begin() + static_cast<std::ptrdiff_t>(to - change.offset),
                changed_.begin() + static_cast<std::ptrdiff_t>(from - start));
    }
    const bool ok = encryptor_.Put(touched ? std::span<const std::uint8_t>(changed_) : bytes);
    if (touched) WipeBytes(changed_);
    return ok;
  }
  // Made already on the way through.
  bool Overwrite(std::size_t, std::span<const std::uint8_t>) override { return true; }

 private:
  WorksheetEncryptor& encryptor_;
  const std::vector<ChangeRecorder::Change>& changes_;
  std::vector<std::uint8_t> changed_;
  std::size_t position_ = 0;
};

// Encrypts the worksheet file into `sink`: the cell chunks scrambled with
// the password as the extract does for a file password, the whole file then
// encrypted. Returns 0 or the error number (the sink's own failure is the
// caller's to report: kSinkFailed).
constexpr int kSinkFailed = -2;
int EncryptTo(const WorksheetEncryptor::Sink& sink, model::Worksheet& worksheet, const WorksheetExtras& extras,
              const std::optional<model::Block>& block, const PasswordText& password, KeyDerivationCost cost) {
  ChangeRecorder recorder;
  if (!EncodeTo(recorder, worksheet, extras, block, password.View())) return display::kErrorNotEnoughMemory;
  WorksheetEncryptor encryptor;
  bool sink_failed = false;
  const WorksheetEncryptor::Sink guarded = [&](std::span<const std::uint8_t> bytes) {
    if (!sink(bytes)) sink_failed = true;
    return !sink_failed;
  };
  if (EncryptedFileError error = encryptor.Begin(password, cost, guarded); error != EncryptedFileError::kNone)
    return ErrorNumberFor(error);
  EncryptingOutput out(encryptor, recorder.Changes());
  const bool encoded = EncodeTo(out, worksheet, extras, block, password.View()) && encryptor.Finish();
  if (sink_failed) return kSinkFailed;
  return encoded ? 0 : display::kErrorNotEnoughMemory;
}

}  // namespace

int EncryptWorksheetFile(model::Worksheet& worksheet, const WorksheetExtras& extras,
                         const std::optional<model::Block>& block, const PasswordText& password,
                         KeyDerivationCost cost, std::vector<std::uint8_t>& out) {
  out.clear();
  const WorksheetEncryptor::Sink sink = [&out](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  };
  try {
    return EncryptTo(sink, worksheet, extras, block, password, cost);
  } catch (const std::bad_alloc&) {
    return display::kErrorNotEnoughMemory;
  }
}

int WriteWorksheetFileOf(std::string_view path, model::Worksheet& worksheet, const WorksheetExtras& extras,
                         const CellWalk& walk) {
  platform::ReplacingFile file;
  if (platform::IoResult io = file.Begin(path); io != platform::kIoOk) return display::ErrorNumberForIoResult(io);
  DiskOutput disk(file);
  bool encoded = false;
  try {
    encoded = EncodeTo(disk, worksheet, extras, std::nullopt, {}, &walk);
  } catch (const std::bad_alloc&) {
    return display::kErrorNotEnoughMemory;
  }
  if (disk.Failure() != platform::kIoOk) return display::ErrorNumberForIoResult(disk.Failure());
  if (!encoded) return display::kErrorNotEnoughMemory;
  return display::ErrorNumberForIoResult(file.Commit());
}

int WriteWorksheetFile(std::string_view path, model::Worksheet& worksheet, const WorksheetExtras& extras,
                       const std::optional<model::Block>& block, const PasswordText* password,
                       KeyDerivationCost cost, bool owner_only) {
  platform::ReplacingFile file;
  if (platform::IoResult io = file.Begin(path, owner_only); io != platform::kIoOk)
    return display::ErrorNumberForIoResult(io);
  DiskOutput disk(file);
  if (password != nullptr) {
    const WorksheetEncryptor::Sink sink = [&disk](std::span<const std::uint8_t> bytes) { return disk.Append(bytes); };
    int error = 0;
    try {
      error = EncryptTo(sink, worksheet, extras, block, *password, cost);
    } catch (const std::bad_alloc&) {
      return display::kErrorNotEnoughMemory;
    }
    if (error == kSinkFailed) return display::ErrorNumberForIoResult(disk.Failure());
    if (error != 0) return error;
    return display::ErrorNumberForIoResult(file.Commit());
  }
  bool encoded = false;
  try {
    encoded = EncodeTo(disk, worksheet, extras, block, {});
  } catch (const std::bad_alloc&) {
    return display::kErrorNotEnoughMemory;
  }
  if (disk.Failure() != platform::kIoOk) return display::ErrorNumberForIoResult(disk.Failure());
  if (!encoded) return display::kErrorNotEnoughMemory;
  return display::ErrorNumberForIoResult(file.Commit());
}

namespace {

// Stores the cells with the protection override on, so that a protected
// worksheet's own cells can be put back; restores the override after.
class ProtectionOverride {
 public:
  explicit ProtectionOverride(model::CellStore& cells) : cells_(cells), was_(cells.ProtectionOverride()) {
    cells_.SetProtectionOverride(true);
  }
  ~ProtectionOverride() { cells_.SetProtectionOverride(was_); }
  ProtectionOverride(const ProtectionOverride&) = delete;
  ProtectionOverride& operator=(const ProtectionOverride&) = delete;

 private:
  model::CellStore& cells_;
  bool was_;
};

}  // namespace

WorksheetExtras ExtrasOf(const ProgramState& state) {
  return WorksheetExtras{state.description, state.print, state.search, state.module_data};
}

void TakeExtras(ProgramState& state, WorksheetExtras extras) {
  state.description = std::move(extras.description);
  state.print = extras.print;
  state.search = std::move(extras.search);
  state.module_data = std::move(extras.module_data);
}

bool ApplyWorksheetFile(const WorksheetFileContents& contents, model::Worksheet& worksheet,
                        WorksheetExtras& extras) {
  worksheet.cells.EraseAll();
  const int selected = worksheet.names.SelectedList();
  worksheet.names.SelectList(0);
  worksheet.names.DeleteAllRangeNames();
  for (const SavedRangeName& n : contents.names)
    worksheet.names.DefineRangeName(n.name, true, n.block.first, n.block.last);
  worksheet.names.SelectList(selected);
  worksheet.settings = contents.settings;
  worksheet.cells.SetDefaultSetupIndex(contents.settings.defaultSetupIndex);
  extras = contents.extras;
  bool stored = true;
  {
    ProtectionOverride override_on(worksheet.cells);
    for (const SavedCell& cell : contents.cells)
      if (!worksheet.cells.StoreCell(cell.address, contents.Record(cell))) {
        stored = false;
        break;
      }
  }
  worksheet.modified = false;
  return stored;
}

bool CombineWorksheetFile(const WorksheetFileContents& contents, model::Worksheet& worksheet,
                          const std::optional<model::Block>& source, model::CellAddress at) {
  std::optional<model::Block> inside;
  if (source) inside = model::Normalised(*source);
  const model::CellAddress origin = inside ? inside->first : model::CellAddress{};
  for (const SavedCell& cell : contents.cells) {
    if (inside && !model::BlockContains(*inside, cell.address)) continue;
    model::CellAddress to;
    for (int axis = 0; axis < model::kAxisCount; ++axis)
      to.Set(axis, at.Get(axis) + cell.address.Get(axis) - origin.Get(axis));
    if (!to.IsValid()) continue;
    if (!worksheet.cells.StoreCell(to, contents.Record(cell))) return false;
  }
  return true;
}

}  // namespace modules
