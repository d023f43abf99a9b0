// A worksheet for the block tests, with short ways to put and read cells by
// address text in the front view ("B3" is page 1, "B3;2" page 2).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/worksheet.h"
#include "real/real.h"

namespace blocks::testing {

inline model::CellAddress At(std::string_view text) {
  model::AddressReading reading;
  EXPECT_TRUE(model::ReadAddress(text, model::View::Front, model::CellAddress{0, 0, 0}, reading)) << text;
  return reading.address;
}
inline model::Block Range(std::string_view first, std::string_view last) { return {At(first), At(last)}; }
inline std::string Text(model::CellAddress a) { return model::AddressText(a, model::View::Front); }

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.cells.SetErrorReport([this](int error) { errors.push_back(error); });
  }

  void PutNumber(std::string_view at, double value, std::uint8_t format = 0) {
    ASSERT_TRUE(sheet.cells.StoreCell(At(at), model::CellRecord::Number(real::Real::FromDouble(value), format).data()));
  }
  void PutLabel(std::string_view at, std::string_view label, std::uint8_t format = 0) {
    ASSERT_TRUE(sheet.cells.StoreCell(At(at), model::CellRecord::Label(label, format).data()));
  }
  const std::uint8_t* Cell(std::string_view at) { return sheet.cells.FindCell(At(at)); }
  model::CellKind Kind(std::string_view at) { return model::RecordKind(Cell(at)); }
  double Number(std::string_view at) { return model::RecordValue(Cell(at)).ToDouble(); }
  std::string Label(std::string_view at) { return std::string(model::RecordText(Cell(at))); }
  std::uint8_t Format(std::string_view at) { return model::RecordFormat(Cell(at)); }

  // The addresses of every stored cell, sorted as texts.
  std::vector<std::string> Cells() {
    std::vector<std::string> out;
    sheet.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle) { out.push_back(Text(a)); });
    std::sort(out.begin(), out.end());
    return out;
  }

  model::Worksheet sheet;
  std::vector<int> errors;
};

}  // namespace blocks::testing
