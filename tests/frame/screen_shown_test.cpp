// When the screen is shown. The gate holds a present back while the next key
// is already waiting (played back, typed ahead, scripted) and shows it before
// the key source waits for the keyboard, before a beep and when the input
// ends. A macro loop of entries shows the screen a fixed number of times
// however long it runs, with the screen update switch on or off, and what it
// finally shows is the screen drawn afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frame/key_source.h"
#include "frame/macro_runtime.h"
#include "frame/main_loop.h"
#include "frame/present_gate.h"
#include "frame/program.h"
#include "frame/ready_screen.h"
#include "macro/key_names.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"
#include "tests/setup/temp_folder.h"

namespace {

using platform::KeyPair;

struct GateTest : testing::Test {
  platform::VirtualConsole console;
  display::MouseTable mouse;
  frame::PresentGate gate{console};
  frame::KeySource keys{gate, mouse};

  void SetUp() override {
    gate.SetKeysWaiting([this] { return keys.KeysWaiting(); });
    keys.SetPresentGate(&gate);
  }
  KeyPair Read() {
    KeyPair key;
    EXPECT_TRUE(keys.ReadKey(key));
    return key;
  }
  void Play(char key) { keys.PlayKeys({KeyPair{static_cast<std::uint8_t>(key), false}}); }
};

TEST_F(GateTest, HoldsTheScreenBackWhileTheNextKeyWaitsAndShowsItBeforeTheKeyboard) {
  console.AddKeys({KeyPair{'k', false}});
  Play('a');
  gate.Present();
  EXPECT_EQ(console.Presents(), 0);
  EXPECT_TRUE(gate.HeldBack());
  EXPECT_EQ(Read(), (KeyPair{'a', false}));
  EXPECT_EQ(console.Presents(), 0) << "a played key needs no screen";
  // The keyboard comes next: the screen held back is shown before it.
  EXPECT_EQ(Read(), (KeyPair{'k', false}));
  EXPECT_EQ(console.Presents(), 1);
  EXPECT_FALSE(gate.HeldBack());
  // Nothing waits: shown at once.
  gate.Present();
  EXPECT_EQ(console.Presents(), 2);
  // A beep goes with what is on the screen.
  Play('b');
  gate.Present();
  gate.Beep();
  EXPECT_EQ(console.Presents(), 3);
  EXPECT_EQ(console.Beeps(), 1);
  EXPECT_EQ(Read(), (KeyPair{'b', false}));
}

TEST_F(GateTest, AKeyScriptIsReadWithoutShowingAndTheEndOfItShowsTheLastScreen) {
  keys.SetScriptedKeyboard(true);
  console.AddKeys({KeyPair{'m', false}, KeyPair{'n', false}});
  gate.Present();
  EXPECT_EQ(Read(), (KeyPair{'m', false}));
  gate.Present();
  EXPECT_EQ(Read(), (KeyPair{'n', false}));
  EXPECT_EQ(console.Presents(), 0);
  gate.Present();
  KeyPair key;
  EXPECT_FALSE(keys.ReadKey(key));
  EXPECT_EQ(console.Presents(), 1);
  // Once the input has ended nothing waits any more.
  gate.Present();
  EXPECT_EQ(console.Presents(), 2);
}

// After the first key of an entry: do the keys still queued finish it
// without another key being read?
TEST_F(GateTest, AnEntryIsQueuedWhenCharactersEndInEnter) {
  struct Case {
    std::vector<KeyPair> keys;
    bool queued;
  };
  const KeyPair enter = macro::kKeyEnter;
  const Case cases[] = {
      {{KeyPair{'5', false}, enter}, true},
      {{KeyPair{'5', false}, KeyPair{'6', false}, enter, macro::kKeyDown}, true},
      {{KeyPair{'5', false}, macro::kKeyDown}, false},
      {{KeyPair{'5', false}, macro::kKeyEsc, enter}, false},
      {{KeyPair{'5', false}, macro::kKeyBkSp, enter}, false},
      {{KeyPair{'5', false}, KeyPair{'6', false}}, false},
      {{KeyPair{'5', false}}, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    keys.PlayKeys(c.keys);
    Read();
    EXPECT_EQ(keys.EntryQueued(), c.queued) << "case " << row++;
    keys.ResetKeySource();
  }
}

// The program on the virtual console running a loop that enters a number
// (A1) and counts (B1, C1); with the update switch off it switches the
// screen update off first. A headless run's keys: nobody watches, so
// nothing is shown on time.
struct LoopRun {
  platform::VirtualConsole console;
  frame::Program program{console};
  int presents = 0;
  std::vector<std::string> shown;

  LoopRun(const testing_files::TempFolder& folder, int iterations, bool update) {
    program.state.config = setup::BuiltInConfig();
    frame::MakeWorksheetWindow(program);
    frame::RedrawWorksheet(program);
    program.keys.SetScriptedKeyboard(true);
    program.macros->EndInputWithMacros();
    const std::string file = folder.Path("LOOP.TBM");
    {
      std::ofstream out(file, std::ios::binary);
      if (!update) out << "#UPDATE 0\n";
      out << "#ASSIGN B1,0\n#FOR C1,1," << iterations << ",1\n#INC B1\n'5<Enter>\n#NEXT\n";
    }
    const int before = console.Presents();
    EXPECT_TRUE(program.macros->StartMacro(file));
    frame::RunMainLoop(program);
    presents = console.Presents() - before;
    shown = console.TextDump();
  }
  // The screen drawn afresh from the worksheet, as the ready state shows it.
  std::vector<std::string> DrawnAfresh() {
    frame::RedrawWorksheet(program);
    frame::WriteReadyRows(program);
    console.Present();
    return console.TextDump();
  }
};

TEST(MacroLoopScreen, ALoopShowsTheScreenAsOftenHoweverLongItRunsAndEndsOnTheScreenDrawnAfresh) {
  testing_files::TempFolder folder;
  for (const bool update : {true, false}) {
    const LoopRun short_loop(folder, 3, update);
    LoopRun long_loop(folder, 300, update);
    EXPECT_EQ(short_loop.presents, long_loop.presents) << "update " << update;
    EXPECT_LE(long_loop.presents, 1) << "update " << update;
    EXPECT_EQ(long_loop.shown, long_loop.DrawnAfresh()) << "update " << update;
    ASSERT_GE(long_loop.shown.size(), 5u);
    EXPECT_NE(long_loop.shown[0].find("A1"), std::string::npos) << long_loop.shown[0];
    // The first row of cells: A1 typed, B1 counted.
    EXPECT_NE(long_loop.shown[4].find("5"), std::string::npos) << long_loop.shown[4];
    EXPECT_NE(long_loop.shown[4].find("300"), std::string::npos) << long_loop.shown[4];
  }
}

}  // namespace
