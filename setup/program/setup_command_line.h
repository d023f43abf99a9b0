// The command line of tbsetup:
//
//   --headless            virtual screen, no terminal
//   --keys TEXT           key text typed in order (headless runs)
//   --keys-file FILE      the same from a file ("-" = standard input)
//   --screen-out FILE     the final screen, one line of 80 characters a row
//   --colours-out FILE    the final screen's colours, two hex digits a cell
//   --help, -h            the usage, on standard output
//   --version
//
// "-" as an output FILE names standard output. The configuration file is
// TBLITE.CFG in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct SetupOptions {
  bool headless = false;
  std::string keys;
  std::string screen_out;
  std::string colours_out;
  bool help = false;
  bool version = false;
};

// False, with `error` set to one line, for an unknown option, a missing
// value or a key file that cannot be read.
bool ParseSetupCommandLine(const std::vector<std::string>& arguments, SetupOptions& options, std::string& error);

// The usage text --help prints.
std::string_view SetupUsage();

}  // namespace setup
