#include "platform/screen_dump.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr std::string_view kLegendLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string HexByte(std::uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

}  // namespace

std::vector<std::string> ScreenTextLines(const ScreenGrid& grid) {
  std::vector<std::string> lines;
  for (int row = 1; row <= grid.Lines(); ++row) {
    std::string line;
    for (int column = 1; column <= grid.Columns(); ++column)
      AppendUtf8(line, Cp437ToUnicode(grid.At(column, row).character));
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> AttributeHexLines(const ScreenGrid& grid) {
  std::vector<std::string> lines;
  for (int row = 1; row <= grid.Lines(); ++row) {
    std::string line;
    for (int column = 1; column <= grid.Columns(); ++column) line += HexByte(grid.At(column, row).attribute);
    lines.push_back(std::move(line));
  }
  return lines;
}

LegendDump AttributeLegend(const ScreenGrid& grid) {
  std::array<int, 256> letter_of{};  // attribute -> 1 + letter index, 0 = none yet
  std::string order;                 // attributes in order of first appearance
  LegendDump dump;
  for (int row = 1; row <= grid.Lines(); ++row) {
    std::string line;
    for (int column = 1; column <= grid.Columns(); ++column) {
      const std::uint8_t attribute = grid.At(column, row).attribute;
      if (letter_of[attribute] == 0) {
        order.push_back(static_cast<char>(attribute));
        letter_of[attribute] = static_cast<int>(order.size());
      }
      const auto index = static_cast<std::size_t>(letter_of[attribute] - 1);
      line.push_back(index < kLegendLetters.size() ? kLegendLetters[index] : '?');
    }
    dump.rows.push_back(std::move(line));
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0) dump.legend += ' ';
    dump.legend += i < kLegendLetters.size() ? kLegendLetters[i] : '?';
    dump.legend += '=';
    dump.legend += HexByte(static_cast<std::uint8_t>(order[i]));
  }
  return dump;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace platform
