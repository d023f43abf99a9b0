// Reading 1-2-3 files into a program state's worksheet and writing its
// cells back out, for the tests of the 1-2-3 reader and writer.
#pragma once

#include <cstdio>
#include <fstream>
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
