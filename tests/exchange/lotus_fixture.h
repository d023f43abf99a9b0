// Reading 1-2-3 files into a program state's worksheet and writing its
// cells back out, for the tests of the 1-2-3 reader and writer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>
#include <iterator>
#include <string>

#include "frame/modules/exchange/lotus_reader.h"
#include "frame/modules/exchange/lotus_writer.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {

// Runs a shell command; its standard output, and whether it ended with 0.
struct CommandRun {
  std::string output;
  bool ran = false;
};
inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  run.ran = pclose(pipe) == 0;
  return run;
}
inline bool Installed(const char* program) {
  return RunCommand(std::string("command -v ") + program + " >/dev/null && echo yes").output == "yes\n";
}

// The fields of one CSV line (quotes doubled inside quoted fields).
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// Calls `field` for every non-empty field of the CSV text with its address
// ("C4"), row and column from 0 and text; texts with bytes outside ASCII
// and the cells in `skip` are left out. Returns how many were given.
template <typename Field>
int ForEachExpectedField(const std::string& csv, const std::vector<std::string>& skip, Field field) {
  std::istringstream lines(csv);
  std::string line;
  int row = 0;
  int given = 0;
  for (; std::getline(lines, line); ++row) {
    const std::vector<std::string> fields = CsvFields(line);
    for (std::size_t column = 0; column < fields.size(); ++column) {
      const std::string& want = fields[column];
      const std::string address = model::ColumnLetters(static_cast<int>(column)) + std::to_string(row + 1);
      if (want.empty() || std::find(skip.begin(), skip.end(), address) != skip.end()) continue;
      if (std::any_of(want.begin(), want.end(), [](char c) { return (c & 0x80) != 0; })) continue;
      field(address, row, static_cast<int>(column), want);
      ++given;
    }
  }
  return given;
}

// How near a value must come to a number another program wrote: half a
// unit of its last digit, at most 12 digits (all we hold).
inline double WrittenPrecision(const std::string& number) {
  const std::string mantissa = number.substr(0, number.find_first_of("eE"));
  const auto digits = std::count_if(mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; });
  return std::fabs(std::strtod(number.c_str(), nullptr)) * 0.5 *
             std::pow(10.0, -static_cast<double>(std::min<long>(digits, 12)) + 1) +
         1e-300;
}

inline std::string LotusSample(const std::string& name) {
  std::ifstream in(std::string(TBLITE_SOURCE_DIR) + "/tests/exchange/lotus_samples/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LotusTest : public ExchangeTest {
 protected:
  // Reads the file into the worksheet at `origin`; the error number.
  int Import(const std::string& bytes, std::string_view origin = "A1") {
    WorksheetSink sink(state, At(origin), report, SinkHooks{});
    LotusReadOptions options;
    options.front_view = state.Settings().view == model::View::Front;
    return ReadLotusFile(bytes, options, sink);
  }
  // The block written as a file of `type`.
  std::string Export(std::string_view first, std::string_view last, LotusFileType type = LotusFileType::kWk1) {
    WorksheetSource source(state, model::Block{At(first), At(last)}, report);
    std::string out;
    LotusWriteOptions options;
    options.type = type;
    options.view = state.Settings().view;
    EXPECT_EQ(WriteLotusFile(source, options, out), 0);
    return out;
  }
  // The report's lines, positions as row:column from 0.
  std::vector<std::string> Notes() const {
    return report.Text([](Position at) { return std::to_string(at.row) + ":" + std::to_string(at.column); });
  }
  bool Noted(std::string_view part) const {
    for (const std::string& line : Notes())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // Enters each text as typed, from `first` down the column.
  void Type(std::string_view address, std::string_view text) {
    WorksheetSink sink(state, At(address), report, SinkHooks{});
    EXPECT_TRUE(sink.Entry(Position{}, text));
  }

  ExchangeReport report;
};

}  // namespace exchange
