// helpc SOURCE OUTPUT: compiles the help source into the help file. Any fault
// in the source is listed and fails the build; the output is then left as it
// was.
#include "tools/help_source.h"

int main(int argc, char** argv) {
  return tools::RunCompiler("helpc", argc, argv, [](std::string_view source, std::vector<tools::Diagnostic>& diagnostics) {
    return tools::BuildHelpFile(tools::ParseHelpSource(source, diagnostics));
  });
}
