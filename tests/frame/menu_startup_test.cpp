// Start-up calls the command-module entries in their order: start-up first,
// the configuration writer for a user directory without a configuration,
// the set-up entry once the configuration is read (it builds the main menu
// in that configuration's style), then the new worksheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/modules/menu_tree.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"
#include "tests/setup/temp_folder.h"

namespace frame {
namespace {

class MenuStartUp : public testing::Test {
 protected:
  void SetUp() override {
    modules::ModuleEntries& e = program.state.entries;
    auto wrap = [this](std::function<void()>& entry, std::string name) {
      entry = [this, name, inner = entry] {
        calls.push_back(name);
        if (inner) inner();
      };
    };
    wrap(e.start_up, "start-up");
    wrap(e.write_configuration, "configuration writer");
    wrap(e.set_up, "set-up");
    e.new_worksheet = [this, inner = e.new_worksheet](int caller) {
      calls.push_back("new worksheet " + std::to_string(caller));
      inner(caller);
    };
    options.places.program_path = folder.Path("tblite");
  }

  bool StartWith(const std::vector<std::string>& arguments) {
    std::string fatal;
    const bool started = StartUpSettings(program, arguments, options, fatal);
    EXPECT_TRUE(fatal.empty()) << fatal;
    return started;
  }

  testing_files::TempFolder folder;
  platform::VirtualConsole console;
  Program program{console};
  StartUpOptions options;
  std::vector<std::string> calls;
};

TEST_F(MenuStartUp, EntriesRunInStartUpOrder) {
  ASSERT_TRUE(StartWith({"-U" + folder.Path("")}));
  EXPECT_EQ(calls, (std::vector<std::string>{"start-up", "configuration writer", "set-up", "new worksheet 0"}));
  ASSERT_NE(program.state.main_menu, nullptr);
  EXPECT_FALSE(program.state.main_menu->root->unframed) << "the built-in style cascades";
}

TEST_F(MenuStartUp, TheMenuTakesTheStyleOfTheConfigurationRead) {
  setup::ConfigRecord record = setup::BuiltInConfig();
  record.SetMenuStyle(setup::MenuStyle::kLotus);
  ASSERT_EQ(setup::WriteConfigFile(folder.Path(std::string(setup::kConfigFileName)), record), platform::kIoOk);
  ASSERT_TRUE(StartWith({"-U" + folder.Path("")}));
  EXPECT_EQ(calls, (std::vector<std::string>{"start-up", "set-up", "new worksheet 0"}));
  ASSERT_NE(program.state.main_menu, nullptr);
  const ui::Menu& root = *program.state.main_menu->root;
  EXPECT_TRUE(root.unframed);
  EXPECT_EQ(root.y1, 2);
  EXPECT_EQ(root.description_row, 3);
  EXPECT_EQ(root.items.size(), 8u);
}

}  // namespace
}  // namespace frame
