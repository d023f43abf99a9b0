/*
 * Turns the help source into topic records in one pass over its content lines. A topic line closes
 * the topic before it and opens a new one, with fresh counters and an empty letter set; label and
 * text lines go into the open topic. Label targets are collected and looked up only after the last
 * line, since a label may lead to a topic further down. Faults go to the diagnostics while reading
 * goes on, so one run can list several.
 */
#include "tools/help_source.h"

#include "ui/text_utils.h"

#include <algorithm>
#include <set>
#include <string>

namespace tools {
namespace {

struct LabelUse {
  std::uint32_t target;
  int line;
};

// A topic being read, with what the checks at its end need.
struct OpenTopic {
  HelpTopic topic;
  std::size_t lines = 0;
  std::size_t labels = 0;
  std::size_t label_row = 0;  // columns the labels take so far
  std::set<char> pick_letters;
};

void AddTextLine(OpenTopic& open, const SourceLine& line, std::vector<Diagnostic>& diagnostics) {
  std::string_view text = TextOf(line.text);
  CheckText(text, ui::kHelpLineMax, "line", line.number, diagnostics);
  // Counting first gives the 1-based number SetLine expects; each line past the 18th is reported
  // and dropped.
  if (++open.lines > ui::kHelpLineCount) {
    diagnostics.push_back({line.number, "topic " + std::to_string(open.topic.number) + " has more than " +
                                            std::to_string(ui::kHelpLineCount) + " lines"});
    return;
  }
  open.topic.record.SetLine(open.lines, text);
}

void AddLabel(OpenTopic& open, const Header& label, const SourceLine& line, std::vector<LabelUse>& uses,
              std::vector<Diagnostic>& diagnostics) {
  std::string_view text = label.rest;
  if (text.empty()) {
    diagnostics.push_back({line.number, "label without text"});
    return;
  }
  CheckText(text, ui::kHelpLabelMax, "label", line.number, diagnostics);
  // insert returns false in second when the letter is already taken. The label is reported but
  // still goes through the width and count checks below.
  if (!open.pick_letters.insert(ui::UpperChar(text.front())).second) {
    diagnostics.push_back({line.number, "label \"" + std::string(text) + "\" starts with the same letter as an "
                                            "earlier label of this topic"});
  }
  // Two blanks stand between neighbours and none before the first: labels of 5, 7 and 4 characters
  // take 5, then 14, then 20 columns.
  open.label_row += (open.labels == 0 ? 0 : 2) + text.size();
  if (open.label_row > kLabelRowWidth) {
    diagnostics.push_back({line.number, "labels of topic " + std::to_string(open.topic.number) +
                                            " take more than " + std::to_string(kLabelRowWidth) + " columns"});
  }
  if (++open.labels > ui::kHelpLabelCount) {
    diagnostics.push_back({line.number, "topic " + std::to_string(open.topic.number) + " has more than " +
                                            std::to_string(ui::kHelpLabelCount) + " labels"});
    return;
  }
  uses.push_back({label.number, line.number});
  // The cast keeps the whole number because the caller passes on only labels that ReadHeader
  // accepted up to kMaxLabelTopic, 255.
  open.topic.record.SetLabel(open.labels, text, static_cast<std::uint8_t>(label.number));
}

}  // namespace

std::vector<HelpTopic> ParseHelpSource(std::string_view source, std::vector<Diagnostic>& diagnostics) {
  std::vector<HelpTopic> topics;
  std::vector<LabelUse> uses;
  std::set<std::uint32_t> defined;
  std::optional<OpenTopic> open;
  std::optional<std::uint32_t> last_number;
  bool seen_header = false;
  auto finish = [&] {
    if (open) topics.push_back(open->topic);
    open.reset();
  };
  for (const SourceLine& line : ContentLines(source)) {
    std::string error;
    if (std::optional<Header> header = ReadHeader(line.text, "topic", kMaxHelpTopic, error)) {
      seen_header = true;
      finish();
      // With a bad header there is no topic to open. As seen_header is already set and open is
      // empty, the text lines and well-formed labels that follow are skipped instead of each
      // adding a complaint.
      if (!error.empty()) {
        diagnostics.push_back({line.number, error});
        continue;
      }
      CheckNumberOrder("topic", header->number, last_number, line.number, diagnostics);
      // Entered even when the order check has complained, so that labels leading here are not
      // reported as well.
      defined.insert(header->number);
      if (header->rest.empty()) diagnostics.push_back({line.number, "topic " + std::to_string(header->number) + " has no title"});
      CheckText(header->rest, ui::kHelpTitleMax, "title", line.number, diagnostics);
      open = OpenTopic{};
      open->topic.number = header->number;
      open->topic.record.SetTitle(header->rest);
    } else if (std::optional<Header> label = ReadHeader(line.text, "label", kMaxLabelTopic, error)) {
      if (!error.empty()) {
        diagnostics.push_back({line.number, error});
      } else if (open) {
        AddLabel(*open, *label, line, uses, diagnostics);
      } else if (!seen_header) {
        diagnostics.push_back({line.number, "label before the first \"topic\" line"});
      }
    } else if (IsTextLine(line.text)) {
      if (open) {
        AddTextLine(*open, line, diagnostics);
      } else if (!seen_header) {
        diagnostics.push_back({line.number, "text line before the first \"topic\" line"});
      }
    } else {
      diagnostics.push_back({line.number, "expected \"topic <number> <title>\", \"label <topic> <text>\" or a line "
                                          "starting with \"|\""});
    }
  }
  finish();
  for (const LabelUse& use : uses) {
    if (!defined.contains(use.target)) {
      diagnostics.push_back({use.line, "label leads to topic " + std::to_string(use.target) + ", which the source "
                                       "does not define"});
    }
  }
  if (!defined.contains(0)) diagnostics.push_back({0, "topic 0 (the help index) is missing"});
  return topics;
}

// Topics 0 and 2 alone give three records, 5523 bytes, with record 1 all zero.
std::vector<std::uint8_t> BuildHelpFile(const std::vector<HelpTopic>& topics) { return BuildRecordFile(topics); }

}  // namespace tools
