// Saves killed at random moments: the real program retrieves a large
// worksheet, changes a cell and saves it over the file, and is killed
// (SIGKILL) after a random delay, a few hundred times. After every kill the
// file must be the old version or the new one, byte for byte, and after the
// next save no temporary file may remain in the folder.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

// The sanitizer tree's program runs several times slower: fewer, smaller
// runs keep the test to seconds there too.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPages = 2;
constexpr int kKills = 60;
#else
constexpr int kPages = 4;
constexpr int kKills = 200;
#endif

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The hidden names in the folder but the user directory the runs are given
// (.config): where a temporary file of a save would be.
std::vector<std::string> HiddenNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name.front() == '.' && name != ".config") names.push_back(name);
  }
  return names;
}

class KilledSaves : public testing::Test {
 protected:
  e2e::ScratchFolder scratch_{"e2e_killed_saves"};
  fs::path folder_ = scratch_.Path();
};

TEST_F(KilledSaves, LeaveTheOldFileOrTheNewAndNoTemporaryFile) {
  // 10,000 numbers a page: a file of about 200 KB a page.
  model::Worksheet ws;
  for (std::int16_t p = 0; p < kPages; ++p)
    for (std::int16_t c = 0; c < 100; ++c)
      for (std::int16_t r = 0; r < 100; ++r)
        ws.cells.StoreCell({c, r, p}, model::CellRecord::Number(real::Real::FromInt(p * 10000 + c * 100 + r)).data());
  const fs::path file = folder_ / "BIG.TBS";
  ASSERT_EQ(modules::WriteWorksheetFile(file.string(), ws, {}, std::nullopt), 0);
  const std::vector<std::uint8_t> old_bytes = Bytes(file);
  const std::vector<std::string> run = {"--headless", "BIG", "--keys", "99<Enter><F8><Enter>"};

  // One run to its end gives the new version and how long a run takes.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(e2e::RunProgram(folder_, run, 60), 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  const std::vector<std::uint8_t> new_bytes = Bytes(file);
  ASSERT_NE(new_bytes, old_bytes);

  std::mt19937 random(20261226);
  const auto span_us = std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 11 / 10 + 1;
  int killed_old = 0;
  int killed_new = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    Put(file, old_bytes);
    const pid_t pid = e2e::StartProgram(folder_, run, 60);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<std::uint64_t>(span_us)));
    ::kill(pid, SIGKILL);
    e2e::WaitForProgram(pid);
    const std::vector<std::uint8_t> now = Bytes(file);
    ASSERT_TRUE(now == old_bytes || now == new_bytes) << "kill " << kill << ": the file is neither version";
    ++(now == old_bytes ? killed_old : killed_new);
  }
  RecordProperty("killed_before_the_new_file", killed_old);
  RecordProperty("killed_after_the_new_file", killed_new);
  EXPECT_GT(killed_old, 0);

  Put(file, old_bytes);
  ASSERT_EQ(e2e::RunProgram(folder_, run, 60), 0);
  EXPECT_EQ(Bytes(file), new_bytes);
  EXPECT_EQ(HiddenNames(folder_), std::vector<std::string>{}) << "no temporary file is left";
}

}  // namespace
