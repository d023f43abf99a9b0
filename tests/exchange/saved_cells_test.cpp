// A worksheet file exported from its own bytes (SavedCells) gives the very
// file, and the very report, that the export of the same file retrieved
// into the cell store gives: random worksheets of every cell kind, formats,
// widths, page formats and names, in every export format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "frame/modules/exchange/exchange_commands.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/exchange/saved_cells.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/worksheet_file.h"
#include "model/column_widths.h"
#include "tests/e2e/golden_run.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/setup/temp_folder.h"

namespace exchange {
namespace {

// Cells of every kind over a block of up to 14 columns, 24 rows and 3 pages.
class RandomWorksheet : public ExchangeTest {
 protected:
  void Fill(unsigned seed) {
    std::mt19937 random(seed);
    const auto roll = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int columns = 1 + roll(14);
    const int rows = 1 + roll(24);
    const int pages = 1 + roll(3);
    model::WorksheetSettings& settings = state.Settings();
    settings.defaultFormat = static_cast<std::uint8_t>(roll(20));
    settings.defaultDecimals = static_cast<std::uint8_t>(roll(12));
    settings.defaultColumnWidth = static_cast<std::uint8_t>(1 + roll(14));
    settings.zeroSuppression = roll(3) == 0;
    settings.labelAlignment = static_cast<std::uint8_t>(roll(3));
    for (int i = roll(6); i > 0; --i) {
      model::SetWidthEntry(settings.CurrentView().widths, roll(4) - 1, roll(columns + 1), roll(4) == 0 ? 0 : 1 + roll(20),
                           true);
    }
    for (int page = 0; page < pages; ++page) {
      if (roll(2) == 0) {
        settings.CurrentView().pageFormats.push_back(model::PageFormatEntry{
            static_cast<std::int16_t>(page), static_cast<std::uint8_t>(roll(20)), static_cast<std::uint8_t>(roll(12))});
      }
    }
    static const char* const kFormulas[] = {"=A1*2+1", "=@SUM(A1..B3)", "=1/0", "=\"ab\"", "=B2", "=2^0.5", "=@NA"};
    static const char* const kLabels[] = {"x", "a, b", "say \"hi\"", " lead", "trail ", "\xE1\xB5\x80\x94",
                                          "a label far longer than any column is wide", "\f", ""};
    WorksheetSink sink(state, model::CellAddress{}, report, {});
    for (int page = 0; page < pages; ++page) {
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          if (roll(4) == 0) continue;
          const model::CellAddress at{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
                                      static_cast<std::int16_t>(page)};
          const auto format = static_cast<std::uint8_t>((roll(3) == 0 ? 0x80 : 0) | roll(20));
          const auto decimals = static_cast<std::uint8_t>(roll(12));
          model::CellRecord record;
          switch (roll(8)) {
            case 0:
              record = model::CellRecord::Number(real::Real::FromInt(roll(200000) - 100000), format, decimals);
              break;
            case 1: {
              const double magnitude = std::pow(10.0, roll(40) - 20);
              record = model::CellRecord::Number(real::Real::FromDouble((roll(2000001) - 1000000) * magnitude / 7.0),
                                                 format, decimals);
              break;
            }
            case 2:
              record = model::CellRecord::Number(real::Real::FromInt(1 + roll(73100)), static_cast<std::uint8_t>(10 + roll(5)), 0);
              break;
            case 3:
              record = model::CellRecord::Label(std::string(1, "'\"^\\"[roll(4)]) + kLabels[roll(9)], format);
              break;
            case 4:
              record = model::CellRecord::Format(format, decimals);
              break;
            default: {
              ASSERT_TRUE(sink.Entry(Position{column, row, page}, kFormulas[roll(7)]));
              record = model::CellRecord::Copy(state.worksheet.cells.FindCell(at));
              model::SetRecordFormat(record.data(), format);
              model::SetRecordDecimals(record.data(), decimals);
              break;
            }
          }
          model::SetRecordSetupIndex(record.data(), static_cast<std::uint8_t>(roll(17)));
          ASSERT_TRUE(state.worksheet.cells.StoreCell(at, record.data()));
        }
      }
    }
    if (roll(2) == 0) state.worksheet.names.DefineRangeName("TABLE", true, {}, model::CellAddress{1, 1, 0});
    block = model::Block{{}, model::CellAddress{static_cast<std::int16_t>(columns - 1), static_cast<std::int16_t>(rows - 1),
                                                static_cast<std::int16_t>(pages - 1)}};
  }

  ExchangeReport report;
  model::Block block;
};

struct Exported {
  int error = 0;
  std::string bytes;
  std::vector<std::string> report;
};

// Retrieves the file into a program state, through the cell store or from
// its own bytes, and exports `block` as `name` of `type`.
Exported Export(const std::string& file, bool from_bytes, const std::string& name, int type, model::Block block) {
  platform::VirtualConsole console;
  modules::ProgramState state{console};
  modules::InstallFileCommands(state);
  state.entries.new_worksheet(modules::kNewWorksheetAtStart);
  const std::string text = e2e::ReadFile(file);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  modules::WorksheetFileContents contents;
  SavedCells saved;
  if (from_bytes) {
    EXPECT_EQ(modules::ScanWorksheetFile(std::move(bytes), contents,
                                         [&saved](model::CellAddress a, std::size_t offset) {
                                           return saved.Visit(a, offset);
                                         }),
              modules::WorksheetFileError::kNone);
    EXPECT_EQ(saved.Index(contents), SavedCells::Indexed::kYes);
  } else {
    EXPECT_EQ(modules::DecodeWorksheetFile(std::move(bytes), contents), modules::WorksheetFileError::kNone);
  }
  modules::WorksheetExtras extras;
  EXPECT_TRUE(modules::ApplyWorksheetFile(contents, state.worksheet, extras));
  modules::TakeExtras(state, std::move(extras));
  Exported out;
  ExchangeReport report;
  out.error = ExportFile(state, name, type, block, report, {}, TextEncoding::kUtf8, from_bytes ? &saved : nullptr);
  WorksheetSource addresses(state, block, report);
  out.report = report.Text([&addresses](Position at) { return addresses.AddressText(at); });
  out.bytes = e2e::ReadFile(name);
  std::remove(name.c_str());
  return out;
}

TEST_F(RandomWorksheet, ExportsFromTheFileBytesAsFromTheCellStore) {
  struct Output {
    const char* name;
    FileType type;
  };
  const Output outputs[] = {{"out.csv", FileType::kText}, {"out.tsv", FileType::kText}, {"out.prn", FileType::kText},
                            {"out.wk1", FileType::kWk1},  {"out.wks", FileType::kWks},  {"out.dif", FileType::kDif},
                            {"out.dbf", FileType::kDbase3}};
  testing_files::TempFolder folder;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    Fill(seed);
    if (HasFatalFailure()) return;
    const std::string file = folder.Path("random.tbs");
    ASSERT_EQ(modules::WriteWorksheetFile(file, state.worksheet, modules::ExtrasOf(state), std::nullopt), 0);
    for (const Output& output : outputs) {
      SCOPED_TRACE(output.name);
      const std::string name = folder.Path(output.name);
      const Exported store = Export(file, false, name, static_cast<int>(output.type), block);
      const Exported bytes = Export(file, true, name, static_cast<int>(output.type), block);
      EXPECT_EQ(bytes.error, store.error);
      EXPECT_EQ(bytes.bytes, store.bytes);
      EXPECT_EQ(bytes.report, store.report);
    }
  }
}

}  // namespace
}  // namespace exchange
