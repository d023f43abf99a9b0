// Worksheet files damaged at random: bytes changed, inserted or cut, with
// the checksum made right again so that the decoder's structural checks
// (not only the checksum) must catch the damage. Whatever the decoder
// accepts must be safe to use: applied to a worksheet, every formula
// evaluated and the worksheet saved again, without reading or writing out
// of bounds (the sanitizer tree runs this too).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "formula/evaluator.h"
#include "formula/model_sheet.h"
#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"

namespace modules {
namespace {

void Rechecksum(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kWorksheetHeaderSize) return;
  model::WriteU32(bytes.data() + kHeaderChecksumOffset,
                  WorksheetChecksum(std::span(bytes).subspan(kWorksheetHeaderSize)));
}

// A formula record of the tokens given: damage may turn them into any
// stream the reader's check lets through, which the evaluator must then
// read safely.
model::CellRecord CompiledFormula(std::vector<std::uint8_t> tokens) {
  return model::CellRecord::Formula(model::CellKind::Formula, tokens);
}

// A small worksheet with every kind of content the file carries.
std::vector<std::uint8_t> GoodFile() {
  model::Worksheet ws;
  ws.cells.StoreCell({0, 0, 0}, model::CellRecord::Number(real::Real::FromDouble(12.5), 0x82, 2).data());
  ws.cells.StoreCell({1, 0, 0}, model::CellRecord::Label("'north", 0x80).data());
  ws.cells.StoreCell({2, 3, 0}, model::CellRecord::Format(0x84, 1).data());
  for (std::int16_t i = 0; i < 12; ++i) {
    ws.cells.StoreCell({i, 5, 1}, CompiledFormula({1, 0, static_cast<std::uint8_t>(i), 0, 1, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0, 21}).data());
  }
  ws.names.DefineRangeName("TOTALS", true, {0, 0, 0}, {5, 5, 0});
  ws.settings.lock = "abc";
  WorksheetExtras extras;
  extras.description = "damage test";
  extras.search.find = "north";
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(EncodeWorksheetFile(ws, extras, std::nullopt, bytes));
  return bytes;
}

// Uses a decoded file the way retrieve does, then evaluates every formula
// and encodes the result again.
void UseDecodedFile(const WorksheetFileContents& contents) {
  model::Worksheet ws;
  WorksheetExtras extras;
  ApplyWorksheetFile(contents, ws, extras);
  formula::ModelSheet sheet(ws);
  formula::Evaluator evaluator(sheet);
  std::vector<model::CellAddress> formulas;
  ws.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle h) {
    if (model::IsFormulaKind(ws.cells.MapRecord(h)[0])) formulas.push_back(a);
  });
  for (const model::CellAddress& a : formulas) {
    std::uint8_t* record = ws.cells.FindCell(a);
    if (record != nullptr && model::IsFormulaKind(record[0])) {
      evaluator.Evaluate(record, a, formula::EvaluationMode::kInPlace);
    }
  }
  std::vector<std::uint8_t> again;
  EncodeWorksheetFile(ws, extras, std::nullopt, again);
  WorksheetFileContents reread;
  EXPECT_EQ(DecodeWorksheetFile(again, reread), WorksheetFileError::kNone) << "a file we write must read back";
}

enum class Damage { kChangeBytes, kInsertBytes, kCutBytes };

struct DamageCase {
  const char* what;
  Damage damage;
};

class RandomDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(RandomDamage, IsRefusedOrSafeToUse) {
  const std::vector<std::uint8_t> good = GoodFile();
  std::mt19937 random(20261222);
  int accepted = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::uint8_t> bytes = good;
    std::uniform_int_distribution<std::size_t> body(kWorksheetHeaderSize, bytes.size() - 1);
    const int count = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < count; ++k) {
      const std::size_t at = std::min(body(random), bytes.size() - 1);
      const auto value = static_cast<std::uint8_t>(random());
      switch (GetParam().damage) {
        case Damage::kChangeBytes:
          bytes[at] = value;
          break;
        case Damage::kInsertBytes:
          bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), value);
          break;
        case Damage::kCutBytes:
          if (bytes.size() > kWorksheetHeaderSize + 1) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
          break;
      }
    }
    // Half the rounds also keep the header's body length in step, so that
    // the damage reaches the sections.
    if (round % 2 == 0 && bytes.size() >= kWorksheetHeaderSize) {
      model::WriteU32(bytes.data() + kHeaderBodyLengthOffset,
                      static_cast<std::uint32_t>(bytes.size() - kWorksheetHeaderSize));
    }
    Rechecksum(bytes);
    WorksheetFileContents contents;
    if (DecodeWorksheetFile(bytes, contents) == WorksheetFileError::kNone) {
      ++accepted;
      UseDecodedFile(contents);
    }
  }
  RecordProperty("accepted", accepted);
}

const DamageCase kDamageCases[] = {
    {"changed_bytes", Damage::kChangeBytes},
    {"inserted_bytes", Damage::kInsertBytes},
    {"cut_bytes", Damage::kCutBytes},
};

INSTANTIATE_TEST_SUITE_P(WorksheetFile, RandomDamage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& param_info) { return std::string(param_info.param.what); });

}  // namespace
}  // namespace modules
