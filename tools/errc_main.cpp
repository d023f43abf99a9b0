// errc SOURCE OUTPUT: compiles the error message source into the error file.
// Any fault in the source is listed and fails the build; the output is then
// left as it was.
#include "tools/error_source.h"

int main(int argc, char** argv) {
  return tools::RunCompiler("errc", argc, argv, [](std::string_view source, std::vector<tools::Diagnostic>& diagnostics) {
    return tools::BuildErrorFile(tools::ParseErrorSource(source, diagnostics));
  });
}
