// Every help topic the program can set has its page in the help file that
// the build places beside the program: a record with a title and text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frame/file_menu_commands.h"
#include "frame/help_viewer.h"
#include "frame/main_loop.h"
#include "frame/modules/menu_tree.h"
#include "frame/prompts.h"
#include "frame/setup_picker.h"
#include "ui/help_record.h"

namespace {

const std::string kHelpFile = std::string(TBLITE_BIN_DIR) + "/" + std::string(ui::kHelpFileName);

// The topics the frame sets itself: the ready state, its function keys, the
// prompts and pickers, and the commands of the dispatcher's table that name
// a topic.
struct FrameTopic {
  std::uint16_t topic;
  const char* where;
};
const FrameTopic kFrameTopics[] = {
    {frame::kHelpIndexTopic, "help index"},
    {frame::kReadyHelpTopic, "ready state"},
    {7, "new directory, file list"},
    {8, "print block"},
    {10, "values"},
    {23, "modify by equation"},
    {24, "fill by equation"},
    {27, "copy the current cell"},
    {frame::kGoToHelpTopic, "GoTo"},
    {41, "copy a block, columns, rows, pages"},
    {42, "retrieve, save (F7, F8)"},
    {53, "insert"},
    {54, "delete"},
    {frame::kEditHelpTopic, "F2 edit"},
    {frame::kSetupPickerHelpTopic, "setup picker"},
    {70, "move"},
    {71, "import"},
    {72, "export"},
    {73, "combine"},
    {74, "print borders"},
    {83, "Ctrl-F1 description, Ctrl-F6 files"},
    {frame::kSearchHelpTopic, "F6 search and replace"},
};

void ExpectPage(std::uint16_t topic, const std::string& where) {
  ui::HelpRecord record;
  ASSERT_EQ(ui::ReadHelpRecord(kHelpFile, topic, record), ui::RecordRead::kRead) << "topic " << topic << ": " << where;
  EXPECT_FALSE(record.Title().empty()) << "topic " << topic << ": " << where;
  EXPECT_FALSE(record.Line(1).empty()) << "topic " << topic << ": " << where;
}

TEST(HelpTopics, EveryTopicTheFrameSetsHasAPage) {
  for (const FrameTopic& t : kFrameTopics) ExpectPage(t.topic, t.where);
}

// F1 on a menu item shows the topic in the item's value.
TEST(HelpTopics, EveryMenuItemHasAPage) {
  const std::vector<modules::MenuTreeEntry> entries = modules::MenuTreeEntries();
  ASSERT_FALSE(entries.empty());
  for (const modules::MenuTreeEntry& entry : entries) {
    std::string where;
    for (const std::string& label : entry.path) where += "/" + label;
    ExpectPage(modules::MenuItemTopic(entry.value), where);
  }
}

}  // namespace
