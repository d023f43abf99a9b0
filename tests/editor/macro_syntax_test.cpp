// What the editor colours each character of a macro line as: one letter per
// character (p plain, m mark, k key name, c command word, s string,
// e expression, l label, n comment, f faulty).
#include "frame/modules/editor/macro_syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

std::string Letters(std::string_view line) {
  constexpr std::string_view kLetters = "pmkcselnf";
  std::string letters;
  for (const MacroSpan span : ClassifyMacroLine(line)) letters += kLetters[static_cast<std::size_t>(span)];
  return letters;
}

struct SyntaxCase {
  const char* line;
  const char* letters;
};

const SyntaxCase kCases[] = {
    // Keystroke lines: names that read as one key, in any case; anything
    // else is typed as it stands.
    {"'Total<Enter>", "mpppppkkkkkkk"},
    {"'<enter><ENTER>", "mkkkkkkkkkkkkkk"},
    {"'<Ente>x", "mppppppp"},
    {"'a<", "mpp"},
    {"'<^BkSp><AltF5>", "mkkkkkkkkkkkkkk"},
    {"'[A1*2]", "meeeeee"},
    {"'[]", "mpp"},
    // Command lines: the word as the language's table knows it (in any case,
    // its first 8 characters), strings and expressions as arguments.
    {"#INPUT 1,2,A1,10,\"Name\"", "ccccccpppppppppppssssss"},
    {"#input 1", "ccccccpp"},
    {"#ENDWHILEX", "cccccccccc"},
    {"#BOGUS 1", "ffffffpp"},
    {"#", "f"},
    {"#ASSIGN B1,[A1+1]", "cccccccppppeeeeee"},
    {"#OUTPUT 1,1,\"open", "cccccccpppppsssss"},
    // Labels, comments, blanks around a line, and lines of no kind.
    {":Loop", "mllll"},
    {"! note", "nnnnnn"},
    {"  'x  ", "ppmppp"},
    {"ASSIGN A1,1", "fffffffffff"},
    {"", ""},
};

TEST(MacroSyntax, EachCharacterIsWhatTheMacroReadsItAs) {
  for (const SyntaxCase& c : kCases) EXPECT_EQ(Letters(c.line), c.letters) << c.line;
}

}  // namespace
}  // namespace editor
