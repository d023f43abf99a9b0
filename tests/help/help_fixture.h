// A program on the virtual console with a small help file of its own, and a
// recorder that notes what the screen showed each time a key was read.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/program.h"
#include "platform/scan_codes.h"
#include "platform/virtual_console.h"
#include "ui/help_record.h"

namespace help_test {

namespace fs = std::filesystem;
using platform::KeyPair;

inline constexpr KeyPair kEnter{13, false};
inline constexpr KeyPair kEsc{27, false};
inline constexpr KeyPair kF1{platform::scan::kF1, true};
inline constexpr KeyPair kUp{platform::scan::kUp, true};
inline constexpr KeyPair kDown{platform::scan::kDown, true};
inline constexpr KeyPair kLeft{platform::scan::kLeft, true};
inline constexpr KeyPair kRight{platform::scan::kRight, true};
inline constexpr KeyPair kHome{platform::scan::kHome, true};
inline constexpr KeyPair kEnd{platform::scan::kEnd, true};
inline constexpr KeyPair kPgUp{platform::scan::kPgUp, true};
inline constexpr KeyPair kPgDn{platform::scan::kPgDn, true};
constexpr KeyPair Char(char c) { return KeyPair{static_cast<std::uint8_t>(c), false}; }

// The characters of one screen row, columns first to last (1-based), as
// code-page-437 bytes.
inline std::string RowText(const platform::ScreenGrid& grid, int row, int first = 1, int last = 80) {
  std::string text;
  for (int column = first; column <= last; ++column) text.push_back(static_cast<char>(grid.At(column, row).character));
  return text;
}

// A test name made of a case's name: letters and digits kept, the rest "_".
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  std::string name;
  for (char c : std::string(param_info.param.name)) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

struct PageSource {
  std::uint16_t topic;
  const char* title;
  std::vector<const char*> lines;
  std::vector<std::pair<const char*, std::uint8_t>> labels;
};

// Topics: 0 the index, 1 with a label back to the index, 2 without labels,
// 3 reached from the index; 4 and 5 are empty records.
inline const std::vector<PageSource>& TestPages() {
  static const std::vector<PageSource> pages = {
      {0, "Index", {"The index page."}, {{"Alpha", 1}, {"Beta", 3}, {"Gamma", 2}}},
      {1, "Ready", {"The ready page.", "", "Third line."}, {{"Index", 0}, {"Next", 2}}},
      {2, "Two", {"A page without labels."}, {}},
      {3, "Three", {"Reached from the index."}, {{"Back", 1}}},
  };
  return pages;
}

inline std::vector<std::uint8_t> TestHelpBytes(std::size_t records) {
  std::vector<std::uint8_t> bytes(records * ui::kHelpRecordSize, 0);
  for (const PageSource& page : TestPages()) {
    if (page.topic >= records) continue;
    ui::HelpRecord record;
    record.SetTitle(page.title);
    for (std::size_t i = 0; i < page.lines.size(); ++i) record.SetLine(i + 1, page.lines[i]);
    for (std::size_t i = 0; i < page.labels.size(); ++i) record.SetLabel(i + 1, page.labels[i].first, page.labels[i].second);
    std::copy(record.bytes().begin(), record.bytes().end(), bytes.begin() + static_cast<std::ptrdiff_t>(page.topic * ui::kHelpRecordSize));
  }
  return bytes;
}

class HelpProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds "/": the folder takes "_" for it,
    // so that removing the folder removes all of it.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = fs::temp_directory_path() / ("tblite_help_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    program.state.directories.program = folder_.string() + "/";
    WriteHelpFile(TestHelpBytes(6));
    program.state.help_file = (folder_ / "TBLITE.HLP").string();
    // Every key the menus read is noted with the screen it was read on.
    program.state.menu_keys = [this](std::uint8_t& code) {
      seen_.push_back(console.Grid());
      watch_seen_.push_back(program.keys.KeyBarWatch());
      mouse_seen_.push_back(program.state.mouse_table);
      return program.keys.ReadMenuKey(code);
    };
  }
  void TearDown() override { fs::remove_all(folder_); }

  void WriteHelpFile(const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder_ / "TBLITE.HLP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The help title field of each screen a key was read on, blanks and the
  // fill characters removed.
  std::vector<std::string> TitlesSeen() const {
    std::vector<std::string> titles;
    for (const platform::ScreenGrid& grid : seen_) {
      std::string title;
      for (char c : RowText(grid, 1, 21, 60)) {
        if (c != static_cast<char>(0xCD) && c != ' ') title.push_back(c);
      }
      titles.push_back(title);
    }
    return titles;
  }

  platform::VirtualConsole console;
  frame::Program program{console};
  fs::path folder_;
  std::vector<platform::ScreenGrid> seen_;
  std::vector<bool> watch_seen_;
  std::vector<display::MouseTable> mouse_seen_;
};

}  // namespace help_test
