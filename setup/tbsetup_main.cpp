// tbsetup: the setup program, in a terminal or headless.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "macro/key_names.h"
#include "platform/screen_dump.h"
#include "platform/terminal_console.h"
#include "platform/virtual_console.h"
#include "setup/program/setup_command_line.h"
#include "setup/program/setup_program.h"

namespace {

bool WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  const std::string text = platform::JoinLines(lines);
  if (name == "-") {
    std::cout << text;
    return static_cast<bool>(std::cout.flush());
  }
  std::ofstream file(name, std::ios::binary);
  file << text;
  return static_cast<bool>(file.flush());
}

int RunHeadless(const setup::SetupOptions& options) {
  platform::VirtualConsole console;
  console.AddKeys(macro::TextToKeys(options.keys));
  std::optional<std::vector<std::string>> text;
  std::optional<std::vector<std::string>> colours;
  auto capture = [&] {
    console.Present();
    text = platform::ScreenTextLines(console.Shown());
    colours = platform::AttributeHexLines(console.Shown());
  };
  setup::SetupRun run;
  run.on_input_end = capture;
  int code = setup::RunSetupProgram(console, run);
  if (!text) capture();
  if (!options.screen_out.empty() && !WriteLines(options.screen_out, *text)) {
    std::fprintf(stderr, "tbsetup: cannot write %s\n", options.screen_out.c_str());
    code = 1;
  }
  if (!options.colours_out.empty() && !WriteLines(options.colours_out, *colours)) {
    std::fprintf(stderr, "tbsetup: cannot write %s\n", options.colours_out.c_str());
    code = 1;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  setup::SetupOptions options;
  std::string error;
  if (!setup::ParseSetupCommandLine(arguments, options, error)) {
    std::fprintf(stderr, "tbsetup: %s\n%.*s", error.c_str(), static_cast<int>(setup::SetupUsage().size()),
                 setup::SetupUsage().data());
    return 2;
  }
  if (options.help) {
    std::fwrite(setup::SetupUsage().data(), 1, setup::SetupUsage().size(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tbsetup %s\n", TBLITE_VERSION);
    return 0;
  }
  if (options.headless) return RunHeadless(options);
  std::unique_ptr<platform::TerminalConsole> console = platform::TerminalConsole::Open();
  if (!console) {
    std::fprintf(stderr, "tbsetup: the setup program needs a terminal; use --headless to run without one\n");
    return 1;
  }
  return setup::RunSetupProgram(*console, setup::SetupRun{});
}
