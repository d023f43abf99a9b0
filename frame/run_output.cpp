#include "frame/run_output.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <tuple>

#include "display/value_format.h"
#include "model/address_text.h"
#include "model/cell_record.h"

namespace frame {

namespace {

std::string ValueText(modules::ProgramState& state, const std::uint8_t* record) {
  const std::uint8_t kind = model::RecordKindByte(record);
  const std::string_view text = model::RecordText(record);
  switch (static_cast<model::CellKind>(kind)) {
    case model::CellKind::Text:
      return std::string(text.empty() ? text : text.substr(1));
    case model::CellKind::TxtForm:
      return std::string(text);
    case model::CellKind::Number:
    case model::CellKind::Formula:
      return display::GeneralText(model::RecordValue(record), kGeneralValueWidth, state.FormatCharacters());
    default:
      return std::string(kErrorValueText);
  }
}

bool ReadNumber(std::string_view text, std::size_t& at, std::size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += digits;
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::vector<std::string> CellListing(Program& program) {
  modules::ProgramState& state = program.state;
  model::CellStore& cells = state.worksheet.cells;
  std::vector<model::CellAddress> addresses;
  cells.ForEachCell([&](model::CellAddress address, model::RecordHandle) { addresses.push_back(address); });
  std::sort(addresses.begin(), addresses.end(), [](model::CellAddress a, model::CellAddress b) {
    return std::tuple(a.axis3, a.axis2, a.axis1) < std::tuple(b.axis3, b.axis2, b.axis1);
  });
  std::vector<std::string> lines;
  for (const model::CellAddress address : addresses) {
    const std::uint8_t* record = cells.FindCell(address);
    const std::uint8_t kind = model::RecordKindByte(record);
    if (kind == static_cast<std::uint8_t>(model::CellKind::Blank) ||
        kind == static_cast<std::uint8_t>(model::CellKind::Format)) {
      continue;
    }
    std::string line = model::AddressText(address, model::View::Front);
    line += '\t';
    line += model::KindName(kind);
    line += '\t';
    line += state.ContentsText(record, address);
    line += '\t';
    line += ValueText(state, cells.FindCell(address));
    lines.push_back(std::move(line));
  }
  return lines;
}

bool WriteLines(std::string_view name, const std::vector<std::string>& lines) {
  if (name == kStandardOutputName) {
    for (const std::string& line : lines) std::cout << line << '\n';
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  std::ofstream file{std::string(name), std::ios::binary | std::ios::trunc};
  if (!file) return false;
  for (const std::string& line : lines) file << line << '\n';
  file.flush();
  return static_cast<bool>(file);
}

bool ReadIsoDateTime(std::string_view text, formula::DateTime& when) {
  std::size_t at = 0;
  formula::DateTime result;
  result.hour = result.minute = result.second = 0;
  if (!ReadNumber(text, at, 4, result.year) || !Expect(text, at, '-') || !ReadNumber(text, at, 2, result.month) ||
      !Expect(text, at, '-') || !ReadNumber(text, at, 2, result.day)) {
    return false;
  }
  if (at < text.size()) {
    if (!(Expect(text, at, 'T') || Expect(text, at, ' ')) || !ReadNumber(text, at, 2, result.hour) ||
        !Expect(text, at, ':') || !ReadNumber(text, at, 2, result.minute)) {
      return false;
    }
    if (at < text.size() && (!Expect(text, at, ':') || !ReadNumber(text, at, 2, result.second))) return false;
  }
  if (at != text.size()) return false;
  if (result.month < 1 || result.month > 12 || result.day < 1 || result.day > 31 || result.hour > 23 ||
      result.minute > 59 || result.second > 59) {
    return false;
  }
  when = result;
  return true;
}

}  // namespace frame
