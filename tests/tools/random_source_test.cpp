// Sources stitched at random from valid and broken pieces: the readers must
// give diagnostics or records, never read outside their buffers (the
// sanitizer build runs this too), and a source they accept must build into
// whole records.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tools/error_source.h"
#include "tools/help_source.h"

namespace tools {
namespace {

const char* const kPieces[] = {
    "error 0 Title\n", "error 1 T\n", "error 999 Last\n", "error 1000 X\n", "error\n", "error  7  Spaced\n",
    "topic 0 Index\n", "topic 2 Two\n", "topic 255 End\n", "label 0 Index\n", "label 2 Two\n", "label 255 Far\n",
    "label 9\n",        "|text\n",      "|\n",              "|" "0123456789012345678901234567890123456789" "\n",
    "# comment\n",      "\n",           "\r\n",             "\xff\xfe\n", "|\t\n", "error 3",
};

std::string RandomSource(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  std::string source;
  for (int n = length(random); n > 0; --n) source += kPieces[piece(random)];
  return source;
}

TEST(RandomSources, ReadersNeverFailBadly) {
  std::mt19937 random(20261222);
  for (int i = 0; i < 1000; ++i) {
    std::string source = RandomSource(random);
    std::vector<Diagnostic> error_diagnostics;
    std::vector<ErrorMessage> messages = ParseErrorSource(source, error_diagnostics);
    if (error_diagnostics.empty()) {
      EXPECT_EQ(BuildErrorFile(messages).size() % ui::kErrorRecordSize, 0u) << source;
    }
    std::vector<Diagnostic> help_diagnostics;
    std::vector<HelpTopic> topics = ParseHelpSource(source, help_diagnostics);
    if (help_diagnostics.empty()) {
      EXPECT_EQ(BuildHelpFile(topics).size() % ui::kHelpRecordSize, 0u) << source;
    }
  }
}

}  // namespace
}  // namespace tools
