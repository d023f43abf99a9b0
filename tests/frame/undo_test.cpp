// Undo and redo through the program, driven with typed keys at the ready
// state on the virtual console: every kind of change, then undo (the
// worksheet file's bytes equal to before) and redo (equal to after), a long
// random run of commands and undos against snapshots, and the limits of the
// history.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "frame/macro_runtime.h"
#include "frame/main_loop.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/menu_tree.h"
#include "frame/modules/worksheet_file.h"
#include "frame/program.h"
#include "frame/store_entry.h"
#include "frame/undo_commands.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
#include "real/real.h"
#include "setup/config_record.h"
#include "tests/setup/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Equal snapshots, or where the first difference lies.
testing::AssertionResult Same(const Bytes& got, const Bytes& want) {
  if (got == want) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return testing::AssertionFailure() << "snapshots of " << got.size() << " and " << want.size()
                                     << " bytes differ first at byte " << at;
}

class UndoTest : public testing::Test {
 protected:
  void SetUp() override {
    former_ = fs::current_path();
    fs::current_path(fs::canonical(folder_.Path("")));
    program.state.config = setup::BuiltInConfig();
    frame::MakeWorksheetWindow(program);
    modules::BuildMainMenu(program.state);
    WriteCombineFile();
    folder_.Write("data.csv", Bytes{'7', ',', 'x', '\n', '8', ',', '=', '1', '+', '1', '\n'});
    Sheet();
  }
  void TearDown() override { fs::current_path(former_); }

  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    EXPECT_TRUE(model::ReadAddress(text, model::View::Front, {}, reading)) << text;
    return reading.address;
  }
  void Put(std::string_view cell, std::string_view text) {
    ASSERT_EQ(frame::StoreEntryText(program, At(cell), text), 0) << cell;
  }

  // A file for Combine: two cells, then the worksheet emptied again.
  void WriteCombineFile() {
    Put("A1", "40");
    Put("B2", "'part");
    Bytes bytes;
    ASSERT_TRUE(modules::EncodeWorksheetFile(program.Worksheet(), modules::ExtrasOf(program.state), std::nullopt,
                                             bytes));
    folder_.Write("PART.TBS", bytes);
    modules::NewWorksheet(program.state, modules::kNewWorksheetAtStart);
  }

  // Numbers, labels and formulas on two pages, a FORMAT cell, a name and a
  // column width: something for every command to change.
  void Sheet() {
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "1"},          {"A2", "2"},      {"A3", "3"},       {"B1", "=A1*2"},  {"B2", "=@SUM(A1..A3)"},
        {"C1", "'label one"}, {"C2", "label"},  {"D4", "=B1+A1;2"}, {"A1;2", "5"},    {"B3;2", "=A1;1+1"},
        {"E6", "=@SUM(A1..B3)"},
    };
    for (const auto& [cell, text] : cells) Put(cell, text);
    program.Worksheet().cells.SetCellFormat(At("F2"), program.Worksheet().cells.FindCell(At("F2")), 1, 3);
    program.Worksheet().names.DefineRangeName("TOTAL", true, At("A1"), At("A3"));
    program.Settings().views[0].widths.push_back(model::ColumnWidthEntry{0, 2, 14});
    program.state.recalc.Recalculate(At("A1"), false);
    program.state.undo.Clear();
    program.Settings().currentCell = At("A1");
  }

  // Key text as macros write it, each key read at the ready state as typed.
  void Type(std::string_view keys) {
    console.AddKeys(macro::TextToKeys(keys));
    // A macro started by a key goes on after the typed keys have run out.
    auto macro_runs = [this] { return program.macros->Interpreter().Running() || program.keys.Playback(); };
    while ((console.KeysLeft() > 0 || macro_runs()) && !program.state.exit_requested) {
      frame::MainLoopTurn(program);
      frame::FollowMacroRun(program);
    }
  }

  // The worksheet file's bytes, with the recalculation passes' work fields
  // (scan position and state) of the formulas left out: they tell how the
  // last pass went, not what the worksheet holds.
  Bytes Snapshot() {
    model::CellStore& cells = program.Worksheet().cells;
    std::vector<std::pair<std::uint8_t*, std::array<std::uint8_t, 2>>> work;
    for (model::RecordHandle h = cells.ChainHead(); h != model::kNoRecord;) {
      std::uint8_t* record = cells.MapRecord(h);
      work.push_back({record, {record[model::kScanPositionOffset], record[model::kRecalcStateOffset]}});
      record[model::kScanPositionOffset] = 0;
      record[model::kRecalcStateOffset] = 0;
      h = model::NextLink(record);
    }
    Bytes bytes;
    EXPECT_TRUE(
        modules::EncodeWorksheetFile(program.Worksheet(), modules::ExtrasOf(program.state), std::nullopt, bytes));
    for (auto& [record, fields] : work) {
      record[model::kScanPositionOffset] = fields[0];
      record[model::kRecalcStateOffset] = fields[1];
    }
    return bytes;
  }

  // Every formula cell is on the chain exactly once, under its own address.
  void ExpectChainWhole() {
    model::CellStore& cells = program.Worksheet().cells;
    std::size_t formulas = 0;
    cells.ForEachCell([&](model::CellAddress, model::RecordHandle h) {
      if (model::IsFormulaKind(model::RecordKindByte(cells.MapRecord(h)))) ++formulas;
    });
    std::size_t chained = 0;
    model::RecordHandle previous = model::kChainHead;
    for (model::RecordHandle h = cells.ChainHead(); h != model::kNoRecord && chained <= formulas; ++chained) {
      const std::uint8_t* record = cells.MapRecord(h);
      EXPECT_EQ(model::PreviousLink(record), previous);
      const model::CellAddress own = model::OwnAddress(record);
      EXPECT_EQ(cells.FindCell(own), record) << "own address of a chained formula";
      previous = h;
      h = model::NextLink(record);
    }
    EXPECT_EQ(chained, formulas);
  }

  // The status-line note, without the blanks that pad it to the line.
  std::string Note() const {
    std::string note = program.state.status_note;
    note.erase(note.find_last_not_of(' ') + 1);
    return note;
  }

  testing_files::TempFolder folder_;
  fs::path former_;
  platform::VirtualConsole console;
  frame::Program program{console};
};

// ---- every kind of change, undone and redone ----

struct ChangeCase {
  const char* name;
  const char* start;  // the pointer's cell when the command starts
  const char* keys;
  const char* label;  // what the status line names after "Undone: "
};

const ChangeCase kChanges[] = {
    {"entry", "A1", "77<Enter>", "Entry A1;1"},
    {"entry_of_a_formula", "D1", "=A2*100<Enter>", "Entry D1;1"},
    {"f2_edit", "A1", "<F2><BkSp>9<Enter>", "Edit A1;1"},
    {"cell_erase", "A1", "/ce", "Cell Erase"},
    {"cell_format", "A1", "/cffc1<Enter>", "Cell Format Fixed Comma"},
    {"cell_align", "C1", "/car", "Cell Align Right"},
    {"cell_copy", "A1", "/ccE1<Enter>", "Cell Copy E1;1"},
    {"cell_move", "B1", "/cmE1<Enter>", "Cell Move E1;1"},
    {"cell_protection", "A1", "/cpu", "Cell Protection Unprotect"},
    {"cell_width", "A1", "/cws15<Enter>", "Cell Width Set"},
    {"block_erase", "A1", "/beA1..C9<Enter>", "Block Erase A1;1..C9;1"},
    {"block_format", "A1", "/bffc1<Enter>A1..B3<Enter>", "Block Format Fixed Comma A1;1..B3;1"},
    {"block_align", "A1", "/bacC1..C2<Enter>", "Block Align Center C1;1..C2;1"},
    {"block_copy_over_formulas", "A1", "/bcA1..B2<Enter>B2<Enter>", "Block Copy A1;1..B2;1"},
    {"block_move", "A1", "/bmA1..B3<Enter>E1<Enter>", "Block Move A1;1..B3;1"},
    {"block_fill", "A1", "/biF1..F4<Enter>#*10<Enter>", "Block Fill F1;1..F4;1"},
    {"block_modify", "A1", "/boA1..A3<Enter>#*2<Enter>", "Block Modify A1;1..A3;1"},
    {"block_values", "A1", "/bvA1..E6<Enter>", "Block Values A1;1..E6;1"},
    {"block_protection", "A1", "/bpuA1..A3<Enter>", "Block Protection Unprotect A1;1..A3;1"},
    {"block_width", "A1", "/bwsA1..B1<Enter><Right><Right><Enter>", "Block Width Set A1;1..B1;1"},
    {"block_names_create", "A1", "/bncSUB<Enter>A2..A3<Enter>", "Block Names Create A2;1..A3;1"},
    {"block_names_reset", "A1", "/bnr", "Block Names Reset"},
    {"insert_column", "A1", "/tic<Enter>", "Tierbook Insert Column"},
    {"insert_rows", "A2", "/tir2<Enter>", "Tierbook Insert Row"},
    {"insert_page", "A1", "/tip<Enter>", "Tierbook Insert Page"},
    {"delete_column", "A1", "/tdc<Enter>", "Tierbook Delete Column"},
    {"delete_rows", "A1", "/tdr2<Enter>", "Tierbook Delete Row"},
    {"delete_page", "A1", "/tdp<Enter>", "Tierbook Delete Page"},
    {"copy_columns", "A1", "/tcc<Enter><Right><Right><Right><Enter>", "Tierbook Copy Column A1;1"},
    {"move_rows", "A1", "/tmr<Enter><Down><Down><Down><Down><Enter>", "Tierbook Move Row A1;1"},
    {"move_page", "A1", "/tmp<Enter><PgUp><PgUp><Enter>", "Tierbook Move Page A1;1"},
    {"erase_column", "A1", "/tec", "Tierbook Erase Column"},
    {"erase_row", "A1", "/ter", "Tierbook Erase Row"},
    {"erase_page", "A1", "/tep", "Tierbook Erase Page"},
    {"global_format", "A1", "/tgffn3<Enter>", "Tierbook Global Format Fixed NoComma"},
    {"global_label", "A1", "/tglr", "Tierbook Global Label Right"},
    {"global_width", "A1", "/tgw<Left><Left><Enter>", "Tierbook Global Width"},
    {"global_zero", "A1", "/tgzy", "Tierbook Global Zero Yes"},
    {"global_protection", "A1", "/tgpe", "Tierbook Global Protection Enable"},
    {"page_format", "A1", "/tpcn0<Enter>", "Tierbook Page Currency NoComma"},
    {"search_and_replace", "A1", "<F6>flab<Enter>rXY<Enter>sa", "Search and Replace"},
    {"description", "A1", "<^F1>Budget<Enter>", "Description"},
    {"combine", "G7", "/fcapart<Enter>", "File Combine All"},
    {"import", "G7", "/fiadata.csv<Enter>", "File Import ASCII"},
};

class UndoEveryChange : public UndoTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(UndoEveryChange, UndoGivesTheBytesBeforeAndRedoTheBytesAfter) {
  const ChangeCase& c = GetParam();
  program.Settings().currentCell = At(c.start);
  const Bytes before = Snapshot();
  Type(c.keys);
  const Bytes after = Snapshot();
  ASSERT_NE(after, before) << "the command changed nothing";
  ASSERT_TRUE(program.state.undo.CanUndo());

  Type("<AltBkSp>");
  EXPECT_EQ(Note(), std::string("Undone: ") + c.label);
  EXPECT_TRUE(Same(Snapshot(), before));
  ExpectChainWhole();

  Type("<Alt.>");
  EXPECT_EQ(Note(), std::string("Redone: ") + c.label);
  EXPECT_TRUE(Same(Snapshot(), after));
  ExpectChainWhole();

  // And back once more: the images undo keeps are the redo's own.
  Type("<AltBkSp>");
  EXPECT_TRUE(Same(Snapshot(), before));
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoEveryChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& param_info) { return param_info.param.name; });

// ---- the menu items, the history's order and what is not a change ----

TEST_F(UndoTest, TheMenuItemsUndoAndRedoInOrder) {
  const Bytes start = Snapshot();
  Type("11<Enter>");
  const Bytes one = Snapshot();
  Type("/beA1..A3<Enter>");
  const Bytes two = Snapshot();
  Type("/tu");
  EXPECT_EQ(Note(), "Undone: Block Erase A1;1..A3;1");
  EXPECT_TRUE(Same(Snapshot(), one));
  Type("/tu");
  EXPECT_TRUE(Same(Snapshot(), start));
  Type("/tu");
  EXPECT_EQ(Note(), "Nothing to undo");
  Type("/tr");
  EXPECT_TRUE(Same(Snapshot(), one));
  Type("/tr");
  EXPECT_TRUE(Same(Snapshot(), two));
  Type("/tr");
  EXPECT_EQ(Note(), "Nothing to redo");
}

TEST_F(UndoTest, ANewChangeDropsWhatCouldBeRedone) {
  Type("11<Enter><AltBkSp>");
  EXPECT_TRUE(program.state.undo.CanRedo());
  Type("<Down>12<Enter>");
  EXPECT_FALSE(program.state.undo.CanRedo());
  Type("<Alt.>");
  EXPECT_EQ(Note(), "Nothing to redo");
}

TEST_F(UndoTest, MovingCancellingAndSavingMakeNoStep) {
  Type("<Right><Down><F5>C3<Enter>/be<Esc><Esc><Esc>/cff<Esc><Esc><Esc><Esc>/tvr/tvf<F8>kept<Enter>");
  EXPECT_FALSE(program.state.undo.CanUndo()) << program.state.undo.UndoLabel();
}

TEST_F(UndoTest, UndoPutsThePointerBackWhereTheCommandStarted) {
  Type("<F5>C3<Enter>5<Down><F5>A9<Enter><AltBkSp>");
  EXPECT_EQ(program.state.CurrentCell(), At("C3"));
  Type("<Alt.>");
  EXPECT_EQ(program.state.CurrentCell(), At("A9"));
}

TEST_F(UndoTest, RecalculatesAsTheCommandDid) {
  // B1 is =A1*2 and B2 the sum of A1..A3: an undone entry brings both back.
  Type("10<Enter>");
  ASSERT_EQ(model::RecordValue(program.Worksheet().cells.FindCell(At("B1"))).ToDouble(), 20);
  Type("<AltBkSp>");
  EXPECT_EQ(model::RecordValue(program.Worksheet().cells.FindCell(At("B1"))).ToDouble(), 2);
  EXPECT_EQ(model::RecordValue(program.Worksheet().cells.FindCell(At("B2"))).ToDouble(), 6);
  // Manual recalculation: the undone change waits for F9 as the change did.
  Type("/tgrm");
  Type("30<Enter>");
  Type("<AltBkSp>");
  EXPECT_TRUE(program.Settings().recalcPending);
}

TEST_F(UndoTest, RetrieveAndNewStartAFreshHistory) {
  Type("11<Enter><F8>kept<Enter>22<Enter>");
  ASSERT_TRUE(program.state.undo.CanUndo());
  Type("<F7>kept<Enter>y");
  EXPECT_FALSE(program.state.undo.CanUndo());
  Type("33<Enter>");
  ASSERT_TRUE(program.state.undo.CanUndo());
  Type("/tety<Right><Enter>");
  EXPECT_FALSE(program.state.undo.CanUndo());
  EXPECT_FALSE(program.state.undo.CanRedo());
}

TEST_F(UndoTest, AMacroRunIsOneStep) {
  folder_.Write("AltM.TBM", Bytes{'\'', '1', '<', 'E', 'n', 't', 'e', 'r', '>', '<', 'D', 'o', 'w', 'n', '>', '2',
                                  '<', 'E', 'n', 't', 'e', 'r', '>', '/', 'b', 'e', 'C', '1', '.', '.', 'C', '2',
                                  '<', 'E', 'n', 't', 'e', 'r', '>', '\n'});
  program.Settings().currentCell = At("H1");
  const Bytes before = Snapshot();
  Type("<AltM>");
  ASSERT_EQ(model::RecordValue(program.Worksheet().cells.FindCell(At("H2"))).ToDouble(), 2) << "the macro ran";
  Type("<AltBkSp>");
  EXPECT_EQ(Note(), "Undone: Macro");
  EXPECT_TRUE(Same(Snapshot(), before));
  EXPECT_FALSE(program.state.undo.CanUndo());
}

// ---- a long random run against snapshots ----

TEST_F(UndoTest, ThousandRandomCommandsAndUndosMatchTheirSnapshots) {
  program.state.undo.SetBudget(model::UndoBudget{std::size_t{64} << 20, 10000});
  std::mt19937 random(20261226);
  auto cell = [&random] {
    const char column = static_cast<char>('A' + random() % 6);
    return std::string(1, column) + std::to_string(1 + random() % 8);
  };
  // Each command starts from a cell of its own (the pointer set, as a
  // move would), so that undo brings back the pointer too.
  const std::vector<std::function<std::string()>> commands = {
      [&] { return std::to_string(random() % 100) + "<Enter>"; },
      [&] { return "=" + cell() + "+" + cell() + "<Enter>"; },
      [&] { return "/be" + cell() + ".." + cell() + "<Enter>"; },
      [&] { return "/bc" + cell() + ".." + cell() + "<Enter>" + cell() + "<Enter>"; },
      [&] { return "/bm" + cell() + ".." + cell() + "<Enter>" + cell() + "<Enter>"; },
      [&] { return "/bffc1<Enter>" + cell() + ".." + cell() + "<Enter>"; },
      [&] { return "/tic<Enter>"; },
      [&] { return "/tdr<Enter>"; },
      [&] { return "/cws" + std::to_string(3 + random() % 20) + "<Enter>"; },
      [&] { return "/bnc" + std::string(1, static_cast<char>('P' + random() % 4)) + "<Enter>" + cell() + "<Enter>"; },
  };
  // What undo must give back (the worksheet before each step still kept),
  // and what redo must (the worksheet before each undo).
  std::vector<Bytes> undo;
  std::vector<Bytes> redo;
  model::UndoJournal& journal = program.state.undo;
  for (int turn = 0; turn < 1000; ++turn) {
    const auto roll = random() % 10;
    if (roll < 2 && !undo.empty()) {
      Bytes now = Snapshot();
      Type("<AltBkSp>");
      ASSERT_TRUE(Same(Snapshot(), undo.back())) << "undo at turn " << turn;
      undo.pop_back();
      redo.push_back(std::move(now));
    } else if (roll < 3 && !redo.empty()) {
      Bytes now = Snapshot();
      Type("<Alt.>");
      ASSERT_TRUE(Same(Snapshot(), redo.back())) << "redo at turn " << turn;
      redo.pop_back();
      undo.push_back(std::move(now));
    } else {
      program.Settings().currentCell = At(cell());
      Bytes before = Snapshot();
      const std::string keys = commands[random() % commands.size()]();
      Type(keys);
      if (journal.UndoCount() == undo.size() + 1) {
        undo.push_back(std::move(before));
        redo.clear();
      }
      ASSERT_EQ(journal.UndoCount(), undo.size()) << keys << " at turn " << turn;
      ASSERT_EQ(journal.StepCount(), undo.size() + redo.size()) << keys << " at turn " << turn;
    }
  }
  ExpectChainWhole();
}

// ---- the budget ----

TEST_F(UndoTest, OnlyTheLastStepsOfTheBudgetStay) {
  program.state.undo.SetBudget(model::UndoBudget{std::size_t{64} << 20, 3});
  Type("<F5>G1<Enter>");
  for (int n = 1; n <= 5; ++n) Type(std::to_string(n) + "<Down>");
  EXPECT_EQ(program.state.undo.StepCount(), 3u);
  Type("<AltBkSp><AltBkSp><AltBkSp>");
  Type("<AltBkSp>");
  EXPECT_EQ(Note(), "Nothing to undo");
  // The two oldest entries stay made.
  model::CellStore& cells = program.Worksheet().cells;
  EXPECT_EQ(model::RecordValue(cells.FindCell(At("G1"))).ToDouble(), 1);
  EXPECT_EQ(model::RecordValue(cells.FindCell(At("G2"))).ToDouble(), 2);
  for (const char* gone : {"G3", "G4", "G5"}) EXPECT_EQ(model::RecordKindByte(cells.FindCell(At(gone))), 0) << gone;
}

TEST_F(UndoTest, ACommandTooLargeForTheBudgetRunsWholeAndClearsTheHistory) {
  program.state.undo.SetBudget(model::UndoBudget{4096, 100});
  Type("<F5>G1<Enter>5<Enter>");
  ASSERT_TRUE(program.state.undo.CanUndo());

  // A block of 1,500 positions could take more than the budget, and its
  // cells (none yet) do not: the fill runs, and only while it runs is the
  // step found too large. The status line says so; no box waits for a key.
  Type("/biA11..C510<Enter>#<Enter>");
  EXPECT_EQ(Note(), "Too large to undo: it cannot be undone, the history is cleared");
  EXPECT_EQ(model::RecordKindByte(program.Worksheet().cells.FindCell(At("C510"))), 2) << "the fill ran whole";
  EXPECT_FALSE(program.state.undo.CanUndo());

  // Erasing those cells: their images are counted at the block prompt, and
  // the status line says so before anything is erased.
  Type("6<Enter>");
  ASSERT_TRUE(program.state.undo.CanUndo());
  Type("/beA11..C510<Enter>");
  EXPECT_EQ(Note(), "Too large to undo: it runs, and the undo history is cleared");
  EXPECT_EQ(model::RecordKindByte(program.Worksheet().cells.FindCell(At("C510"))), 0) << "the erase ran whole";
  EXPECT_FALSE(program.state.undo.CanUndo());
}

// A command said too large at its block prompt and then cancelled at the
// next one changed nothing: the history stays, and so does the worksheet.
TEST_F(UndoTest, ACommandSaidTooLargeAndThenCancelledKeepsTheHistory) {
  program.state.undo.SetBudget(model::UndoBudget{4096, 100});
  Type("<F5>G1<Enter>/biA11..C510<Enter>#<Enter>5<Enter>");
  ASSERT_TRUE(program.state.undo.CanUndo());
  const Bytes before = Snapshot();
  // The copy's source is counted at its prompt, the destination's prompt
  // is left with Esc.
  Type("/bcA11..C510<Enter><Esc><Esc><Esc><Esc>");
  EXPECT_EQ(Note(), "");
  EXPECT_TRUE(Same(Snapshot(), before));
  ASSERT_TRUE(program.state.undo.CanUndo());
  EXPECT_EQ(program.state.undo.UndoLabel(), "Entry G1;1");
  // Carried out, the same command clears it.
  Type("/bcA11..C510<Enter>E11<Enter>");
  EXPECT_EQ(model::RecordKindByte(program.Worksheet().cells.FindCell(At("G510"))), 2) << "the copy ran";
  EXPECT_FALSE(program.state.undo.CanUndo());
}

// ---- commands too large for the history that name no block first ----

// A worksheet of 1,500 numbers (A1..C500) under a history of 4 KB: each
// command below changes more than that without a block prompt to measure
// first. It runs whole (the worksheet as the same keys leave it with the
// history off) and the history is cleared.
struct LargeCase {
  const char* name;
  const char* keys;
  const char* note;  // the status line afterwards
};

constexpr const char* kClearedAfter = "Too large to undo: it cannot be undone, the history is cleared";

const LargeCase kLargeCases[] = {
    {"delete_rows_of_the_full_page", "<Home>/tdr<Enter>", kClearedAfter},
    {"insert_rows_above_the_full_page", "<Home>/tir<Enter>", kClearedAfter},
    {"erase_page", "/tep", kClearedAfter},
    // The sort's block is measured when the dialog takes it.
    {"sort", "/dsbA1..C500<Enter>1A1<Enter>dns", "Too large to undo: it runs, and the undo history is cleared"},
    {"import", "<F5>E1<Enter>/fiabig.csv<Enter>", kClearedAfter},
    // A new worksheet starts a fresh history by itself.
    {"erase_worksheet", "/tety<Right><Enter>", ""},
};

class UndoLargeCommand : public UndoTest, public testing::WithParamInterface<LargeCase> {
 protected:
  void FillAndRun(bool history) {
    modules::NewWorksheet(program.state, modules::kNewWorksheetAtStart);
    program.state.undo.SetEnabled(history);
    program.state.undo.SetBudget(model::UndoBudget{4096, 100});
    model::CellStore& cells = program.Worksheet().cells;
    model::CellRecord number;
    model::SetRecordKind(number.data(), model::CellKind::Number);
    for (std::int16_t row = 0; row < 500; ++row) {
      for (std::int16_t column = 0; column < 3; ++column) {
        real::Real::FromInt(500 - row + column).ToBytes(number.data() + model::kValueOffset);
        ASSERT_TRUE(cells.StoreCell({column, row, 0}, number.data()));
      }
    }
    Type("<F5>H1<Enter>5<Enter>");
    ASSERT_EQ(program.state.undo.CanUndo(), history);
    Type(GetParam().keys);
  }
};

TEST_P(UndoLargeCommand, RunsWholeAndClearsTheHistory) {
  std::string csv;
  for (int line = 1; line <= 400; ++line) csv += std::to_string(line) + ",x,=1+" + std::to_string(line) + "\n";
  folder_.Write("big.csv", Bytes(csv.begin(), csv.end()));
  FillAndRun(false);
  const Bytes whole = Snapshot();
  FillAndRun(true);
  EXPECT_TRUE(Same(Snapshot(), whole));
  EXPECT_EQ(Note(), GetParam().note);
  EXPECT_FALSE(program.state.undo.CanUndo());
  EXPECT_FALSE(program.state.undo.CanRedo());
  ExpectChainWhole();
  // The history goes on with the next change.
  Type("<F5>H2<Enter>6<Enter>");
  EXPECT_TRUE(program.state.undo.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoLargeCommand, testing::ValuesIn(kLargeCases),
                         [](const testing::TestParamInfo<LargeCase>& param_info) { return param_info.param.name; });

}  // namespace
