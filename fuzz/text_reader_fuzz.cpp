// Comma- and tab-separated and fixed-width text: any bytes read by the
// reader and in the encoding the first byte chooses (bits 0-1: comma, tab,
// fixed width; bits 2-3: detect, UTF-8, code page 437) into a sink that
// checks what the reader hands on. The reader ends with 0 or the
// unreadable-file error and hands on nothing when it refuses the file;
// every cell lies at or right of and below the origin, on a page at or
// after it; a label prefix is one of ours or none; a formula starts
// with "=".
#include <string>
#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/delimited_reader.h"
#include "frame/modules/exchange/fixed_width_reader.h"
#include "fuzz/input_reader.h"
#include "fuzz/targets.h"

namespace fuzz {
namespace {

class CheckingSink : public exchange::CellSink {
 public:
  bool Number(exchange::Position at, real::Real, exchange::NumberFormat) override { return Cell(at); }
  bool Label(exchange::Position at, char prefix, std::string_view) override {
    Require(prefix == 0 || prefix == '\'' || prefix == '"' || prefix == '^' || prefix == '\\',
            "a label prefix that is none of ours");
    return Cell(at);
  }
  bool Formula(exchange::Position at, std::string_view text, const exchange::CachedValue&,
               exchange::NumberFormat) override {
    Require(!text.empty() && text.front() == '=', "a formula that does not start with =");
    return Cell(at);
  }
  bool Entry(exchange::Position at, std::string_view) override { return Cell(at); }
  std::string ReferenceText(exchange::Position, bool, bool) const override { return "A1"; }
  void ColumnWidth(int, int) override {}
  void WidenColumn(int column, int width) override { Require(column >= 0 && width > 0, "a bad column width"); }
  void RangeName(std::string_view, exchange::Position, exchange::Position) override {}
  void Note(exchange::Position, std::string) override {}
  void NoteFile(std::string) override {}
  int cells = 0;

 private:
  bool Cell(exchange::Position at) {
    Require(at.column >= 0 && at.row >= 0 && at.page >= 0, "a cell before the origin of the import");
    ++cells;
    return true;
  }
};

}  // namespace

void TextReader(Input input) {
  InputReader in(input);
  const std::uint8_t options = in.Byte();
  const Input rest = in.Rest();
  const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());
  const auto encoding = static_cast<exchange::TextEncoding>(((options >> 2) & 3) % 3);
  CheckingSink sink;
  int result = 0;
  switch (options & 3) {
    case 0: result = exchange::ReadDelimitedText(bytes, ',', encoding, sink); break;
    case 1: result = exchange::ReadDelimitedText(bytes, '\t', encoding, sink); break;
    default: result = exchange::ReadFixedWidthText(bytes, encoding, sink); break;
  }
  Require(result == 0 || result == exchange::kUnreadableFileError, "an unexpected result");
  Require(result == 0 || sink.cells == 0, "cells handed on from a refused file");
}

}  // namespace fuzz
