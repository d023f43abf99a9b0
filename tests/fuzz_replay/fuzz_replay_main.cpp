// Replays the kept fuzz inputs through the target bodies.
//   fuzz_replay FUZZ_DIR TARGET   every file of corpus/TARGET and crashes/TARGET
//   fuzz_replay FUZZ_DIR          every folder of corpus/, crashes/ and unfixed/
//                                 names a target, and every target has seeds
// Inputs of faults not fixed yet wait in unfixed/TARGET, which is not
// replayed; once the fault is fixed they move to crashes/TARGET.
// A failing input ends the program (a check or a sanitizer report); the
// input's name is the last one written to standard error.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int Replay(const fs::path& root, const fuzz::Target& target) {
  int count = 0;
  for (const char* kind : {"corpus", "crashes"}) {
    for (const fs::path& file : FilesIn(root / kind / target.name)) {
      std::fprintf(stderr, "%s\n", file.c_str());
      std::ifstream in(file, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      target.body(fuzz::Input(bytes.data(), bytes.size()));
      ++count;
    }
  }
  std::printf("%s: %d inputs replayed\n", std::string(target.name).c_str(), count);
  return 0;
}

int CheckFolders(const fs::path& root) {
  int failures = 0;
  for (const char* kind : {"corpus", "crashes", "unfixed"}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root / kind, error)) {
      if (entry.is_directory() && fuzz::FindTarget(entry.path().filename().string()) == nullptr) {
        std::fprintf(stderr, "%s names no fuzz target\n", entry.path().c_str());
        ++failures;
      }
    }
  }
  for (const fuzz::Target& target : fuzz::Targets()) {
    if (FilesIn(root / "corpus" / target.name).empty()) {
      std::fprintf(stderr, "fuzz target %s has no seeds\n", std::string(target.name).c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) return CheckFolders(argv[1]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_replay FUZZ_DIR [TARGET]\n");
    return 2;
  }
  const fuzz::Target* target = fuzz::FindTarget(argv[2]);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[2]);
    return 2;
  }
  return Replay(argv[1], *target);
}
