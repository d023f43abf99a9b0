// The interpreter against a host of its own: cells in a map, keys from
// lists, the screen in memory. Cases that the headless runs cannot reach:
// a break at the one moment a loop is re-entered, and what it leaves behind.
#include "macro/interpreter.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <tuple>

#include "macro/key_names.h"

namespace macro {
namespace {

class FakeHost : public MacroHost {
 public:
  std::map<std::string, std::string> files;
  std::map<std::tuple<int, int, int>, double> numbers;
  // Keys seen by the check before each line, by the check's count (1-based).
  std::map<int, platform::KeyPair> typed_at_check;
  std::deque<platform::KeyPair> keys;
  int checks = 0;
  std::vector<int> errors;

  bool ReadMacroFile(const std::string& name, std::string& text) override {
    auto found = files.find(name);
    if (found == files.end()) return false;
    text = found->second;
    return true;
  }
  bool MacroFileExists(const std::string& name) override { return files.count(name) != 0; }
  void PlayKeys(const std::vector<platform::KeyPair>&) override {}
  bool TakeWaitingKey(platform::KeyPair& key) override {
    auto found = typed_at_check.find(++checks);
    if (found == typed_at_check.end()) return false;
    key = found->second;
    return true;
  }
  bool ReadKey(platform::KeyPair& key) override {
    if (keys.empty()) return false;
    key = keys.front();
    keys.pop_front();
    return true;
  }
  bool ReadMenuKey(std::uint8_t& code) override {
    platform::KeyPair key;
    if (!ReadKey(key)) return false;
    code = FoldKey(key);
    return true;
  }
  bool ReadKeyWithoutMacros(platform::KeyPair& key) override { return ReadKey(key); }
  ui::ScreenLayer& Layer() override { return layer_; }
  ui::WindowStack& Windows() override { return windows_; }
  ui::MenuLibrary& Menus() override { return menus_; }
  MacroColours Colours() override { return {}; }
  void SetMenuMouse() override {}
  void Present() override {}
  void RedrawScreen() override {}
  void SetScreenUpdate(bool) override {}
  void SetCursor(int, int) override {}
  void Note(std::string_view) override {}
  // Cells are named by one letter and one digit: A1 is (0, 0, 0).
  bool ReadCell(std::string_view text, MacroCell& cell) override {
    if (text.size() != 2 || text[0] < 'A' || text[0] > 'Z' || text[1] < '1' || text[1] > '9') return false;
    cell = MacroCell{text[0] - 'A', text[1] - '1', 0};
    return true;
  }
  bool CellNumber(const MacroCell& cell, double& value) override {
    auto found = numbers.find(Key(cell));
    if (found == numbers.end()) return false;
    value = found->second;
    return true;
  }
  void SetCellNumber(const MacroCell& cell, double value) override { numbers[Key(cell)] = value; }
  void StoreCellText(const MacroCell& cell, std::string_view text) override {
    double value = 0;
    if (ReadNumber(text, value)) numbers[Key(cell)] = value;
  }
  void StoreCellEntry(const MacroCell& cell, std::string_view text) override { StoreCellText(cell, text); }
  std::string CellContentsText(const MacroCell&, bool& formula) override {
    formula = false;
    return {};
  }
  void MovePointer(int, int, int) override {}
  std::optional<Argument> Evaluate(std::string_view) override { return std::nullopt; }
  bool Condition(std::string_view formula, bool& compiled) override {
    compiled = true;
    return formula != "0";
  }
  LineOutput EditLine(const LineInput&) override { return {}; }
  int Choose(std::string_view, const std::array<std::string_view, 4>&, int cancel_value) override { return cancel_value; }
  bool AskString(std::string_view, std::string_view, int, std::string&) override { return true; }
  void ShowError(int number) override { errors.push_back(number); }
  void ShowFileError() override {}
  void ShowHelp() override {}
  void SetHelpTopic(std::uint16_t) override {}
  void UseHelpFile(const std::string&) override {}
  bool Print(std::string_view, bool) override { return true; }
  void OpenEditor(const std::string&, int) override {}

  double Number(std::string_view cell) {
    MacroCell address;
    ReadCell(cell, address);
    return numbers.count(Key(address)) != 0 ? numbers[Key(address)] : -1;
  }

 private:
  static std::tuple<int, int, int> Key(const MacroCell& cell) { return {cell.axis1, cell.axis2, cell.axis3}; }
  platform::ScreenGrid grid_{25};
  ui::ScreenLayer layer_{grid_};
  ui::WindowStack windows_{layer_};
  ui::MenuLibrary menus_{layer_};
};

// The checks before lines run: 1 FOR, 2 WAIT, 3 NEXT, 4 the FOR again as a
// re-entry. A break at check 4 stops the macro between NEXT and the FOR it
// leads back to; the next macro's FOR starts afresh instead of stepping.
TEST(MacroInterpreter, ABreakBetweenNextAndItsForLeavesNoReentryBehind) {
  FakeHost host;
  host.files["LOOP.TBM"] = "#FOR A1,5,9,1\n#WAIT 1,1,\"w\"\n#NEXT\n";
  host.files["FRESH.TBM"] = "#FOR B1,1,3,1\n#WAIT 1,1,\"w\"\n#NEXT\n";
  host.typed_at_check[4] = kKeyCtrlBreak;
  host.keys = {platform::KeyPair{'x', false}};
  MacroInterpreter interpreter(host);
  ASSERT_TRUE(interpreter.StartMacro("LOOP"));
  interpreter.InterpretMacro();
  EXPECT_FALSE(interpreter.Running());
  ASSERT_TRUE(interpreter.LastFailure().has_value());
  EXPECT_EQ(interpreter.LastFailure()->error, kBrokenOff);
  EXPECT_EQ(host.Number("A1"), 5);

  ASSERT_TRUE(interpreter.StartMacro("FRESH"));
  interpreter.InterpretMacro();  // the WAIT finds no key: the macro ends there
  EXPECT_EQ(host.Number("B1"), 1);
}

// Ctrl+F3 breaks only with the break switch on; the request does not
// outlive the macro.
TEST(MacroInterpreter, CtrlF3BreaksOnlyWithTheBreakSwitchOn) {
  for (const bool on : {false, true}) {
    FakeHost host;
    host.files["M.TBM"] = std::string(on ? "#BREAK 1\n" : "#BREAK 0\n") + "#ASSIGN A1,1\n#ASSIGN A2,2\n";
    host.typed_at_check[2] = kKeyCtrlF3;
    MacroInterpreter interpreter(host);
    ASSERT_TRUE(interpreter.StartMacro("M"));
    interpreter.InterpretMacro();
    EXPECT_FALSE(interpreter.Running());
    EXPECT_EQ(host.Number("A2"), on ? -1 : 2) << on;
    EXPECT_FALSE(interpreter.BreakPending());
  }
}

// A file with no line to run starts nothing; a fifth level stops them all.
TEST(MacroInterpreter, EmptyFilesStartNothingAndAFifthLevelStopsEveryMacro) {
  FakeHost host;
  host.files["EMPTY.TBM"] = "! only a comment\n\n";
  host.files["M.TBM"] = "#ASSIGN A1,1\n";
  MacroInterpreter interpreter(host);
  EXPECT_FALSE(interpreter.StartMacro("EMPTY"));
  EXPECT_FALSE(interpreter.Running());
  for (int level = 1; level <= 4; ++level) ASSERT_TRUE(interpreter.StartMacro("M")) << level;
  EXPECT_EQ(interpreter.Level(), 4u);
  EXPECT_FALSE(interpreter.StartMacro("M"));
  EXPECT_FALSE(interpreter.Running());
  EXPECT_EQ(host.errors, std::vector<int>{kLevelsTooDeepError});
}

}  // namespace
}  // namespace macro
