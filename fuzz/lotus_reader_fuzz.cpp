// 1-2-3 files: any bytes read into a sink that checks what the reader hands
// on. The reader ends with 0 or the unreadable-file error; every label has a
// prefix of 1-2-3's and no NUL; every formula it translates is text that our
// compiler takes (a formula that would not compile must have been kept as
// its value instead), with references to cells of the worksheet only.
#include <array>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/lotus_reader.h"
#include "fuzz/targets.h"
#include "model/address_text.h"
#include "model/cell_types.h"

namespace fuzz {
namespace {

// Positions as the worksheet sink takes them: the origin A1 of page 1, the
// front view.
bool Inside(exchange::Position at) {
  return at.column >= 0 && at.row >= 0 && at.page == 0 && at.column <= model::kMaxCoordinate &&
         at.row <= model::kMaxCoordinate;
}
model::CellAddress AddressOf(exchange::Position at) {
  return {static_cast<std::int16_t>(at.column), static_cast<std::int16_t>(at.row), 0};
}

class CheckingSink : public exchange::CellSink {
 public:
  bool Number(exchange::Position, real::Real, exchange::NumberFormat format) override {
    Require(format.code < 20 && format.decimals <= 15, "a format that is none of ours");
    return true;
  }
  bool Label(exchange::Position, char prefix, std::string_view text) override {
    Require(prefix == '\'' || prefix == '"' || prefix == '^' || prefix == '\\', "a label prefix that is none");
    Require(text.find('\0') == std::string_view::npos, "a NUL inside a label");
    return true;
  }
  bool Formula(exchange::Position at, std::string_view text, const exchange::CachedValue&,
               exchange::NumberFormat) override {
    Require(!text.empty() && text.front() == '=' && text.size() <= formula::kMaxEntryLength,
            "formula text that is no entry");
    if (!Inside(at)) return true;
    formula::CompileContext context;
    context.references.cell_pointer = AddressOf(at);
    std::array<std::uint8_t, formula::kRecordBufferSize> record{};
    Require(formula::CompileFormula(text, AddressOf(at), context, record.data()) == 0,
            "a translated formula that our compiler refuses");
    return true;
  }
  bool Entry(exchange::Position, std::string_view) override { return true; }
  std::string ReferenceText(exchange::Position target, bool absolute_column, bool absolute_row) const override {
    if (!Inside(target)) return {};
    model::AbsoluteFlags flags = 0;
    if (absolute_column) flags |= model::kAbsoluteAxis1;
    if (absolute_row) flags |= model::kAbsoluteAxis2;
    return model::AddressText(AddressOf(target), model::View::Front, flags);
  }
  void ColumnWidth(int, int) override {}
  void WidenColumn(int, int) override {}
  void RangeName(std::string_view name, exchange::Position, exchange::Position) override {
    Require(!name.empty() && name.size() <= 16, "a range name longer than its record holds");
  }
  void Note(exchange::Position, std::string) override {}
  void NoteFile(std::string) override {}
};

}  // namespace

void LotusReader(Input input) {
  CheckingSink sink;
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  for (const bool front : {true, false}) {
    const int result = exchange::ReadLotusFile(bytes, exchange::LotusReadOptions{front}, sink);
    Require(result == 0 || result == exchange::kUnreadableFileError, "an error the reader does not give");
  }
}

}  // namespace fuzz
