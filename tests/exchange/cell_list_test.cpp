// Text imported for a conversion to a worksheet file straight into a list
// of cells (CellList) gives the worksheet that the import into the cell
// store gives: the same cells, settings and report, for random tables of
// numbers, dates, labels, quoted and empty fields, pages and characters
// beyond ASCII; what needs the worksheet itself is refused, so that the
// conversion goes through the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/modules/exchange/cell_list.h"
#include "frame/modules/exchange/exchange_commands.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/worksheet_file.h"
#include "model/address_text.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/setup/temp_folder.h"

namespace exchange {
namespace {

constexpr int kText = static_cast<int>(FileType::kText);

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A field of one of the shapes tables hold.
std::string RandomField(std::mt19937& random) {
  const auto roll = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto digits = [&](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('0' + roll(10));
    return text;
  };
  static const char* const kFixed[] = {"",        "-0",         "+3",          "1e5",        "-2.5E-3",   "1,5",
                                       "2024-01-15", "2024/02/30", "1900-02-29", " 12 ",      "\"a, b\"", "\"say \"\"hi\"\"\"",
                                       "\"two\nlines\"", "caf\xC3\xA9", "\xE2\x82\xAC", "$5",   "12/25/2026", "TRUE",
                                       "0.1",     "123456789012345678", "-.125", "1.", "  label", "@", "'quoted"};
  switch (roll(4)) {
    case 0: return kFixed[roll(static_cast<int>(std::size(kFixed)))];
    case 1: return (roll(3) == 0 ? "-" : "") + digits(1 + roll(9));
    case 2: return (roll(3) == 0 ? "-" : "") + digits(roll(8)) + "." + digits(1 + roll(8));
    default: return std::string(static_cast<std::size_t>(1 + roll(roll(10) == 0 ? 300 : 12)), static_cast<char>('a' + roll(26)));
  }
}

std::string RandomTable(unsigned seed) {
  std::mt19937 random(seed);
  const auto roll = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string text = roll(4) == 0 ? "\xEF\xBB\xBF" : "";
  const char* end = roll(2) == 0 ? "\r\n" : "\n";
  for (int rows = 1 + roll(30); rows > 0; --rows) {
    if (roll(12) == 0) {
      text += std::string("\f") + end;
      continue;
    }
    for (int field = roll(12); field >= 0; --field) {
      text += RandomField(random);
      if (field > 0) text += ',';
    }
    text += end;
  }
  return text;
}

struct Imported {
  int error = 0;
  bool refused = false;
  std::vector<std::string> report;
  modules::WorksheetFileContents contents;
};

// Imports the CSV file and writes it as a worksheet file, through the cell
// store or through a list of cells.
Imported ImportAndSave(const std::string& csv, const std::string& tbs, bool through_list) {
  platform::VirtualConsole console;
  modules::ProgramState state{console};
  modules::InstallFileCommands(state);
  state.entries.new_worksheet(modules::kNewWorksheetAtStart);
  Imported out;
  ExchangeReport report;
  CellList list(state.worksheet.settings.defaultSetupIndex);
  out.error = ImportFile(state, csv, kText, {}, TextEncoding::kDetect, report, {}, through_list ? &list : nullptr);
  out.refused = list.Refused();
  out.report = report.Text([](Position at) {
    return model::AddressText(model::CellAddress{static_cast<std::int16_t>(at.column), static_cast<std::int16_t>(at.row),
                                                 static_cast<std::int16_t>(at.page)},
                              model::View::Front);
  });
  if (out.error != 0 || out.refused) return out;
  const int written = through_list
                          ? modules::WriteWorksheetFileOf(tbs, state.worksheet, modules::ExtrasOf(state),
                                                          [&list](const auto& put) { list.ForEach(put); })
                          : modules::WriteWorksheetFile(tbs, state.worksheet, modules::ExtrasOf(state), std::nullopt);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(modules::DecodeWorksheetFile(FileBytes(tbs), out.contents), modules::WorksheetFileError::kNone);
  return out;
}

// The cells of a decoded file as address and record bytes, in address order.
std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> CellsOf(const modules::WorksheetFileContents& contents) {
  std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> cells;
  for (const modules::SavedCell& cell : contents.cells) {
    const std::uint8_t* record = contents.Record(cell);
    const std::uint64_t key = (std::uint64_t(cell.address.axis3) << 32) | (std::uint64_t(cell.address.axis2) << 16) |
                              std::uint64_t(cell.address.axis1);
    cells.emplace_back(key, std::vector<std::uint8_t>(record, record + model::RecordSize(record)));
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

TEST(CellList, GivesTheWorksheetTheCellStoreGives) {
  testing_files::TempFolder folder;
  const std::string csv = folder.Path("in.csv");
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE(seed);
    const std::string table = RandomTable(seed);
    std::ofstream(csv, std::ios::binary) << table;
    const Imported store = ImportAndSave(csv, folder.Path("store.tbs"), false);
    const Imported list = ImportAndSave(csv, folder.Path("list.tbs"), true);
    ASSERT_FALSE(list.refused) << table;
    EXPECT_EQ(list.error, store.error);
    EXPECT_EQ(list.report, store.report);
    EXPECT_TRUE(list.contents.settings == store.contents.settings) << table;
    EXPECT_EQ(list.contents.extras.description, store.contents.extras.description);
    EXPECT_EQ(CellsOf(list.contents), CellsOf(store.contents)) << table;
  }
}

// Formulas are evaluated against the cells around them, which only the
// store holds; so is anything that would come out of order.
TEST(CellList, RefusesWhatNeedsTheWorksheet) {
  testing_files::TempFolder folder;
  const std::string csv = folder.Path("in.csv");
  for (const char* table : {"1,2\n=A1*2\n", "x,\"=\"\"k\"\"&A1\"\n", "=1/0\n"}) {
    SCOPED_TRACE(table);
    std::ofstream(csv, std::ios::binary) << table;
    EXPECT_TRUE(ImportAndSave(csv, folder.Path("list.tbs"), true).refused);
  }
  CellList list(1);
  const model::CellRecord number = model::CellRecord::Number(real::Real::FromInt(1));
  EXPECT_TRUE(list.Store(model::CellAddress{1, 0, 0}, number.data()));
  EXPECT_FALSE(list.Store(model::CellAddress{0, 0, 0}, number.data()));
  EXPECT_TRUE(list.Refused());
}

}  // namespace
}  // namespace exchange
