// The command line of tblite. The program's own arguments: "/U" or "-U"
// followed by a directory names the user directory; any other argument that
// starts with "-" (or with "/" and holds no further "/", as a switch does)
// is ignored; any other argument names the worksheet to retrieve, the last
// one counting. The run switches for headless use and diagnostics are read
// beside them:
//
//   --headless            virtual screen, no terminal
//   --lines 25|43|50      screen lines of the headless screen
//   --keys TEXT           key text typed in order before the keyboard
//   --keys-file FILE      the same from a file
//   --paste-file FILE     the text of the next paste key (<Paste>) of a
//                         headless run, as a terminal sends a paste
//   --screen-out FILE     the final screen, one line of 80 characters a row
//   --cells-out FILE      every non-empty cell, one line each
//   --strict              a headless run ends at the first error box
//   --help, -h            the usage (Usage below), on standard output
//   --macro FILE          runs the macro file as if its key had been
//                         pressed; the run ends when the macro ends
//   --version, --keytest
//   --convert IN OUT      batch conversion (frame/convert_command.h), with
//   --recalc, --page N    a recalculation, one page only
//   --graph NAME          with --convert to .SVG, .PNG or .PDF: that named
//                         graph instead of the current one
//   --encoding utf8|437   the character set of text IN and OUT
//   --password-fd N       the password of a password-protected input, and of
//                         a worksheet output then written protected, read
//                         from the open file descriptor N (never given on
//                         the command line, where other users could see it)
//
// "-" as FILE names standard output (standard input for --keys-file). Any
// other argument that starts with "--" is an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frame {

struct RunOptions {
  bool headless = false;
  int lines = 25;
  bool lines_given = false;
  std::string keys;  // key text, --keys and --keys-file in the order given
  std::vector<std::string> pastes;  // the bytes of each --paste-file, in order
  std::string screen_out;
  std::string cells_out;
  bool strict = false;
  bool help = false;
  std::string macro;
  bool version = false;
  bool keytest = false;
  bool convert = false;
  std::string convert_input;
  std::string convert_output;
  bool recalc = false;
  std::string page;  // --page N, as given
  std::string graph;  // --graph NAME
  std::string password_fd;  // --password-fd N, as given
  std::string encoding;     // --encoding utf8|437, as given
  // The program's own arguments, in order: switches and file names.
  std::vector<std::string> arguments;
};

// Reads the arguments after the program name. False, with `error` set to
// one line, when a run switch lacks its value, --lines is not 25, 43 or 50,
// a key file or a paste file cannot be read, or an option is unknown.
bool ParseCommandLine(const std::vector<std::string>& arguments, RunOptions& options, std::string& error);

// The usage text of --help: the options, the headless switches, the
// environment variables and where the program's files are looked for.
std::string_view Usage();

// What one of the program's own arguments is.
enum class ArgumentKind { kUserDirectory, kIgnoredSwitch, kFileName };
// For kUserDirectory, `directory` receives the text after "/U" or "-U".
ArgumentKind ClassifyArgument(const std::string& argument, std::string& directory);

}  // namespace frame
