#include "setup/program/setup_command_line.h"

#include "macro/key_names.h"

namespace setup {

std::string_view SetupUsage() {
  return "usage: tbsetup [options]\n"
         "\n"
         "Edits the screen colours and start-up defaults of tblite and writes them\n"
         "to TBLITE.CFG in the current directory (\"Update\"); \"Quit\" leaves the\n"
         "file as it was.\n"
         "\n"
         "options:\n"
         "  --headless            run on a virtual screen, without a terminal\n"
         "  --keys TEXT           keys to type, as key text (<Enter>, <Down>, <Esc>)\n"
         "  --keys-file FILE      the same, read from FILE (- for standard input)\n"
         "  --screen-out FILE     write the final screen, 80 characters a row\n"
         "  --colours-out FILE    write the final screen's colours, two hex digits a cell\n"
         "  -h, --help            show this text\n"
         "  --version             show the version\n";
}

bool ParseSetupCommandLine(const std::vector<std::string>& arguments, SetupOptions& options, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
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
    } else if (argument == "--version") {
      options.version = true;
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
    } else if (argument == "--screen-out") {
      if (!value(options.screen_out)) return false;
    } else if (argument == "--colours-out") {
      if (!value(options.colours_out)) return false;
    } else {
      error = "unknown option " + argument;
      return false;
    }
  }
  return true;
}

}  // namespace setup
