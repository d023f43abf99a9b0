#include "frame/modules/exchange/dbf_reader.h"

#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "frame/modules/exchange/code_pages.h"
#include "frame/modules/exchange/dbf_layout.h"
#include "frame/modules/exchange/text_field.h"
#include "real/real_text.h"

namespace exchange {
namespace {

struct Field {
  std::string name;
  char type;
  std::size_t offset;  // within the record, after the deleted flag
  std::size_t length;
};

// Version bytes of dBase and its relatives with the common header.
bool KnownVersion(std::uint8_t version) {
  switch (version) {
    case 0x03: case 0x04: case 0x05: case 0x30: case 0x31: case 0x32: case 0x43: case 0x63:
    case 0x83: case 0x8B: case 0xCB: case 0xE5: case 0xF5: case 0xFB:
      return true;
    default:
      return false;
  }
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  text = TrimmedRight(text);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

CodePage PageOfDriver(std::uint8_t driver) {
  switch (driver) {
    case dbf::kDriverCodePage850: return CodePage::k850;
    case dbf::kDriverWindowsAnsi:
    case dbf::kDriverWindowsAnsiAlt: return CodePage::k1252;
    default: return CodePage::k437;
  }
}

class DbfReader {
 public:
  DbfReader(std::span<const std::uint8_t> bytes, TextEncoding encoding, CellSink& sink)
      : bytes_(bytes), encoding_(encoding), sink_(sink) {}

  int Run() {
    if (!ReadHeader()) return kUnreadableFileError;
    ChooseCodePage();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!Label(Position{static_cast<int>(i), 0, 0}, fields_[i].name)) return kExchangeCancelled;
    }
    int row = 1;
    std::size_t deleted = 0;
    for (std::uint32_t record = 0; record < records_; ++record) {
      const std::span<const std::uint8_t> bytes = bytes_.subspan(header_length_ + record * record_length_, record_length_);
      if (bytes[0] == static_cast<std::uint8_t>(dbf::kDeletedRecord)) {
        ++deleted;
        continue;
      }
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = fields_[i];
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + 1 + field.offset, field.length);
        if (!FieldValue(Position{static_cast<int>(i), row, 0}, field, text)) return kExchangeCancelled;
      }
      ++row;
    }
    if (deleted != 0) sink_.NoteFile(std::to_string(deleted) + " deleted record(s) passed over");
    return 0;
  }

 private:
  bool ReadHeader() {
    if (bytes_.size() < dbf::kHeaderSize + 1 || !KnownVersion(bytes_[dbf::kVersionAt])) return false;
    header_length_ = dbf::U16(bytes_, dbf::kHeaderLengthAt);
    record_length_ = dbf::U16(bytes_, dbf::kRecordLengthAt);
    driver_ = bytes_[dbf::kLanguageDriverAt];
    if (header_length_ < dbf::kHeaderSize + 1 || header_length_ > bytes_.size() || record_length_ < 1) return false;
    // Descriptors up to the 0Dh byte or the header's end, whichever first.
    std::size_t offset = 0;
    for (std::size_t at = dbf::kHeaderSize; at + dbf::kFieldDescriptorSize <= header_length_; at += dbf::kFieldDescriptorSize) {
      if (bytes_[at] == dbf::kHeaderEnd) break;
      const std::span<const std::uint8_t> descriptor = bytes_.subspan(at, dbf::kFieldDescriptorSize);
      Field field;
      field.name = std::string(TrimmedRight(dbf::FieldName(descriptor)));
      field.type = static_cast<char>(descriptor[dbf::kFieldTypeAt]);
      field.length = descriptor[dbf::kFieldLengthAt];
      // Long character fields keep the high byte of their length in the
      // decimals byte.
      if (field.type == 'C') field.length += std::size_t{descriptor[dbf::kFieldDecimalsAt]} << 8;
      field.offset = offset;
      offset += field.length;
      if (offset + 1 > record_length_) {
        sink_.NoteFile("the fields are longer than the records: field " + field.name + " and after passed over");
        break;
      }
      fields_.push_back(std::move(field));
    }
    if (fields_.empty()) return false;
    const std::uint32_t declared = dbf::U32(bytes_, dbf::kRecordCountAt);
    const std::size_t present = (bytes_.size() - header_length_) / record_length_;
    records_ = declared;
    if (present < declared) {
      records_ = static_cast<std::uint32_t>(present);
      sink_.NoteFile("the file ends after " + std::to_string(present) + " of its " + std::to_string(declared) +
                     " records");
    }
    return true;
  }

  // Code page 437 unless the file names another; UTF-8 when chosen, or when
  // the file names none and its text is well-formed UTF-8 with some
  // character beyond ASCII in it.
  void ChooseCodePage() {
    page_ = PageOfDriver(driver_);
    if (encoding_ == TextEncoding::kUtf8) page_ = CodePage::kUtf8;
    if (encoding_ == TextEncoding::kCp437) page_ = CodePage::k437;
    if (encoding_ != TextEncoding::kDetect || driver_ != dbf::kDriverUnknown) return;
    const std::string_view records(reinterpret_cast<const char*>(bytes_.data()) + header_length_,
                                   static_cast<std::size_t>(records_) * record_length_);
    bool high = false;
    for (char c : records) high = high || static_cast<unsigned char>(c) >= 0x80;
    if (high && DetectEncoding(records) == TextEncoding::kUtf8) page_ = CodePage::kUtf8;
  }

  bool Label(Position at, std::string_view text) {
    std::string cp437(text);
    if (page_ != CodePage::k437) {
      std::size_t unmapped = 0;
      cp437 = Utf8ToCp437(CodePageToUtf8(text, page_), unmapped);
      if (unmapped != 0) sink_.Note(at, std::to_string(unmapped) + " character(s) not in code page 437 became \"?\"");
    }
    return sink_.Label(at, 0, cp437);
  }

  bool FieldValue(Position at, const Field& field, std::string_view raw) {
    switch (field.type) {
      case 'C': {
        const std::string_view text = TrimmedRight(raw);
        return text.empty() || Label(at, text);
      }
      case 'N':
      case 'F': {
        const std::string_view text = Trimmed(raw);
        if (text.empty() || text.find_first_not_of('*') == std::string_view::npos) return true;
        real::Real value;
        if (real::ReadReal(text, value) == 0) return sink_.Number(at, value);
        sink_.Note(at, "field " + field.name + " is no number; kept as a label");
        return Label(at, text);
      }
      case 'D': {
        const std::string_view text = Trimmed(raw);
        if (text.empty()) return true;
        if (text.size() == 8 && text.find_first_not_of("0123456789") == std::string_view::npos) {
          const std::string iso = std::string(text.substr(0, 4)) + "-" + std::string(text.substr(4, 2)) + "-" +
                                  std::string(text.substr(6, 2));
          return EnterTextField(sink_, at, iso, TextEncoding::kCp437);
        }
        sink_.Note(at, "field " + field.name + " is no date; kept as a label");
        return Label(at, text);
      }
      case 'L': {
        const std::string_view text = Trimmed(raw);
        if (text.empty()) return true;
        const char c = text.front();
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return sink_.Number(at, real::Real::FromInt(1));
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return sink_.Number(at, real::Real::FromInt(0));
        return true;  // "?": not set
      }
      case 'B':
        if (raw.size() == 8) {
          double value = 0;
          std::memcpy(&value, raw.data(), sizeof value);
          return sink_.Number(at, real::Real::FromDouble(value));
        }
        break;
      case 'I':
        if (raw.size() == 4) {
          const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
          return sink_.Number(at, real::Real::FromInt(static_cast<std::int32_t>(dbf::U32(bytes, 0))));
        }
        break;
      default:
        break;
    }
    if (!skipped_types_.contains(field.type)) {
      skipped_types_.insert(field.type);
      sink_.NoteFile("fields of type " + std::string(1, field.type) + " (" + field.name + ") are not read");
    }
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  TextEncoding encoding_;
  CellSink& sink_;
  std::size_t header_length_ = 0;
  std::size_t record_length_ = 0;
  std::uint32_t records_ = 0;
  std::uint8_t driver_ = 0;
  CodePage page_ = CodePage::k437;
  std::vector<Field> fields_;
  std::set<char> skipped_types_;
};

}  // namespace

int ReadDbfFile(std::string_view bytes, TextEncoding encoding, CellSink& sink) {
  return DbfReader(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), encoding, sink).Run();
}

}  // namespace exchange
