#include "formula/tokens.h"

#include "formula/function_table.h"

namespace formula {

bool IsTokenCode(std::uint8_t code) {
  switch (code) {
    case kNumberToken:
    case kCellToken:
    case kBlockToken:
    case kStringToken:
    case kSubstituteToken:
    case kParenToken:
      return true;
    default:
      break;
  }
  if (code >= kFirstOperator && code <= kLastOperator) return true;
  return code >= kFirstFunction && code <= kLastFunction;
}

int TokenSize(const std::uint8_t* stream, int available) {
  if (available < 1 || !IsTokenCode(stream[0])) return 0;
  int size = 1;
  const std::uint8_t code = stream[0];
  if (code == kNumberToken) {
    size = kNumberTokenSize;
  } else if (code == kCellToken) {
    size = kCellTokenSize;
  } else if (code == kBlockToken) {
    size = kBlockTokenSize;
  } else if (code == kStringToken) {
    size = available >= 2 ? 2 + stream[1] : 2;
  } else if (code >= kFirstArgFunction) {
    size = 2;
  }
  return size <= available ? size : 0;
}

}  // namespace formula
