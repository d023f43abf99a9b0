#include "frame/modules/exchange/formats.h"

#include <array>

#include "frame/modules/exchange/dbf_reader.h"
#include "frame/modules/exchange/dbf_writer.h"
#include "frame/modules/exchange/delimited_reader.h"
#include "frame/modules/exchange/delimited_writer.h"
#include "frame/modules/exchange/dif_reader.h"
#include "frame/modules/exchange/dif_writer.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/exchange/fixed_width_reader.h"
#include "frame/modules/exchange/lotus_reader.h"
#include "frame/modules/exchange/lotus_writer.h"
#include "frame/modules/exchange/prn_writer.h"

namespace exchange {
namespace {

// Text without an extension that says how: tab-separated when its first
// line has a tab, fixed width otherwise.
bool FirstLineHasTab(std::string_view bytes) {
  const std::size_t end = bytes.find_first_of("\r\n");
  return bytes.substr(0, end).find('\t') != std::string_view::npos;
}

int ReadText(std::string_view bytes, const FormatOptions& options, CellSink& sink) {
  switch (TextFlavourOf(options.file_name)) {
    case TextFlavour::kCsv:
      return ReadDelimitedText(bytes, ',', options.encoding, sink);
    case TextFlavour::kTab:
      return ReadDelimitedText(bytes, '\t', options.encoding, sink);
    case TextFlavour::kPrn:
      return ReadFixedWidthText(bytes, options.encoding, sink);
    case TextFlavour::kGuess:
      break;
  }
  if (FirstLineHasTab(bytes)) return ReadDelimitedText(bytes, '\t', options.encoding, sink);
  return ReadFixedWidthText(bytes, options.encoding, sink);
}

int WriteText(CellSource& source, const FormatOptions& options, std::string& out, const TextPieces& pieces) {
  switch (TextFlavourOf(options.file_name)) {
    case TextFlavour::kCsv:
      return WriteDelimitedText(source, ',', out, pieces);
    case TextFlavour::kTab:
      return WriteDelimitedText(source, '\t', out, pieces);
    default:
      return WritePrnText(source, out, pieces);
  }
}

int ReadLotus(std::string_view bytes, const FormatOptions& options, CellSink& sink) {
  return ReadLotusFile(bytes, LotusReadOptions{options.view == model::View::Front}, sink);
}

int WriteLotus(CellSource& source, const FormatOptions& options, std::string& out, const TextPieces&) {
  const LotusFileType type = options.type == 0 ? LotusFileType::kWks : LotusFileType::kWk1;
  return WriteLotusFile(source, LotusWriteOptions{type, options.view}, out);
}

int ReadDbf(std::string_view bytes, const FormatOptions& options, CellSink& sink) {
  return ReadDbfFile(bytes, options.encoding, sink);
}

int WriteDbf(CellSource& source, const FormatOptions& options, std::string& out, const TextPieces&) {
  return WriteDbfFile(source, options.type, out);
}

int ReadDif(std::string_view bytes, const FormatOptions& options, CellSink& sink) {
  return ReadDifText(bytes, options.encoding, sink);
}

int WriteDif(CellSource& source, const FormatOptions&, std::string& out, const TextPieces&) {
  return WriteDifText(source, out);
}

constexpr std::array<FormatEntry, 6> kFormats{{
    {0, ReadLotus, WriteLotus},  // 1-2-3 WKS
    {1, ReadLotus, WriteLotus},  // 1-2-3 WK1
    {2, ReadDbf, WriteDbf},      // dBase III
    {3, ReadDbf, WriteDbf},      // dBase IV
    {4, ReadDif, WriteDif},
    {5, ReadText, WriteText},
}};

}  // namespace

const FormatEntry* FormatFor(int type) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

}  // namespace exchange
