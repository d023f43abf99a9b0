#include "frame/modules/exchange/prn_writer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace exchange {
namespace {

constexpr int kRowsPerCheck = 64;

}  // namespace

int WritePrnText(CellSource& source, std::string& out, const TextPieces& pieces) {
  const Position extent = source.Extent();
  for (int page = 0; page < extent.page; ++page) {
    if (page != 0) out.append("\f\n");
    for (int row = 0; row < extent.row; ++row) {
      if (row % kRowsPerCheck == kRowsPerCheck - 1 && source.EscTyped()) return kExchangeCancelled;
      const std::string line = source.RowText(row, page);
      if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(line);
      } else {
        out.append(platform::Cp437ToUtf8(line));
      }
      out.push_back('\n');
      if (pieces && out.size() >= kTextPieceBytes) pieces(out);
    }
  }
  return 0;
}

}  // namespace exchange
