// DIF and dBase files: any bytes read by both readers into a sink that checks
// what they hand on. Each ends with 0 or the unreadable-file error; every
// cell lies on the first page at or right of and below the origin; a DIF
// formula is one of the two error values.
#include <string>
#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/dbf_reader.h"
#include "frame/modules/exchange/dif_reader.h"
#include "fuzz/targets.h"

namespace fuzz {
namespace {

void RequireInside(exchange::Position at) {
  Require(at.column >= 0 && at.row >= 0 && at.page == 0, "a cell outside the first page of the import");
}

class CheckingSink : public exchange::CellSink {
 public:
  bool Number(exchange::Position at, real::Real, exchange::NumberFormat) override {
    RequireInside(at);
    return true;
  }
  bool Label(exchange::Position at, char prefix, std::string_view) override {
    RequireInside(at);
    Require(prefix == 0, "a label prefix the file cannot give");
    return true;
  }
  bool Formula(exchange::Position at, std::string_view text, const exchange::CachedValue&,
               exchange::NumberFormat) override {
    RequireInside(at);
    Require(text == "=@NA" || text == "=@ERR", "a formula that is no error value");
    return true;
  }
  bool Entry(exchange::Position at, std::string_view) override {
    RequireInside(at);
    return true;
  }
  std::string ReferenceText(exchange::Position, bool, bool) const override { return {}; }
  void ColumnWidth(int, int) override {}
  void WidenColumn(int column, int width) override { Require(column >= 0 && width > 0, "a bad column width"); }
  void RangeName(std::string_view, exchange::Position, exchange::Position) override {}
  void Note(exchange::Position, std::string) override {}
  void NoteFile(std::string) override {}
};

}  // namespace

void DifDbfReader(Input input) {
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  for (const exchange::TextEncoding encoding :
       {exchange::TextEncoding::kDetect, exchange::TextEncoding::kUtf8, exchange::TextEncoding::kCp437}) {
    CheckingSink dif;
    const int dif_result = exchange::ReadDifText(bytes, encoding, dif);
    Require(dif_result == 0 || dif_result == exchange::kUnreadableFileError, "DIF: an unexpected result");
    CheckingSink dbf;
    const int dbf_result = exchange::ReadDbfFile(bytes, encoding, dbf);
    Require(dbf_result == 0 || dbf_result == exchange::kUnreadableFileError, "dBase: an unexpected result");
  }
}

}  // namespace fuzz
