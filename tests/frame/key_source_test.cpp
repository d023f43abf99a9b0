#include "frame/key_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "macro/key_names.h"
#include "platform/virtual_console.h"

namespace {

using platform::KeyPair;

struct KeySourceTest : ::testing::Test {
  platform::VirtualConsole console;
  display::MouseTable mouse;
  frame::KeySource keys{console, mouse};
  int helps = 0;
  bool macro_running = false;

  void SetUp() override {
    frame::KeySource::Hooks hooks;
    hooks.show_help = [this] { ++helps; };
    hooks.macro_running = [this] { return macro_running; };
    keys.SetHooks(hooks);
  }
  KeyPair Read() {
    KeyPair key;
    EXPECT_TRUE(keys.ReadKey(key));
    return key;
  }
};

TEST_F(KeySourceTest, PlaybackComesBeforeTheKeyboardAndEndsAfterTheLastKey) {
  console.AddKeys({KeyPair{'k', false}});
  ASSERT_TRUE(keys.QueueKey(KeyPair{'a', false}));
  ASSERT_TRUE(keys.QueueKey(macro::kKeyF1));
  keys.StartPlayback();
  EXPECT_EQ(Read(), (KeyPair{'a', false}));
  EXPECT_EQ(Read(), macro::kKeyF1);
  EXPECT_EQ(helps, 0) << "played-back keys are not acted on";
  EXPECT_FALSE(keys.Playback());
  EXPECT_EQ(Read(), (KeyPair{'k', false}));
  KeyPair key;
  EXPECT_FALSE(keys.ReadKey(key)) << "input has ended";
}

TEST_F(KeySourceTest, TheQueueHoldsExactlyItsSize) {
  for (std::size_t i = 0; i < frame::kKeyQueueSize; ++i) ASSERT_TRUE(keys.QueueKey(KeyPair{'x', false}));
  EXPECT_FALSE(keys.QueueKey(KeyPair{'y', false}));
  EXPECT_EQ(keys.QueuedCount(), frame::kKeyQueueSize);
  keys.ResetKeySource();
  EXPECT_EQ(keys.QueuedCount(), 0u);
}

TEST_F(KeySourceTest, GlobalKeysAreActedOnAndStillReturned) {
  console.AddKeys({macro::kKeyF1, macro::kKeyIns, macro::kKeyCtrlF3, macro::kKeyCtrlF3, macro::kKeyF1});
  console.Grid().SetCursorShape(platform::CursorShape::Block);
  EXPECT_EQ(Read(), macro::kKeyF1);
  EXPECT_EQ(helps, 1);
  EXPECT_EQ(Read(), macro::kKeyIns);
  EXPECT_TRUE(keys.InsertMode());
  EXPECT_EQ(console.Grid().Shape(), platform::CursorShape::Underline);
  EXPECT_EQ(Read(), macro::kKeyCtrlF3);
  EXPECT_FALSE(keys.BreakRequested()) << "no macro runs";
  macro_running = true;
  EXPECT_EQ(Read(), macro::kKeyCtrlF3);
  EXPECT_TRUE(keys.BreakRequested());
  // The menu key reader keeps F1 for the menu.
  std::uint8_t code = 0;
  ASSERT_TRUE(keys.ReadMenuKey(code));
  EXPECT_EQ(code, macro::kCodeF1);
  EXPECT_EQ(helps, 1);
  EXPECT_TRUE(keys.HelpAllowed());
}

TEST_F(KeySourceTest, InsertKeepsAHiddenCursorHidden) {
  console.Grid().SetCursorShape(platform::CursorShape::Hidden);
  console.AddKeys({macro::kKeyIns});
  Read();
  EXPECT_TRUE(keys.InsertMode());
  EXPECT_EQ(console.Grid().Shape(), platform::CursorShape::Hidden);
}

}  // namespace
