// Bad input through the text readers and the formula translator: every
// seed file (tests/exchange/fixtures/robustness/<reader>/, the first byte of
// a text file choosing the reader and encoding) and a fixed run of
// mutations of them. Whatever the bytes, a reader refuses the file or
// stores sound cells inside the worksheet, keeps its report in bounds, and
// a translated formula starts with "=" and compiles or is refused by our
// compiler, never crashing or hanging.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "frame/modules/exchange/common_formula.h"
#include "frame/modules/exchange/delimited_reader.h"
#include "frame/modules/exchange/fixed_width_reader.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "tests/e2e/golden_run.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Seeds(const char* reader) {
  std::vector<std::string> seeds;
  for (const auto& entry :
       fs::directory_iterator(fs::path(TBLITE_SOURCE_DIR) / "tests/exchange/fixtures/robustness" / reader)) {
    seeds.push_back(e2e::ReadFile(entry.path()));
  }
  EXPECT_FALSE(seeds.empty()) << reader;
  return seeds;
}

// Byte edits, insertions of the characters the readers look at, copies of
// pieces and cuts: a fixed sequence for a given seed number.
std::string Mutated(const std::string& seed, std::mt19937& random) {
  static const char* const kWords[] = {",", "\"", "\r\n", "\n", "\t", "\f", "=", "(", ")", "SUM(", "A1", ":",
                                       "$", "E+", "-", ".", "\xC3", "\xA9", "\xEF\xBB\xBF", "\x80", " ", "&", ";"};
  std::string text = seed;
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 5) {
      case 0:
        if (at < text.size()) text[at] = static_cast<char>(random());
        break;
      case 1:
        if (at < text.size()) text.erase(at, 1);
        break;
      case 2:
        text.insert(at, kWords[random() % std::size(kWords)]);
        break;
      case 3:
        if (!text.empty()) text.insert(at, text.substr(random() % text.size(), 1 + random() % 16));
        break;
      default:
        text.resize(at);
        break;
    }
  }
  return text;
}

class ReaderRobustness : public ExchangeTest {
 protected:
  // One text file through the reader its first byte chooses.
  void Import(const std::string& input) {
    if (input.empty()) return;
    modules::NewWorksheet(state, modules::kNewWorksheetAtStart);
    const auto options = static_cast<std::uint8_t>(input[0]);
    const std::string_view bytes = std::string_view(input).substr(1);
    const auto encoding = static_cast<TextEncoding>((options >> 2) % 3);
    ExchangeReport report;
    WorksheetSink sink(state, model::CellAddress{static_cast<std::int16_t>(options >> 4), 0, 0}, report, {});
    int result = 0;
    switch (options & 3) {
      case 0: result = ReadDelimitedText(bytes, ',', encoding, sink); break;
      case 1: result = ReadDelimitedText(bytes, '\t', encoding, sink); break;
      default: result = ReadFixedWidthText(bytes, encoding, sink); break;
    }
    ASSERT_TRUE(result == 0 || result == kUnreadableFileError) << result;
    std::size_t cells = 0;
    state.worksheet.cells.ForEachCell([&](model::CellAddress address, model::RecordHandle handle) {
      ++cells;
      EXPECT_TRUE(address.IsValid());
      const std::uint8_t kind = model::RecordKindByte(state.worksheet.cells.MapRecord(handle));
      EXPECT_TRUE(model::IsCellKind(kind) && kind != 0) << int{kind};
    });
    if (result != 0) {
      EXPECT_EQ(cells, 0u);
    }
    EXPECT_EQ(cells, sink.Stored());
    EXPECT_LE(report.Lines().size(), ExchangeReport::kMaxLines);
    EXPECT_GE(report.Notes(), report.Lines().size());
  }

  static void Translate(const std::string& input) {
    const FormulaTranslation result =
        TranslateCommonFormula("=" + input, [](Position at, bool absolute_column, bool absolute_row) -> std::string {
          if (at.column < 0 || at.row < 0 || at.column > model::kMaxCoordinate || at.row > model::kMaxCoordinate) {
            return {};
          }
          model::AbsoluteFlags flags = 0;
          if (absolute_column) flags |= model::kAbsoluteAxis1;
          if (absolute_row) flags |= model::kAbsoluteAxis2;
          return model::AddressText(
              model::CellAddress{static_cast<std::int16_t>(at.column), static_cast<std::int16_t>(at.row), 0},
              model::View::Front, flags);
        });
    if (!result.translated) {
      EXPECT_FALSE(result.why.empty()) << input;
      return;
    }
    ASSERT_FALSE(result.text.empty());
    EXPECT_EQ(result.text.front(), '=') << input;
    if (result.text.size() > formula::kMaxEntryLength) return;
    model::CellRecord record;
    formula::CompileContext context;
    context.report_error = [](int) {};
    formula::CompileFormula(result.text, model::CellAddress{}, context, record.data());
  }
};

TEST_F(ReaderRobustness, TextFiles) {
  const std::vector<std::string> seeds = Seeds("text_import");
  for (const std::string& seed : seeds) Import(seed);
  std::mt19937 random(13);
  for (int i = 0; i < 3000 && !HasFailure(); ++i) Import(Mutated(seeds[static_cast<std::size_t>(i) % seeds.size()], random));
}

TEST_F(ReaderRobustness, CommonFormulas) {
  const std::vector<std::string> seeds = Seeds("common_formula");
  for (const std::string& seed : seeds) Translate(seed);
  std::mt19937 random(29);
  for (int i = 0; i < 20000 && !HasFailure(); ++i) {
    Translate(Mutated(seeds[static_cast<std::size_t>(i) % seeds.size()], random));
  }
}

}  // namespace
}  // namespace exchange
