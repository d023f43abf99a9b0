#include "frame/dispatcher.h"

#include <gtest/gtest.h>

#include "display/grid.h"
#include "frame/program.h"
#include "frame/store_entry.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"

namespace {

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() {
    program.state.config = setup::BuiltInConfig();
    frame::MakeWorksheetWindow(program);
  }
  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, {}, reading)) << text;
    return reading.address;
  }
  void Put(std::string_view cell, std::string_view text) { ASSERT_EQ(frame::StoreEntryText(program, At(cell), text), 0); }
  std::uint8_t Kind(std::string_view cell) { return model::RecordKindByte(program.Worksheet().cells.FindCell(At(cell))); }
  std::string_view Text(std::string_view cell) { return model::RecordText(program.Worksheet().cells.FindCell(At(cell))); }

  platform::VirtualConsole console;
  frame::Program program{console};
};

TEST_F(DispatcherTest, ViewsShowTheCurrentCellInTheirAxes) {
  program.Settings().currentCell = model::CellAddress{2, 3, 4};
  for (std::uint8_t view = 1; view <= 6; ++view) {
    EXPECT_EQ(frame::RunCommand(program, static_cast<std::uint16_t>(0x0200 | view)), frame::kCommandDone);
    EXPECT_EQ(static_cast<int>(program.Settings().view), view);
    EXPECT_EQ(program.grid->PageOnScreen(), model::PageOf(model::CellAddress{2, 3, 4}, program.Settings().view));
  }
  // A view number outside 1 to 6 changes nothing.
  frame::RunCommand(program, 0x0207);
  EXPECT_EQ(static_cast<int>(program.Settings().view), 6);
}

TEST_F(DispatcherTest, LabelPrefixesOfTheCellAndTheDefault) {
  Put("A1", "word");
  Put("B1", "12");
  const std::pair<std::uint8_t, char> items[] = {{1, '"'}, {2, '^'}, {0, '\''}};
  for (const auto& [item, prefix] : items) {
    frame::RunCommand(program, static_cast<std::uint16_t>(0x0C00 | item));
    EXPECT_EQ(Text("A1"), std::string(1, prefix) + "word");
  }
  program.Settings().currentCell = At("B1");
  frame::RunCommand(program, 0x0C01);
  EXPECT_EQ(Kind("B1"), static_cast<std::uint8_t>(model::CellKind::Number)) << "numbers have no prefix";

  frame::RunCommand(program, 0x0E02);
  Put("C1", "centred");
  EXPECT_EQ(Text("C1"), "^centred");
  EXPECT_TRUE(program.Worksheet().modified);
}

TEST_F(DispatcherTest, ErasingTheCellTheColumnTheRowAndThePage) {
  for (const char* cell : {"A1", "A2", "B1", "B2", "A1;2"}) Put(cell, "1");
  program.Settings().currentCell = At("A1");
  frame::RunCommand(program, 0x0900);
  EXPECT_EQ(Kind("A1"), 0);
  frame::RunCommand(program, 0x3400);  // column A of page 1
  EXPECT_EQ(Kind("A2"), 0);
  EXPECT_NE(Kind("B2"), 0);
  EXPECT_NE(Kind("A1;2"), 0) << "other pages keep their column";
  frame::RunCommand(program, 0x3A00);  // row 1 of page 1
  EXPECT_EQ(Kind("B1"), 0);
  EXPECT_NE(Kind("B2"), 0);
  frame::RunCommand(program, 0x4000);  // page 1
  EXPECT_EQ(Kind("B2"), 0);
  EXPECT_NE(Kind("A1;2"), 0);
}

TEST_F(DispatcherTest, SettingsCommands) {
  struct Case {
    std::uint16_t code;
    std::uint8_t result;
    bool auto_recalc;
    bool zero_suppression;
    bool protection;
  };
  const Case cases[] = {
      {0x5901, frame::kCommandDone, false, false, false},
      {0x5900, frame::kCommandDone, true, false, false},
      {0x5801, frame::kCommandDone, true, true, false},
      {0x5800, frame::kCommandDone, true, false, false},
      {0x3201, frame::kCommandDone, true, false, true},
      {0x2401, frame::kStayInMenu, true, false, true},
      {0x2303, frame::kStayInMenu, true, false, true},
      {0x5503, frame::kCommandDone, true, false, true},
      {0x0000, frame::kCommandDone, true, false, true},
  };
  program.Settings().lock = "LOCKDATA";
  for (const Case& c : cases) {
    EXPECT_EQ(frame::RunCommand(program, c.code), c.result) << std::hex << c.code;
    EXPECT_EQ(program.Settings().autoRecalc, c.auto_recalc) << std::hex << c.code;
    EXPECT_EQ(program.Settings().zeroSuppression, c.zero_suppression) << std::hex << c.code;
    EXPECT_EQ(program.Settings().protection, c.protection) << std::hex << c.code;
  }
  EXPECT_TRUE(program.Settings().lock.empty()) << "protection on removes the lock";
  EXPECT_TRUE(program.state.print.pending);
}

TEST_F(DispatcherTest, QuitWithoutTheQuitEntryEndsTheRunAndTheEntryCanKeepTheMenuOpen) {
  EXPECT_EQ(frame::RunCommand(program, 0x0100), frame::kCommandDone);
  EXPECT_TRUE(program.state.exit_requested);
  program.state.exit_requested = false;
  program.state.entries.quit = [] { return false; };
  EXPECT_EQ(frame::RunCommand(program, 0x0100), frame::kStayInMenu);
  EXPECT_FALSE(program.state.exit_requested);
}

}  // namespace
