#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tblite %s\n", TBLITE_VERSION);
      return 0;
    }
  }
  std::fprintf(stderr, "tblite: the spreadsheet is not built yet; try --version\n");
  return 1;
}
