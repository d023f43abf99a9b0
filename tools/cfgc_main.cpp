// cfgc OUTPUT: writes the default configuration file, the spreadsheet's
// built-in values, so that a fresh build starts with a file beside the program.
#include <cstdio>

#include "setup/config_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cfgc OUTPUT\n");
    return 2;
  }
  if (setup::WriteConfigFile(argv[1], setup::BuiltInConfig()) != platform::kIoOk) {
    std::fprintf(stderr, "cfgc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
