/*
 * Turns the argument list into run options in one pass from left to right, and sorts the remaining
 * arguments into switches and file names. Exact matches of the run switches come first, then the
 * rejection of other arguments that start with "--"; whatever is left is stored in order, to be
 * told apart by a separate classifying step. Key and paste files are read during the pass, so an
 * unreadable one fails the parse. The usage text is one constant.
 */
#include "frame/command_line.h"

#include <fstream>

#include "macro/key_names.h"
#include "platform/bracketed_paste.h"

namespace frame {

// The adjacent literals join into one string with static lifetime, so the returned view stays
// valid for the whole run.
std::string_view Usage() {
  return "usage: tblite [options] [/Udirectory] [file]\n"
         "\n"
         "The spreadsheet, full screen in the terminal. FILE is a worksheet (.TBS\n"
         "is added when the name has no extension) retrieved at start; a name with\n"
         "* or ? opens the file list. /U or -U and a directory name the user\n"
         "directory, which holds TBLITE.CFG and the emergency file TBLITE.SAV.\n"
         "\n"
         "options:\n"
         "  --headless            run on a virtual screen, without a terminal\n"
         "  --lines 25|43|50      screen lines of the headless screen\n"
         "  --keys TEXT           keys to type first, as key text (<Enter>, <F9>, <Esc>)\n"
         "  --keys-file FILE      the same, read from FILE (- for standard input)\n"
         "  --paste-file FILE     headless: the key <Paste> pastes FILE's text, as a\n"
         "                        terminal sends a paste; given again, the next\n"
         "                        <Paste> pastes the next file\n"
         "  --screen-out FILE     headless: write the final screen, 80 characters a row\n"
         "  --cells-out FILE      headless: write every non-empty cell, one a line\n"
         "  --strict              headless: end at the first error box, its text on\n"
         "                        standard error, with exit status 3\n"
         "  --convert IN OUT      convert a worksheet or text file, without a screen;\n"
         "  --recalc, --page N    with a recalculation first, or one page only\n"
         "  --graph NAME          converting to .SVG, .PNG or .PDF: the graph NAME of\n"
         "                        IN instead of its current graph\n"
         "  --encoding utf8|437   the character set of a text IN and OUT (IN: detected\n"
         "                        without it; OUT: UTF-8)\n"
         "  --password-fd N       the password of a password-protected worksheet IN,\n"
         "                        read from file descriptor N up to its first line end;\n"
         "                        a worksheet OUT is written protected by it\n"
         "  --keytest             show what the program reads for each key pressed\n"
         "  -h, --help            show this text\n"
         "  --version             show the version\n"
         "(- as an output FILE is standard output)\n"
         "\n"
         "environment:\n"
         "  TBLITE_MOUSE=off      no mouse reporting: the terminal's own selection works\n"
         "  TBLITE_NOW            a fixed clock, such as 2026-12-22T12:00:00\n"
         "  ESCDELAY              milliseconds that tell Esc from a key's escape sequence\n"
         "  XDG_CONFIG_HOME       holds the user's own directory tblite (absolute only)\n"
         "  HOME                  what a leading ~/ in a file name stands for, and\n"
         "                        ~/.config/tblite the user's own directory without\n"
         "                        XDG_CONFIG_HOME\n"
         "\n"
         "files:\n"
         "  TBLITE.CFG, the configuration that tbsetup writes, is looked for in the\n"
         "  current directory, then in the user's own directory, then beside the\n"
         "  program, then in each directory of PATH; without one a new TBLITE.CFG is\n"
         "  written in the user's own directory, made when missing. Its directory is\n"
         "  the user directory unless /U names one: it holds TBLITE.SET (the print\n"
         "  setup) and TBLITE.SAV. TBLITE.TBS of the current directory is retrieved\n"
         "  at start. TBLITE.ERR (error texts) and TBLITE.HLP (help) are read from\n"
         "  beside the program, or from ../share/tblite for an installed one.\n"
         "\n"
         "exit status: 0 done, 1 no terminal or an output not written, 2 a wrong\n"
         "command line, 3 --strict met an error box, 128 + N ended by signal N\n"
         "(unsaved work kept in TBLITE.SAV).\n";
}

namespace {

// A paste file's bytes, read no further than one byte past the paste limit
// (enough to show that the paste is too large).
bool ReadPasteFile(const std::string& name, std::string& contents) {
  // Binary mode keeps the bytes as they are, with no line-end translation.
  std::ifstream file(name, std::ios::binary);
  if (!file) return false;
  contents.clear();
  char buffer[64 * 1024];
  // The size is tested before each read, so contents may pass the limit by up to one buffer. A
  // short last read fails the stream but still has a count above 0, so its bytes are kept; the
  // read after it counts 0 and ends the loop.
  while (contents.size() <= platform::kPasteLimit && file.read(buffer, sizeof buffer).gcount() > 0) {
    contents.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  // Cuts the overshoot to one byte past the limit. If the limit were 100000, a 200000-byte file
  // would stop after two reads at 131072 bytes and be cut to 100001.
  if (contents.size() > platform::kPasteLimit + 1) contents.resize(platform::kPasteLimit + 1);
  // Reaching the end of the file also sets the fail bit, so only bad() tells a real read error
  // here. An empty file succeeds with empty contents.
  return !file.bad();
}

}  // namespace

// Every false return sets the error first, and options then keep what was read up to that point. A
// repeated single-valued switch takes its last value, while key text and pastes accumulate. --help
// and --version do not stop the pass, so a wrong option after them still fails.
bool ParseCommandLine(const std::vector<std::string>& arguments, RunOptions& options, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Takes the next argument as the value and moves the loop's own index onto it: "--lines" at
    // index 2 uses index 3, and the loop goes on at 4. The value is taken whatever it looks like,
    // so "--keys --strict" types the text "--strict" and does not turn strict on.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--strict") {
      options.strict = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--keytest") {
      options.keytest = true;
    } else if (argument == "--lines") {
      if (!value(text)) return false;
      // Comparing the whole text first means stoi sees only these three numbers; alone it would
      // throw on "abc" and read "43x" as 43.
      if (text != "25" && text != "43" && text != "50") {
        error = "--lines takes 25, 43 or 50";
        return false;
      }
      options.lines = std::stoi(text);
      options.lines_given = true;
    } else if (argument == "--keys") {
      if (!value(text)) return false;
      options.keys += text;
    } else if (argument == "--keys-file") {
      if (!value(text)) return false;
      std::string contents;
      if (!macro::ReadKeyTextFile(text, contents)) {
        error = "cannot read the key file " + text;
        return false;
      }
      options.keys += contents;
    } else if (argument == "--paste-file") {
      if (!value(text)) return false;
      std::string contents;
      if (!ReadPasteFile(text, contents)) {
        error = "cannot read the paste file " + text;
        return false;
      }
      // Each file stays a separate entry, unlike key text, which is joined into one string.
      options.pastes.push_back(std::move(contents));
    } else if (argument == "--convert") {
      // The input is read before the output, and convert is set only once both are present.
      if (!value(options.convert_input) || !value(options.convert_output)) return false;
      options.convert = true;
    } else if (argument == "--recalc") {
      options.recalc = true;
    } else if (argument == "--page") {
      // Kept as text: the parser does not check that it is a number.
      if (!value(options.page)) return false;
    } else if (argument == "--graph") {
      if (!value(options.graph)) return false;
    } else if (argument == "--encoding") {
      if (!value(options.encoding)) return false;
    } else if (argument == "--password-fd") {
      if (!value(options.password_fd)) return false;
    } else if (argument == "--screen-out") {
      if (!value(options.screen_out)) return false;
    } else if (argument == "--macro") {
      if (!value(options.macro)) return false;
    } else if (argument == "--cells-out") {
      // Must stay after the exact comparisons, or it would reject the known switches too. A lone
      // "--" also ends here, while "-x" passes on to the program's own arguments.
      if (!value(options.cells_out)) return false;
    } else if (argument.starts_with("--")) {
      error = "unknown option " + argument;
      return false;
    } else {
      options.arguments.push_back(argument);
    }
  }
  return true;
}

// The directory is written only for a user directory, and is empty when nothing follows the
// letter. "-U/home/x" gives "/home/x", but "/U/home/x" holds a second "/" and is a file name;
// "/Udata" gives "data".
ArgumentKind ClassifyArgument(const std::string& argument, std::string& directory) {
  if (argument.empty()) return ArgumentKind::kFileName;
  const char first = argument[0];
  const bool dash = first == '-';
  // A switch written with "/" never holds another "/"; a name that does is
  // a path of this machine.
  const bool slash = first == '/' && argument.find('/', 1) == std::string::npos;
  if (!dash && !slash) return ArgumentKind::kFileName;
  // The length test keeps a lone "-" or "/" out of this branch, and it becomes an ignored switch.
  if (argument.size() >= 2 && (argument[1] == 'U' || argument[1] == 'u')) {
    directory = argument.substr(2);
    return ArgumentKind::kUserDirectory;
  }
  return ArgumentKind::kIgnoredSwitch;
}

}  // namespace frame
