// Import of our own worksheet file (type 6): a password-protected file asks
// for its password; a wrong one or Esc imports nothing.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "formula/recalc.h"
#include "frame/modules/exchange/exchange_commands.h"
#include "frame/modules/exchange/file_types.h"
#include "frame/modules/worksheet_file.h"
#include "tests/exchange/exchange_fixture.h"
#include "tests/setup/temp_folder.h"

namespace exchange {
namespace {

class WorksheetImport : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    state.ask_password = [this](std::string_view, modules::PasswordText& password) {
      ++asked;
      if (answers.empty()) return true;
      password.Assign(answers.front());
      answers.pop_front();
      return false;
    };
    InstallExchangeEntries(state, {});
    modules::PasswordText password;
    password.Assign("k");
    model::Worksheet source;
    source.cells.StoreCell(At("B3"), model::CellRecord::Number(real::Real::FromDouble(42)).data());
    ASSERT_EQ(modules::WriteWorksheetFile(folder.Path("PART.TBS"), source, {}, std::nullopt, &password,
                                          modules::KeyDerivationCost{1, modules::kMinKeyMemoryKib}),
              0);
  }
  void Import() { state.entries.import_file(folder.Path("part.tbs"), static_cast<int>(FileType::kWorksheet)); }

  std::deque<std::string> answers;
  int asked = 0;
  testing_files::TempFolder folder;
};

TEST_F(WorksheetImport, AProtectedFileAsksForItsPassword) {
  answers = {"wrong"};
  Import();
  EXPECT_EQ(errors, std::vector<int>{modules::kWrongPasswordError});
  EXPECT_EQ(model::RecordKindByte(Cell("B3")), 0);
  Import();  // Esc at the question: nothing, and nothing said
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(model::RecordKindByte(Cell("B3")), 0);
  answers = {"k"};
  Import();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Value("B3"), 42);
}

}  // namespace
}  // namespace exchange
