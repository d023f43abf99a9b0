// The dispatcher's command groups driven with typed keys on the virtual
// console: what each group changes in the worksheet and when the menu stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/grid.h"
#include "frame/dispatcher.h"
#include "frame/modules/file_commands.h"
#include "frame/program.h"
#include "frame/store_entry.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/column_widths.h"
#include "model/password_lock.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"

namespace {

using frame::kCommandDone;
using frame::kStayInMenu;

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    program.state.config = setup::BuiltInConfig();
    frame::MakeWorksheetWindow(program);
    modules::InstallFileCommands(program.state);
  }
  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, {}, reading)) << text;
    return reading.address;
  }
  // Key text as macros write it: characters and <Name> keys.
  void Keys(std::string_view text) { console.AddKeys(macro::TextToKeys(text)); }
  std::uint8_t Run(std::uint16_t code, std::string_view keys = "") {
    Keys(keys);
    return frame::RunCommand(program, code);
  }
  void Put(std::string_view cell, std::string_view text) { ASSERT_EQ(frame::StoreEntryText(program, At(cell), text), 0); }
  const std::uint8_t* Cell(std::string_view cell) { return program.Worksheet().cells.FindCell(At(cell)); }
  std::uint8_t Format(std::string_view cell) { return model::RecordFormat(Cell(cell)); }
  std::uint8_t Decimals(std::string_view cell) { return model::RecordDecimals(Cell(cell)); }
  std::uint8_t Kind(std::string_view cell) { return model::RecordKindByte(Cell(cell)); }
  void GoTo(std::string_view cell) { program.Settings().currentCell = At(cell); }
  // Each error box beeps once and waits for a key: the tests type one to
  // take it away (the end-to-end runs show which error it was).
  int Errors() const { return console.Beeps(); }

  platform::VirtualConsole console;
  frame::Program program{console};
};

// ---- formats ----

struct FormatCase {
  const char* name;
  std::uint16_t code;
  const char* keys;
  std::uint8_t result;
  std::uint8_t format;    // format byte of A1 afterwards
  std::uint8_t decimals;  // decimals of A1 afterwards
};

const FormatCase kFormatCases[] = {
    {"fixed_asks_decimals", 0x0301, "3<Enter>", kCommandDone, 1, 3},
    {"currency_with_separators", 0x0308, "0<Enter>", kCommandDone, 8, 0},
    {"parenthesised_fixed_asks_decimals", 0x0312, "4<Enter>", kCommandDone, 18, 4},
    {"too_many_decimals_asked_again", 0x0301, "12<Enter>11<Enter>", kCommandDone, 1, 11},
    {"scientific_asks_nothing", 0x0304, "", kCommandDone, 4, 5},
    {"date_asks_nothing", 0x030A, "", kCommandDone, 10, 5},
    // Esc keeps the old decimals, still sets the format, and the menu stays.
    {"esc_still_sets_the_format", 0x0301, "<Esc>", kStayInMenu, 1, 5},
    {"reset", 0x0300, "", kCommandDone, 0, 5},
};

class FormatCell : public CommandTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatCell, SetsFormatAndDecimalsKeepingTheUnprotectedBit) {
  const FormatCase& c = GetParam();
  Put("A1", "12.5");
  program.Worksheet().cells.SetCellFormat(At("A1"), Cell("A1"), 0x80 | 17, 5);
  program.Worksheet().modified = false;
  EXPECT_EQ(Run(c.code, c.keys), c.result);
  EXPECT_EQ(Format("A1"), 0x80 | c.format);
  EXPECT_EQ(Decimals("A1"), c.decimals);
  EXPECT_TRUE(program.Worksheet().modified);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatCell, ::testing::ValuesIn(kFormatCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CommandTest, FormattingAnEmptyCellMakesAFormatCell) {
  EXPECT_EQ(Run(0x0303, "1<Enter>"), kCommandDone);
  EXPECT_EQ(Kind("A1"), static_cast<std::uint8_t>(model::CellKind::Format));
  EXPECT_EQ(Format("A1"), 3);
  EXPECT_EQ(Decimals("A1"), 1);
}

TEST_F(CommandTest, DefaultFormatAndItsDecimals) {
  model::WorksheetSettings& settings = program.Settings();
  EXPECT_EQ(Run(0x0507, "0<Enter>"), kCommandDone);
  EXPECT_EQ(settings.defaultFormat, 7);
  EXPECT_EQ(settings.defaultDecimals, 0);
  EXPECT_EQ(program.grid->CurrentDefault(), (display::FormatPair{7, 0}));
  // Esc at the decimals abandons the command: nothing changes.
  EXPECT_EQ(Run(0x0502, "<Esc>"), kStayInMenu);
  EXPECT_EQ(settings.defaultFormat, 7);
  EXPECT_EQ(Run(0x050B, ""), kCommandDone);
  EXPECT_EQ(settings.defaultFormat, 11);
  EXPECT_EQ(settings.defaultDecimals, 0);
}

TEST_F(CommandTest, PageFormatOfTheCurrentPageAndItsRemoval) {
  GoTo("C3;2");
  program.grid->ShowPage(1);
  EXPECT_EQ(Run(0x3F02, "1<Enter>"), kCommandDone);
  const auto& formats = program.Settings().CurrentView().pageFormats;
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0], (model::PageFormatEntry{1, 2, 1}));
  EXPECT_EQ(program.grid->CurrentDefault(), (display::FormatPair{2, 1}));
  // Parenthesised fixed takes the page's decimals without asking.
  EXPECT_EQ(Run(0x3F13, ""), kCommandDone);
  EXPECT_EQ(formats[0], (model::PageFormatEntry{1, 19, 1}));
  EXPECT_EQ(Run(0x3F01, "<Esc>"), kStayInMenu);
  EXPECT_EQ(formats[0], (model::PageFormatEntry{1, 19, 1}));
  EXPECT_EQ(Run(0x3F00, ""), kCommandDone);
  EXPECT_TRUE(formats.empty());
}

TEST_F(CommandTest, ZeroSuppressionAndTitles) {
  EXPECT_EQ(Run(0x5801), kCommandDone);
  EXPECT_TRUE(program.Settings().zeroSuppression);
  GoTo("C4");
  EXPECT_EQ(Run(0x0F00), kCommandDone);
  EXPECT_TRUE(program.Settings().CurrentView().titles.on);
  EXPECT_EQ(Run(0x0F00), kCommandDone);
  EXPECT_FALSE(program.Settings().CurrentView().titles.on);
}

// ---- column widths without the width prompt ----

TEST_F(CommandTest, RemovingWidthEntriesOfTheCurrentColumn) {
  auto& widths = program.Settings().CurrentView().widths;
  GoTo("B1;3");
  program.grid->ShowPage(2);
  model::SetWidthEntry(widths, model::kEveryPage, 1, 4, true);
  model::SetWidthEntry(widths, 2, 1, 20, true);
  model::SetWidthEntry(widths, 2, 2, 12, true);
  program.grid->ShowPage(2);
  ASSERT_EQ(program.grid->Positions().Width(1), 20);
  EXPECT_EQ(Run(0x0600), kCommandDone);
  EXPECT_EQ(program.grid->Positions().Width(1), 4) << "the every-page width shows again";
  EXPECT_EQ(Run(0x0604), kCommandDone);
  EXPECT_EQ(program.grid->Positions().Width(1), 9);
  EXPECT_EQ(widths, (std::vector<model::ColumnWidthEntry>{{2, 2, 12}}));
}

// ---- erasing the worksheet ----

struct EraseCase {
  const char* name;
  bool modified;
  const char* keys;
  std::uint8_t result;
  bool erased;
};

const EraseCase kEraseCases[] = {
    {"yes_erases", true, "<Right><Enter>", kCommandDone, true},
    {"y_picks_yes", true, "Y", kCommandDone, true},
    {"no_keeps", true, "<Enter>", kCommandDone, false},
    {"esc_keeps_and_stays", true, "<Esc>", kStayInMenu, false},
    {"unmodified_erases_without_asking", false, "", kCommandDone, true},
};

class EraseWorksheet : public CommandTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseWorksheet, AsksOnlyWhenModified) {
  const EraseCase& c = GetParam();
  Put("A1", "1");
  program.Worksheet().modified = c.modified;
  EXPECT_EQ(Run(0x0B00, c.keys), c.result);
  EXPECT_EQ(Kind("A1") == 0, c.erased);
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, EraseWorksheet, ::testing::ValuesIn(kEraseCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// ---- protection ----

TEST_F(CommandTest, CellProtectionBitAndTheLock) {
  Put("A1", "1");
  EXPECT_EQ(Run(0x2F01), kCommandDone);
  EXPECT_TRUE(model::IsUnprotected(Format("A1")));
  GoTo("B1");
  EXPECT_EQ(Run(0x2F01), kCommandDone);
  EXPECT_EQ(Kind("B1"), static_cast<std::uint8_t>(model::CellKind::Format)) << "an empty cell keeps the bit";
  GoTo("A1");
  program.Settings().protection = true;
  EXPECT_EQ(Run(0x2F00), kCommandDone);
  EXPECT_FALSE(model::IsUnprotected(Format("A1"))) << "protection on without a lock still allows it";
  program.Settings().lock = model::MakePasswordLock("pw");
  EXPECT_EQ(Run(0x2F01, "<Esc>"), kCommandDone);
  EXPECT_FALSE(model::IsUnprotected(Format("A1")));
  EXPECT_EQ(Errors(), 1);
}

struct PasswordCase {
  const char* name;
  const char* keys;
  std::uint8_t result;
  bool protection;
  int errors;
};

const std::vector<PasswordCase> kPasswordCases = {
    {"right_password_unlocks", "secret<Enter>", kCommandDone, false, 0},
    {"wrong_password", "secreT<Enter><Esc>", kCommandDone, true, 1},
    {"empty_password", "<Enter><Esc>", kCommandDone, true, 1},
    {"esc_stays", "sec<Esc>", kStayInMenu, true, 0},
};

class ProtectionOff : public CommandTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(ProtectionOff, NeedsThePasswordOfTheLock) {
  const PasswordCase& c = GetParam();
  program.Settings().protection = true;
  program.Settings().lock = model::MakePasswordLock("secret");
  EXPECT_EQ(Run(0x3200, c.keys), c.result);
  EXPECT_EQ(program.Settings().protection, c.protection);
  EXPECT_EQ(Errors(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Table, ProtectionOff, ::testing::ValuesIn(kPasswordCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CommandTest, ProtectionOffWithoutALockNeedsNoPassword) {
  program.Settings().protection = true;
  EXPECT_EQ(Run(0x3200), kCommandDone);
  EXPECT_FALSE(program.Settings().protection);
}

// ---- recalculation ----

TEST_F(CommandTest, RecalculationModesAndTheWholeWorksheetCalcBlock) {
  program.state.recalc.SetCalcBlock(model::Block{At("A1"), At("B2")});
  EXPECT_EQ(Run(0x5901), kCommandDone);
  EXPECT_FALSE(program.Settings().autoRecalc);
  EXPECT_EQ(Run(0x5900), kCommandDone);
  EXPECT_TRUE(program.Settings().autoRecalc);
  EXPECT_EQ(Run(0x5903), kCommandDone);
  EXPECT_EQ(program.state.recalc.CalcBlock(), formula::kWholeWorksheet);
}

}  // namespace

// ---- block commands ----

// A block move takes the stored blocks along: a corner inside the moved
// block moves with it, and the pair is ordered again.
TEST_F(CommandTest, BlockMoveTakesThePrintAndSearchBlocksAlong) {
  Put("A1", "1");
  modules::ProgramState& state = program.state;
  state.print.block = model::Block{At("A1"), At("A2")};
  state.search.block = model::Block{At("A2"), At("D9")};
  EXPECT_EQ(Run(0x1400, ".<Down><Enter>C3<Enter>"), kCommandDone);
  EXPECT_EQ(Kind("C3"), static_cast<std::uint8_t>(model::CellKind::Number));
  EXPECT_EQ(state.print.block, (model::Block{At("C3"), At("C4")}));
  EXPECT_EQ(state.search.block, (model::Block{At("C4"), At("D9")}));
}

// The equation stays in the program state between commands; one that does
// not compile is emptied, and Esc at the reopened prompt keeps the menu.
TEST_F(CommandTest, FillAndModifyKeepTheirEquation) {
  modules::ProgramState& state = program.state;
  program.Worksheet().modified = false;
  EXPECT_EQ(Run(0x2800, "<Enter>#+5<Enter>"), kCommandDone);
  EXPECT_EQ(state.block_formulas.equation, "=#+5");
  EXPECT_TRUE(program.Worksheet().modified);
  EXPECT_EQ(Run(0x2900, "<Enter>=1+<Enter><Esc><Esc>"), kStayInMenu);
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(state.block_formulas.equation.empty());
}

// A block over pages 1 to 3: a this-page width sets an entry on every page
// of the block, an every-page width one entry per column however many pages
// the block spans.
TEST_F(CommandTest, BlockWidthEntriesPerPageAndForEveryPage) {
  const auto& widths = program.Settings().CurrentView().widths;
  EXPECT_EQ(Run(0x0701, "<Right><PgUp><PgUp><Enter>5<Enter>"), kCommandDone);
  EXPECT_EQ(widths.size(), 6u);
  for (const model::ColumnWidthEntry& entry : widths) EXPECT_EQ(entry.width, 5);
  EXPECT_EQ(Run(0x0700, "<Right><PgUp><PgUp><Enter>"), kCommandDone);
  EXPECT_TRUE(widths.empty());
  EXPECT_EQ(Run(0x0702, "<Right><PgUp><PgUp><Enter>7<Enter>"), kCommandDone);
  EXPECT_EQ(widths, (std::vector<model::ColumnWidthEntry>{{-1, 0, 7}, {-1, 1, 7}}));
  EXPECT_EQ(Run(0x0704, "<Right><Enter>"), kCommandDone);
  EXPECT_TRUE(widths.empty());
}
