// A program state with a small worksheet for the print tests: cells typed
// as entries, the print block and borders set directly, and pages printed
// into a text file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formula/cell_entry.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/print/page_composer.h"
#include "frame/modules/print/text_output.h"
#include "frame/modules/program_state.h"
#include "model/address_text.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"

namespace print {

class PrintTest : public testing::Test {
 protected:
  void SetUp() override {
    // The error box waits for a key while it shows "ERROR #n" in its frame.
    state.read_key = [this](platform::KeyPair&) {
      for (const std::string& line : platform::ScreenTextLines(console.Grid()))
        if (std::size_t at = line.find("ERROR #"); at != std::string::npos) {
          // Skips the seven characters of "ERROR #"; atoi stops at the first character after the
          // number that is not a digit.
          errors.push_back(std::atoi(line.c_str() + at + 7));
          break;
        }
      // No key is handed over, so a test needs no queued keys to get past an error box.
      return false;
    };
    // A fixed moment, so that dates taken from this clock are the same in every run.
    state.clock = [] { return formula::DateTime{2026, 12, 22, 12, 0, 0}; };
    modules::InstallFileCommands(state);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
  }

  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value: a bad
  // address fails the test but the test runs on.
  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, model::CellAddress{}, reading)) << text;
    return reading.address;
  }
  static model::Block BlockOf(std::string_view first, std::string_view last) { return {At(first), At(last)}; }

  // Stores the cell without recalculating. A formula's result is current only after a Recalculate,
  // which EnterAll does once after its last cell.
  void Enter(std::string_view address, std::string_view text) {
    std::vector<std::uint8_t> record(static_cast<std::size_t>(formula::kRecordBufferSize), 0);
    record[2] = 1;  // setup index
    ASSERT_EQ(formula::EnterCellText(text, record.data(), At(address), state.EntryContext()), 0) << text;
    ASSERT_TRUE(state.worksheet.cells.StoreCell(At(address), record.data()));
  }
  void EnterAll(const std::vector<std::pair<std::string_view, std::string_view>>& cells) {
    for (const auto& [address, text] : cells) Enter(address, text);
    state.recalc.Recalculate(model::CellAddress{}, false);
  }

  // A small sales table: titles in A1..A2, months in B1..D1, regions below.
  void EnterSales() {
    // The quote before a month sets it at the right edge of its column. The formulas have known
    // results, such as D2 = 120 + 135.5 = 255.5 and D3 = 80 - 60 = 20.
    EnterAll({{"A1", "Region"}, {"B1", "\"Jan"}, {"C1", "\"Feb"}, {"D1", "\"Mar"},
              {"A2", "North"},  {"B2", "120"},   {"C2", "135.5"}, {"D2", "=B2+C2"},
              {"A3", "South"},  {"B3", "80"},    {"C3", "-60"},   {"D3", "=B3+C3"},
              {"A4", "East"},   {"B4", "95"},    {"C4", "101"},   {"D4", "=B4+C4"},
              {"A5", "West"},   {"B5", "7"},     {"C5", "8"},     {"D5", "=B5+C5"}});
  }

  // A refused print gives an empty text; the reason is then in outcome.
  std::string PrintText(const PrintJob& job) {
    TextFileOutput out(job.layout);
    outcome = ComposePages(state, job, out);
    return out.Text();
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    // Binary, so that carriage returns and form feeds are compared as they were written. A file
    // that cannot be opened reads as empty text.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static std::filesystem::path GoldenDir() { return std::filesystem::path(TBLITE_SOURCE_DIR) / "tests/print/golden"; }
  // Compares with golden/<name> (TBLITE_UPDATE_GOLDEN=1 writes it).
  static void ExpectGolden(const std::string& text, const std::string& name) {
    const std::filesystem::path golden = GoldenDir() / name;
    // Being set is enough, whatever the value; the golden file is then replaced and nothing is
    // compared.
    if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << text;
      return;
    }
    // Checked first, because a missing file would read as empty and match an empty print.
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    EXPECT_EQ(text, ReadFile(golden)) << name;
  }

  // Declared before state, which is built from it: members are built in this order and destroyed
  // in reverse.
  platform::VirtualConsole console;
  modules::ProgramState state{console};
  std::vector<int> errors;
  ComposeOutcome outcome;
};

}  // namespace print
