// helpc SOURCE OUTPUT: compiles the help source into the help file. Any fault
// in the source is listed and fails the build; the output is then left as it
// was.
#include <cstdio>
#include <string>

#include "platform/file_services.h"
#include "tools/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: helpc SOURCE OUTPUT\n");
    return 2;
  }
  std::string source;
  if (!tools::ReadSourceFile(argv[1], source)) {
    std::fprintf(stderr, "helpc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<tools::Diagnostic> diagnostics;
  std::vector<tools::HelpTopic> topics = tools::ParseHelpSource(source, diagnostics);
  if (!diagnostics.empty()) {
    std::fputs(tools::FormatDiagnostics(argv[1], diagnostics).c_str(), stderr);
    return 1;
  }
  std::vector<std::uint8_t> file = tools::BuildHelpFile(topics);
  if (platform::WriteFileReplacing(argv[2], file) != platform::kIoOk) {
    std::fprintf(stderr, "helpc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
