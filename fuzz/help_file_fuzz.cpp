// Help files: every topic of any file reads with its title, lines and
// labels within their room, and labels that lead to topics.
#include <algorithm>

#include "fuzz/scratch_file.h"
#include "fuzz/targets.h"
#include "ui/help_record.h"

namespace fuzz {

void HelpFile(Input input) {
  const std::string path = ScratchFile(ui::kHelpFileName, input);
  const std::size_t topics = std::min<std::size_t>(input.size() / ui::kHelpRecordSize + 1, 8);
  for (std::size_t topic = 0; topic <= topics; ++topic) {
    ui::HelpRecord record;
    if (ui::ReadHelpRecord(path, static_cast<std::uint16_t>(topic), record) != ui::RecordRead::kRead) continue;
    Require(record.Title().size() <= ui::kHelpTitleMax, "help title too long");
    for (std::size_t line = 0; line <= ui::kHelpLineCount + 1; ++line) {
      Require(record.Line(line).size() <= ui::kHelpLineMax, "help line too long");
    }
    Require(record.LabelCount() <= ui::kHelpLabelCount, "too many help labels");
    for (std::size_t label = 0; label <= ui::kHelpLabelCount + 1; ++label) {
      Require(record.Label(label).size() <= ui::kHelpLabelMax, "help label too long");
      record.LabelTopic(label);
    }
  }
}

}  // namespace fuzz
