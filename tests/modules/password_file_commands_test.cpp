// The save, retrieve and combine entries with password-protected
// files: the name's password mark, the two questions of a save, and that a
// refused or cancelled password changes nothing (worksheet, file name,
// modified flag, file on disk).
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "formula/recalc.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/file_list_action.h"
#include "model/cell_record.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "tests/modules/reported_errors.h"
#include "tests/setup/temp_folder.h"

namespace modules {
namespace {

using testing_files::TempFolder;

// An answer to a password question: the text typed, or Esc.
struct Answer {
  const char* text;
  bool esc = false;
};

class PasswordFiles : public testing::Test {
 protected:
  void SetUp() override {
    state.read_key = KeysNotingErrors(console, errors);
    state.ask_password = [this](std::string_view prompt, PasswordText& password) {
      prompts.emplace_back(prompt);
      if (answers.empty()) return true;
      const Answer answer = answers.front();
      answers.pop_front();
      if (!answer.esc) password.Assign(answer.text);
      return answer.esc;
    };
    InstallFileCommands(state);
    state.entries.new_worksheet(kNewWorksheetAtStart);
    Label({0, 0, 0}, "'pay rise for Smith");
    Number({1, 2, 0}, 42);
  }

  void Label(model::CellAddress a, const std::string& text) {
    state.worksheet.cells.StoreCell(a, model::CellRecord::Label(text, 0x80).data());
  }
  void Number(model::CellAddress a, double v) {
    state.worksheet.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromDouble(v)).data());
  }
  double Value(model::CellAddress a) { return model::RecordValue(state.worksheet.cells.FindCell(a)).ToDouble(); }
  bool Empty(model::CellAddress a) { return model::RecordKindByte(state.worksheet.cells.FindCell(a)) == 0; }

  void Save(const std::string& name, std::initializer_list<Answer> typed) {
    answers.assign(typed);
    prompts.clear();
    state.entries.save(name, formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  }
  void Retrieve(const std::string& name, std::initializer_list<Answer> typed) {
    answers.assign(typed);
    prompts.clear();
    state.entries.retrieve(name, kRetrieveCommand);
  }
  std::vector<std::uint8_t> Bytes(const std::string& name) { return folder.Read(name); }

  platform::VirtualConsole console;
  ProgramState state{console};
  std::vector<int> errors;
  std::deque<Answer> answers;
  std::vector<std::string> prompts;
  TempFolder folder;
};

TEST(PasswordMark, IsABlankAndPAfterAName) {
  struct Case {
    const char* typed;
    const char* name;
    bool marked;
  };
  for (const Case& c : {Case{"BOOK p", "BOOK", true}, Case{"book P", "book", true}, Case{"book.tbs p  ", "book.tbs", true},
                        Case{"a b p", "a b", true}, Case{"book  p", "book", true}, Case{"bookp", "bookp", false},
                        Case{"book", "book", false}, Case{" p", " p", false}, Case{"p", "p", false},
                        Case{"book pp", "book pp", false}, Case{"", "", false}}) {
    bool marked = false;
    EXPECT_EQ(SplitPasswordMark(c.typed, marked), c.name) << c.typed;
    EXPECT_EQ(marked, c.marked) << c.typed;
  }
}

TEST(PasswordFileDetails, TheFileListTellsAProtectedWorksheetApart) {
  platform::DirectoryEntry entry;
  entry.name = "BOOK.TBS";
  const std::vector<std::uint8_t> head(kEncryptedWorksheetMagic.begin(), kEncryptedWorksheetMagic.end());
  const std::vector<std::string> lines = FileDetailLines(entry, "/tmp", head);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(kLockedWorksheetKind), std::string::npos) << lines.back();
}

TEST_F(PasswordFiles, SaveAsksTwiceThenRetrieveAsksOnceAndGivesTheSameCells) {
  Save(folder.Path("pay p"), {{"s3cret"}, {"s3cret"}});
  EXPECT_EQ(prompts, (std::vector<std::string>{std::string(kFilePasswordPrompt), std::string(kVerifyPasswordPrompt)}));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(state.file_password);
  EXPECT_EQ(state.last_file_name, folder.Path("pay"));
  EXPECT_FALSE(state.worksheet.modified);
  const std::vector<std::uint8_t> bytes = Bytes("pay.TBS");
  ASSERT_TRUE(StartsEncryptedWorksheet(bytes));
  const std::string_view text = "pay rise for Smith";
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()), bytes.end());

  state.entries.new_worksheet(kNewWorksheetFromErase);
  EXPECT_FALSE(state.file_password);
  Retrieve(folder.Path("pay"), {{"s3cret"}});
  EXPECT_EQ(prompts, std::vector<std::string>{std::string(kFilePasswordPrompt)});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Value({1, 2, 0}), 42);
  EXPECT_FALSE(Empty({0, 0, 0}));
  EXPECT_TRUE(state.file_password) << "the next save offers the mark again";

  // Saved under the name alone, the file has no password any more.
  Save(folder.Path("pay"), {});
  EXPECT_TRUE(prompts.empty());
  EXPECT_FALSE(state.file_password);
  EXPECT_FALSE(StartsEncryptedWorksheet(Bytes("pay.TBS")));
}

TEST_F(PasswordFiles, AWrongOrCancelledPasswordChangesNothing) {
  Save(folder.Path("pay p"), {{"s3cret"}, {"s3cret"}});
  state.entries.new_worksheet(kNewWorksheetFromErase);
  Number({5, 5, 5}, 7);
  state.last_file_name = "other";
  state.worksheet.modified = true;
  struct Case {
    Answer answer;
    std::vector<int> errors;
  };
  for (const Case& c : {Case{{"S3CRET"}, {kWrongPasswordError}}, Case{{""}, {kWrongPasswordError}},
                        Case{{"", true}, {}}}) {
    errors.clear();
    Retrieve(folder.Path("pay"), {c.answer});
    EXPECT_EQ(errors, c.errors) << c.answer.text;
    EXPECT_EQ(Value({5, 5, 5}), 7);
    EXPECT_TRUE(Empty({1, 2, 0}));
    EXPECT_EQ(state.last_file_name, "other");
    EXPECT_TRUE(state.worksheet.modified);
    EXPECT_FALSE(state.file_password);
  }
}

TEST_F(PasswordFiles, ASaveRefusedAtItsQuestionsWritesNothing) {
  Save(folder.Path("old"), {});
  const std::vector<std::uint8_t> old = Bytes("old.TBS");
  Number({1, 2, 0}, 43);
  state.worksheet.modified = true;
  struct Case {
    const char* what;
    std::vector<Answer> typed;
    std::vector<int> errors;
  };
  const Case cases[] = {
      {"the two differ", {{"one"}, {"two"}}, {kPasswordsDifferError}},
      {"differ in case", {{"abc"}, {"ABC"}}, {kPasswordsDifferError}},
      {"empty", {{""}}, {kPasswordNeededError}},
      {"Esc at the first", {{"", true}}, {}},
      {"Esc at the second", {{"one"}, {"", true}}, {}},
  };
  for (const Case& c : cases) {
    errors.clear();
    for (const char* name : {"old p", "new p"}) {
      answers.assign(c.typed.begin(), c.typed.end());
      state.entries.save(folder.Path(name), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
    }
    EXPECT_EQ(errors.size(), 2 * c.errors.size()) << c.what;
    EXPECT_EQ(Bytes("old.TBS"), old) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("new.TBS"))) << c.what;
    EXPECT_TRUE(state.worksheet.modified) << c.what;
    EXPECT_FALSE(state.file_password) << c.what;
    answers.clear();
  }
}

TEST_F(PasswordFiles, CombineAsksForThePassword) {
  Save(folder.Path("part p"), {{"k"}, {"k"}});
  state.entries.new_worksheet(kNewWorksheetFromErase);

  answers.assign({{"wrong"}});
  state.entries.combine(folder.Path("part"), kCombineEntireFile);
  EXPECT_EQ(errors, std::vector<int>{kWrongPasswordError});
  EXPECT_TRUE(Empty({1, 2, 0}));

  answers.assign({{"k"}});
  state.entries.combine(folder.Path("part"), kCombineEntireFile);
  EXPECT_EQ(Value({1, 2, 0}), 42);

}

TEST_F(PasswordFiles, ARunWithoutQuestionsRefusesProtectedFiles) {
  Save(folder.Path("pay p"), {{"s3cret"}, {"s3cret"}});
  state.ask_password = nullptr;
  state.entries.new_worksheet(kNewWorksheetFromErase);
  state.entries.retrieve(folder.Path("pay"), kRetrieveCommand);
  state.entries.save(folder.Path("other p"), formula::kWholeWorksheet.first, formula::kWholeWorksheet.last);
  EXPECT_EQ(errors, (std::vector<int>{kPasswordNeededError, kPasswordNeededError}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("other.TBS")));
}

}  // namespace
}  // namespace modules
