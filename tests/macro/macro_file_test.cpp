#include "macro/macro_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/arguments.h"
#include "macro/command_table.h"
#include "macro/key_names.h"
#include "macro/recorder.h"

namespace macro {
namespace {

// ---- loading -------------------------------------------------------------

TEST(MacroLoading, CommentsAndBlankLinesAreNotStoredButCounted) {
  std::vector<MacroLine> lines;
  const LoadResult result = LoadMacroLines("! note\n\n  'abc  \r\n#EXIT\n", lines);
  ASSERT_EQ(result.fault, LoadFault::kNone);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].text, "'abc");
  EXPECT_EQ(lines[1].number, 4);
}

// Each loop closer jumps back before its opener, and the opener past its
// closer; a loop on the first line jumps back before the first line.
TEST(MacroLoading, BlockTargetsPairOpenersAndClosers) {
  std::vector<MacroLine> lines;
  ASSERT_EQ(LoadMacroLines("#WHILE A1<3\n#IF A1\n#ELSE\n#ENDIF\n#ENDWHILE\n#REPEAT\n#UNTIL 1\n#FOR A1,1,2\n#NEXT\n", lines)
                .fault,
            LoadFault::kNone);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].target, 4);  // WHILE -> ENDWHILE
  EXPECT_EQ(lines[4].target, kBeforeFirstLine);
  EXPECT_EQ(lines[1].target, 2);  // IF -> ELSE
  EXPECT_EQ(lines[2].target, 3);  // ELSE -> ENDIF
  EXPECT_EQ(lines[6].target, 5);  // UNTIL -> REPEAT
  EXPECT_EQ(lines[7].target, 8);  // FOR -> NEXT
  EXPECT_EQ(lines[8].target, 6);  // NEXT -> the line before FOR
}

struct RefusedFile {
  const char* text;
  LoadFault fault;
  int line;
};

class RefusedFiles : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFiles, AreRefusedAtTheLineAtFault) {
  std::vector<MacroLine> lines;
  const LoadResult result = LoadMacroLines(GetParam().text, lines);
  EXPECT_EQ(result.fault, GetParam().fault);
  EXPECT_EQ(result.line_number, GetParam().line);
  EXPECT_TRUE(lines.empty());
}

std::string DeepIfs(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "#IF 1\n";
  return text;
}

const std::string kDeep = DeepIfs(101);

INSTANTIATE_TEST_SUITE_P(Macros, RefusedFiles,
                         ::testing::Values(RefusedFile{"#ASSIGN A1,1\n#ENDIF\n", LoadFault::kUnbalanced, 2},
                                           RefusedFile{"#ELSE\n", LoadFault::kUnbalanced, 1},
                                           RefusedFile{"!\n#NEXT\n", LoadFault::kUnbalanced, 2},
                                           RefusedFile{"#UNTIL 1\n", LoadFault::kUnbalanced, 1},
                                           RefusedFile{"#ENDWHILE\n", LoadFault::kUnbalanced, 1},
                                           RefusedFile{"#FOR A1,1,2\n#IF 1\n#ENDIF\n", LoadFault::kUnbalanced, 1},
                                           RefusedFile{"#REPEAT\n\n#WHILE 1\n#ENDWHILE\n", LoadFault::kUnbalanced, 1},
                                           RefusedFile{kDeep.c_str(), LoadFault::kTooManyBlocks, 101}));

// ---- arguments -----------------------------------------------------------

TEST(MacroArguments, TokensFollowQuotesBracketsBlanksAndCommas) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"INPUT 1, 2,A1 ,20,\"Your name\"", {"INPUT", "1", "2", "A1", "20", "Your name"}},
      {"ASSIGN B2,,x", {"ASSIGN", "B2", "", "x"}},
      {"OUTPUT [A1+1],2,\"a, b\"", {"OUTPUT", "A1+1", "2", "a, b"}},
      {"WAIT 1 2 \"open", {"WAIT", "1", "2", "open"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tokens;
    for (const RawToken& token : SplitTokens(c.text)) tokens.push_back(token.text);
    EXPECT_EQ(tokens, c.tokens) << c.text;
  }
}

TEST(MacroArguments, IntegersMustLieStrictlyInsideTheLimitsAndTheRange) {
  const Arguments args("X 2.6,-31999.6,32000,abc,0", {});
  EXPECT_EQ(args.Integer(1, 1, 80), 3);
  EXPECT_EQ(args.Integer(2, -32000, 32000), -32000);
  EXPECT_EQ(args.Integer(3, -40000, 40000), std::nullopt);
  EXPECT_EQ(args.Integer(4, 0, 10), std::nullopt);
  EXPECT_EQ(args.Integer(5, 1, 10), std::nullopt);
  EXPECT_EQ(args.Integer(6, 0, 10), std::nullopt);  // absent
}

TEST(MacroArguments, AnExpressionThatDoesNotCompileIsAbsent) {
  const ExpressionEvaluator evaluate = [](std::string_view text) -> std::optional<Argument> {
    if (text == "bad") return std::nullopt;
    return Argument{Argument::Kind::kNumber, 7, "7"};
  };
  const Arguments args("X [bad],[A1]", evaluate);
  EXPECT_TRUE(args[1].IsAbsent());
  EXPECT_TRUE(args[2].IsNumber());
  EXPECT_EQ(args[2].text, "7");
}

TEST(MacroArguments, NumbersArePlainDecimalsOnly) {
  double value = 0;
  for (const char* number : {"12", "-3.5", "+4", "1e3", ".5"}) EXPECT_TRUE(ReadNumber(number, value)) << number;
  for (const char* text : {"", "+-1", "inf", "nan", "0x10", "1,5", "A1", "--1"}) {
    EXPECT_FALSE(ReadNumber(text, value)) << text;
  }
}

// ---- the command table ---------------------------------------------------

TEST(MacroCommandTable, WordsMatchByTheirFirstEightCapitalsAndFillerMatchesNothing) {
  EXPECT_EQ(LookUpCommand("input"), Command::kInput);
  EXPECT_EQ(LookUpCommand("EndWhileX"), Command::kEndWhile);
  EXPECT_EQ(LookUpCommand("MENUITEMS"), Command::kMenuItem);
  EXPECT_EQ(LookUpCommand("INPU"), Command::kNone);
  EXPECT_EQ(LookUpCommand(std::string(7, '\xCD')), Command::kNone);
  const CommandSlots& table = CommandTable();
  EXPECT_EQ(table[0][0], 7);
  EXPECT_EQ(table[0][1], 0xCD);
  EXPECT_EQ(table[63][0], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&table[63][1]), table[63][0]), "EDITERR");
}

// ---- the recorder's file text --------------------------------------------

TEST(MacroRecording, LinesEndPastSixtyFiveCharactersButNeverAfterABlank) {
  const std::vector<platform::KeyPair> enters(20, kKeyEnter);
  const std::string ten = "'<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>\n";
  EXPECT_EQ(RecordedMacroText(enters), ten + ten + "\n");

  std::vector<platform::KeyPair> letters(65, platform::KeyPair{'a', false});
  letters.push_back(kKeySpace);
  letters.push_back(platform::KeyPair{'b', false});
  EXPECT_EQ(RecordedMacroText(letters), "'" + std::string(65, 'a') + " b\n\n");

  EXPECT_EQ(RecordedMacroText({}), "'\n");
}

TEST(MacroRecording, RecordedKeysReadBackAsTheSameKeys) {
  const std::vector<platform::KeyPair> keys = {
      {'/', false}, kKeyF1, kKeyCtrlF3, {'<', false}, {'E', false}, kKeyEsc, {255, false}, ExtendedKeyNamed("AltF5")};
  const std::string text = RecordedMacroText(keys);
  ASSERT_EQ(text.front(), '\'');
  EXPECT_EQ(TextToKeys(text.substr(1, text.size() - 2)).size(), keys.size() + 5);  // "<#255>" reads as six keys
  std::vector<platform::KeyPair> without_255 = keys;
  without_255.erase(without_255.begin() + 6);
  const std::string plain = RecordedMacroText(without_255);
  EXPECT_EQ(TextToKeys(plain.substr(1, plain.size() - 2)), without_255);
}

}  // namespace
}  // namespace macro
