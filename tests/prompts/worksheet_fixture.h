// A program with its worksheet window on a virtual console, for the prompts
// that point at the worksheet: keys are given as key text ("=A1+<Up>."), cells
// as address texts of the front view.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "frame/program.h"
#include "frame/store_entry.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"

namespace prompts_test {

class WorksheetFixture {
 public:
  WorksheetFixture() {
    program.state.config = setup::BuiltInConfig();
    // Colours that tell the worksheet, the pointer, a block and the dialogs apart.
    program.state.config.SetScreenColours({0x07, 0x70, 0x4E, 0x0F, 0x07, 0x1E, 0x1F, 0x4F, 0x00, 0x00});
    frame::MakeWorksheetWindow(program);
    program.grid->RedrawWindow();
  }

  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, {}, reading)) << text;
    return reading.address;
  }
  static std::string Text(model::CellAddress address) { return model::AddressText(address, model::View::Front); }

  // Key text as a headless run takes it.
  void Keys(std::string_view text) { console.AddKeys(macro::TextToKeys(text)); }
  void GoTo(std::string_view cell) {
    program.grid->GoToCell(At(cell));
    program.grid->RedrawWindow();
  }
  void Put(std::string_view cell, std::string_view text) { ASSERT_EQ(frame::StoreEntryText(program, At(cell), text), 0); }
  const std::uint8_t* Cell(std::string_view cell) { return program.Worksheet().cells.FindCell(At(cell)); }

  // A row as last presented.
  std::string ShownRow(int row) const {
    std::string text;
    for (int c = 1; c <= display::kScreenWidth; ++c) text.push_back(static_cast<char>(console.Shown().At(c, row).character));
    return text;
  }
  std::uint8_t Colour(std::size_t index) const { return program.state.config.GetScreenColours()[index]; }

  platform::VirtualConsole console;
  frame::Program program{console};
};

}  // namespace prompts_test
