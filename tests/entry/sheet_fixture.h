// A worksheet with the formula engine and recalculation wired together, for
// tests that enter cells by text and look at the results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/model_sheet.h"
#include "formula/recalc.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/worksheet.h"
#include "platform/ems_driver.h"

namespace entry_test {

enum class Memory { kConventional, kExpanded };

class Sheet {
 public:
  // Expanded memory installs the emulated driver; only one such sheet may
  // exist at a time.
  explicit Sheet(formula::BlockScan scan = formula::BlockScan::kFormulaCells,
                 Memory memory = Memory::kConventional)
      : recalc_(sheet_.cells, sheet_.settings, sheet_.modified, Hooks()) {
    recalc_.SetScan(scan);
    if (memory == Memory::kExpanded) {
      expanded_ = platform::InstallEmsDevice(kPoolPages) && sheet_.pool.Setup(kPoolPages);
    }
  }
  ~Sheet() {
    if (expanded_) {
      sheet_.cells.EraseAll();
      sheet_.pool.Release();
      platform::RemoveEmsDevice();
    }
  }
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  bool expanded() const { return expanded_ && sheet_.cells.UsesPool(); }

  static model::CellAddress At(std::string_view text) {
    model::AddressReading reading;
    const bool ok = model::ReadAddress(text, model::View::Front, {}, reading);
    return ok ? reading.address : model::CellAddress{-1, -1, -1};
  }

  // Compiles or converts the text and stores it as it comes, without
  // evaluating and without recalculation. Returns the entry's error position.
  int Put(std::string_view cell, std::string_view text) {
    const model::CellAddress at = At(cell);
    model::CellRecord buffer = Buffer(at);
    const int error = formula::EnterCellText(text, buffer.data(), at, Context());
    if (error == 0) {
      sheet_.cells.StoreCell(at, buffer.data());
    }
    return error;
  }

  // A typed entry: a new formula is evaluated once in the buffer, the record
  // stored, then a partial pass runs for the cell.
  int Enter(std::string_view cell, std::string_view text) {
    const model::CellAddress at = At(cell);
    model::CellRecord buffer = Buffer(at);
    const int error = formula::EnterCellText(text, buffer.data(), at, Context());
    if (error != 0) {
      return error;
    }
    if (model::IsFormulaKind(model::RecordKindByte(buffer.data()))) {
      evaluator_.Evaluate(buffer.data(), at, formula::EvaluationMode::kInBuffer,
                          model::kMaxRecordSize);
    }
    sheet_.cells.StoreCell(at, buffer.data());
    recalc_.Recalculate(at, true);
    return 0;
  }

  void Clear(std::string_view cell) {
    sheet_.cells.ClearCell(At(cell));
    recalc_.Recalculate(At(cell), true);
  }

  const std::uint8_t* Record(std::string_view cell) { return sheet_.cells.FindCell(At(cell)); }
  double Value(std::string_view cell) { return model::RecordValue(Record(cell)).ToDouble(); }
  model::CellKind Kind(std::string_view cell) { return model::RecordKind(Record(cell)); }
  std::uint8_t State(std::string_view cell) { return model::RecalcState(Record(cell)); }
  std::string Contents(std::string_view cell) {
    return formula::ContentsText(Record(cell), At(cell), formula::TextContext{});
  }
  // How often the cell was evaluated by passes since the last call.
  int Evaluated(std::string_view cell) {
    int n = 0;
    for (const model::CellAddress& a : evaluated_) n += a == At(cell) ? 1 : 0;
    return n;
  }
  std::vector<model::CellAddress> TakeEvaluated() { return std::move(evaluated_); }

  model::Worksheet& worksheet() { return sheet_; }
  model::WorksheetSettings& settings() { return sheet_.settings; }
  formula::Recalculation& recalc() { return recalc_; }
  // The lookups' index in the passes (on by default).
  void SetLookupIndex(bool on) { lookupIndex_ = on; }
  const std::vector<int>& errors() const { return errors_; }
  int waits_shown() const { return waitsShown_; }
  int waits_removed() const { return waitsRemoved_; }

 private:
  formula::Recalculation::Hooks Hooks() {
    formula::Recalculation::Hooks hooks;
    hooks.evaluate = [this](const model::CellAddress& own) {
      evaluated_.push_back(own);
      evaluator_.Evaluate(sheet_.cells.FindCell(own), own,
                          formula::EvaluationMode::kInPlace);
    };
    hooks.wait = [this](bool shown) { (shown ? waitsShown_ : waitsRemoved_)++; };
    hooks.report = [this](int error) { errors_.push_back(error); };
    hooks.pass = [this](bool running) { evaluator_.lookups().SetActive(running && lookupIndex_); };
    return hooks;
  }

  // The entry buffer: the target's format byte, setup index and decimals.
  model::CellRecord Buffer(const model::CellAddress& at) {
    const std::uint8_t* current = sheet_.cells.FindCell(at);
    model::CellRecord buffer;
    model::SetRecordFormat(buffer.data(), model::RecordFormat(current));
    model::SetRecordSetupIndex(buffer.data(), model::RecordSetupIndex(current));
    model::SetRecordDecimals(buffer.data(), model::RecordDecimals(current));
    return buffer;
  }

  formula::CellEntryContext Context() const {
    formula::CellEntryContext context;
    context.labelPrefix = sheet_.settings.DefaultLabelPrefix();
    context.clock = [] { return model::CalendarDate{1993, 6, 15}; };
    return context;
  }

  static constexpr int kPoolPages = 64;

  model::Worksheet sheet_;
  bool expanded_ = false;
  formula::ModelSheet engineView_{sheet_};
  formula::Evaluator evaluator_{engineView_};
  formula::Recalculation recalc_;
  std::vector<model::CellAddress> evaluated_;
  std::vector<int> errors_;
  int waitsShown_ = 0;
  int waitsRemoved_ = 0;
  bool lookupIndex_ = true;
};

}  // namespace entry_test
