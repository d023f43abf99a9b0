// Faults on purpose: each write, flush, rename and read of a save and a
// retrieve made to fail in turn through the file services' fault switch,
// and each allocation of the record memory during a retrieve through the
// heap's. The file on disk must be the old one or the new one and nothing
// else, and the worksheet in memory unchanged, or told "Not Enough Memory".
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "platform/file_services.h"
#include "tests/modules/worksheet_file_cells.h"
#include "tests/setup/temp_folder.h"

namespace modules {
namespace {

using platform::FileStep;

// `pages` pages of 100 x 100 numbers, a label and a formula on each.
void Fill(model::Worksheet& ws, int pages) {
  const std::vector<std::uint8_t> tokens = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0, 0, 21};
  for (std::int16_t p = 0; p < pages; ++p) {
    for (std::int16_t c = 0; c < 100; ++c)
      for (std::int16_t r = 0; r < 100; ++r)
        ws.cells.StoreCell({c, r, p}, model::CellRecord::Number(real::Real::FromInt(p * 10000 + c * 100 + r)).data());
    ws.cells.StoreCell({0, 100, p}, model::CellRecord::Label("'total", 0x80).data());
    ws.cells.StoreCell({1, 100, p}, model::CellRecord::Formula(model::CellKind::Formula, tokens).data());
  }
}

class FaultedFiles : public testing::Test {
 protected:
  void SetUp() override {
    Fill(ws, 8);  // a file of several of the pieces a save writes
    model::Worksheet small;
    Fill(small, 1);
    ASSERT_TRUE(EncodeWorksheetFile(small, extras, std::nullopt, old_bytes));
    ASSERT_TRUE(EncodeWorksheetFile(ws, extras, std::nullopt, new_bytes));
  }
  void TearDown() override { platform::SetWriteFaultHook({}); }

  model::Worksheet ws;
  WorksheetExtras extras;
  std::vector<std::uint8_t> old_bytes;
  std::vector<std::uint8_t> new_bytes;
  testing_files::TempFolder folder;
};

TEST_F(FaultedFiles, EachFailedStepOfASaveLeavesTheOldFileOrTheNew) {
  const auto cells = CellBytes(ws);
  for (FileStep step : {FileStep::kCreate, FileStep::kWrite, FileStep::kFlush, FileStep::kRename}) {
    int failures = 0;
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 100) << "the save never got through";
      folder.Write("SHEET.TBS", old_bytes);
      ws.modified = true;
      platform::SetWriteFaultHook(platform::FailNthStep(step, n));
      const int error = WriteWorksheetFile(folder.Path("SHEET.TBS"), ws, extras, std::nullopt);
      platform::SetWriteFaultHook({});
      EXPECT_EQ(folder.Names(), std::vector<std::string>{"SHEET.TBS"}) << "nothing else is left";
      EXPECT_TRUE(ws.modified);
      if (error == 0) {
        EXPECT_EQ(folder.Read("SHEET.TBS"), new_bytes);
        break;
      }
      ++failures;
      EXPECT_TRUE(error == 44 || error == 53) << error;
      EXPECT_EQ(folder.Read("SHEET.TBS"), old_bytes) << "step " << static_cast<int>(step) << ", fault " << n;
    }
    EXPECT_EQ(CellBytes(ws), cells);
    // Every piece of the body and the header written at the end are writes of their own.
    if (step == FileStep::kWrite) {
      EXPECT_GE(failures, 3);
    }
  }
}

TEST_F(FaultedFiles, EachFailedReadOfARetrieveLeavesTheWorksheet) {
  ASSERT_EQ(WriteWorksheetFile(folder.Path("SHEET.TBS"), ws, extras, std::nullopt), 0);
  model::Worksheet back;
  back.cells.StoreCell({5, 5, 5}, model::CellRecord::Number(real::Real::FromInt(7)).data());
  const auto before = CellBytes(back);
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "the retrieve never got through";
    platform::SetWriteFaultHook(platform::FailNthStep(FileStep::kRead, n));
    WorksheetFileContents contents;
    const int error = ReadWorksheetFile(folder.Path("SHEET.TBS"), contents);
    platform::SetWriteFaultHook({});
    if (error == 0) {
      WorksheetExtras back_extras;
      ASSERT_TRUE(ApplyWorksheetFile(contents, back, back_extras));
      EXPECT_EQ(CellBytes(back), CellBytes(ws));
      break;
    }
    EXPECT_EQ(error, 43) << "Disk Read Error";
    EXPECT_EQ(CellBytes(back), before);
  }
}

TEST_F(FaultedFiles, EachFailedAllocationOfARetrieveReportsNotEnoughMemory) {
  // A few hundred cells, some on far pages for index nodes of every level.
  model::Worksheet small;
  for (std::int16_t c = 0; c < 100; ++c) {
    small.cells.StoreCell({c, 0, 0}, model::CellRecord::Number(real::Real::FromInt(c)).data());
    small.cells.StoreCell({c, c, static_cast<std::int16_t>(5 * c)}, model::CellRecord::Label("'x").data());
  }
  ws.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle h) {
    if (a.axis2 == 100 && a.axis3 < 3) small.cells.StoreCell(a, ws.cells.MapRecord(h));
  });
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(EncodeWorksheetFile(small, extras, std::nullopt, bytes));
  WorksheetFileContents contents;
  ASSERT_EQ(DecodeWorksheetFile(bytes, contents), WorksheetFileError::kNone);
  const auto expected = CellBytes(small);
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100000) << "the retrieve never got through";
    model::Worksheet back;
    std::vector<int> reported;
    back.cells.SetErrorReport([&](int error) { reported.push_back(error); });
    back.heap.SetFaultHook(model::ConventionalHeap::FailNthAllocation(n));
    WorksheetExtras back_extras;
    const bool stored = ApplyWorksheetFile(contents, back, back_extras);
    back.heap.SetFaultHook({});
    if (stored) {
      EXPECT_EQ(CellBytes(back), expected);
      EXPECT_TRUE(reported.empty());
      break;
    }
    ASSERT_EQ(reported, std::vector<int>{1}) << "Not Enough Memory, once, at allocation " << n;
  }
}

}  // namespace
}  // namespace modules
