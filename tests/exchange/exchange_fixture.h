// A program state with an empty worksheet and the contents text of its
// cells, for the tests of the sink, the source and the formats.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/modules/file_commands.h"
#include "frame/modules/program_state.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "tests/modules/reported_errors.h"

namespace exchange {

class ExchangeTest : public testing::Test {
 protected:
  void SetUp() override {
    state.read_key = modules::KeysNotingErrors(console, errors);
    modules::InstallFileCommands(state);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
  }

  // "A1" style address on page 1 of the front view.
  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, model::CellAddress{}, reading)) << text;
    return reading.address;
  }
  const std::uint8_t* Cell(std::string_view address) { return state.worksheet.cells.FindCell(At(address)); }
  // What the contents line shows for the cell.
  std::string Contents(std::string_view address) { return state.ContentsText(Cell(address), At(address)); }
  model::CellKind Kind(std::string_view address) { return model::RecordKind(Cell(address)); }
  double Value(std::string_view address) { return model::RecordValue(Cell(address)).ToDouble(); }

  platform::VirtualConsole console;
  modules::ProgramState state{console};
  std::vector<int> errors;
};

}  // namespace exchange
