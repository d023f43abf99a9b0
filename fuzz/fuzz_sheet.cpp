#include "fuzz/fuzz_sheet.h"

#include <algorithm>
#include <array>
#include <memory>

#include "model/cell_record.h"
#include "model/random.h"

namespace fuzz {
namespace {

model::CellAddress Cell(int column, int row, int page = 0) { return formula::MakeAddress(column, row, page); }

}  // namespace

CellBytes CellsOf(model::Worksheet& worksheet) {
  CellBytes cells;
  worksheet.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle h) {
    const std::uint8_t* r = worksheet.cells.MapRecord(h);
    std::vector<std::uint8_t> bytes(r, r + model::RecordSize(r));
    if (model::IsFormulaKind(bytes[model::kKindOffset])) {
      std::fill(bytes.begin() + model::kNextLinkOffset, bytes.begin() + model::kOwnAddressOffset, 0);
    }
    cells[{a.axis1, a.axis2, a.axis3}] = std::move(bytes);
  });
  return cells;
}

void ReadFormulaRecord(InputReader& in, int kind_choice, std::uint8_t* record) {
  static constexpr std::array<model::CellKind, 3> kKinds = {model::CellKind::Formula, model::CellKind::TxtForm,
                                                            model::CellKind::Error};
  std::fill(record, record + formula::kRecordBufferSize, 0);
  model::SetRecordKind(record, kKinds[static_cast<std::size_t>(kind_choice) % kKinds.size()]);
  const Input fixed = in.Bytes(model::kFormulaLengthOffset - model::kFormatOffset);
  std::copy(fixed.begin(), fixed.end(), record + model::kFormatOffset);
  const auto area_length = std::max<std::size_t>(model::kFormulaHeaderSize, in.Byte());
  record[model::kFormulaLengthOffset] = static_cast<std::uint8_t>(area_length);
  const Input area = in.Bytes(area_length);
  std::copy(area.begin(), area.end(), record + model::kFormulaAreaOffset);
  std::uint8_t* text = record + model::kFormulaAreaOffset + area_length;
  const Input text_part = in.Bytes(in.Byte());
  text[0] = static_cast<std::uint8_t>(text_part.size());
  std::copy(text_part.begin(), text_part.end(), text + 1);
}

FuzzSheet::FuzzSheet(std::uint8_t options) {
  if ((options & 3) == 3) {
    separators = {',', ','};  // a configuration file may ask for both
  } else if ((options & 1) != 0) {
    separators = {',', ':'};
  } else if ((options & 2) != 0) {
    separators = {'.', ':'};
  }
  book.settings.view = static_cast<model::View>(1 + ((options >> 2) & 7) % model::kViewCount);
  own = Cell(2, 2);
  book.settings.currentCell = own;
  book.cells.SetErrorReport([](int) {});
  book.names.DefineRangeName("ONE", true, Cell(2, 4), Cell(2, 4));
  book.names.DefineRangeName("TOT", true, Cell(0, 0), Cell(0, 1));
  book.names.DefineRangeName("TOTAL", true, Cell(1, 0), Cell(1, 1));
  book.names.DefineRangeName("PAGES", true, Cell(0, 0, 0), Cell(3, 3, 2));
  model::SetRandomState(0);
}

void FuzzSheet::FillCells() {
  static constexpr std::array<std::string_view, 12> kEntries = {
      "1",         "-2.5",        "'label", "\"right", "=1/0",     "=\"ab\"&\"c\"",
      "=2^0.5",    "=@SUM(A1..B2)", "1E37",  "0.001",  "=@NA",     "=A1+$B$2"};
  int i = 0;
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 6; ++row, ++i) {
      if (i % 5 == 4) continue;  // a few empty cells
      if (i % 7 == 6) {
        book.cells.StoreCell(Cell(column, row), model::CellRecord::Format(2, 0).data());
        continue;
      }
      Enter(Cell(column, row), kEntries[static_cast<std::size_t>(i) % kEntries.size()]);
    }
  }
}

formula::CompileContext FuzzSheet::Compile() const {
  formula::CompileContext context;
  context.separators = separators;
  context.references = const_cast<formula::ModelSheet&>(sheet).References();
  context.report_error = [](int) {};
  return context;
}

formula::TextContext FuzzSheet::Text() const {
  formula::TextContext context;
  context.separators = separators;
  context.references = const_cast<formula::ModelSheet&>(sheet).References();
  return context;
}

formula::CellEntryContext FuzzSheet::Entry() const {
  formula::CellEntryContext context;
  context.compile = Compile();
  context.clock = [] { return model::CalendarDate{2024, 2, 29}; };
  return context;
}

bool FuzzSheet::Enter(const model::CellAddress& at, std::string_view text) {
  std::array<std::uint8_t, formula::kRecordBufferSize> record{};
  if (formula::EnterCellText(text, record.data(), at, Entry()) != 0) return false;
  return book.cells.StoreCell(at, record.data());
}

void FuzzSheet::Prepare(formula::Evaluator& evaluator) {
  model::SetRandomState(0);
  evaluator.SetClock([] { return formula::DateTime{2024, 2, 29, 13, 45, 30}; });
}

FuzzSheet& FilledSheet(std::uint8_t options) {
  constexpr std::uint8_t kOptionBits = 0x1F;  // separators and view
  static std::array<std::unique_ptr<FuzzSheet>, kOptionBits + 1> sheets;
  auto& sheet = sheets[options & kOptionBits];
  if (!sheet) {
    sheet = std::make_unique<FuzzSheet>(options & kOptionBits);
    sheet->FillCells();
  }
  return *sheet;
}

}  // namespace fuzz
