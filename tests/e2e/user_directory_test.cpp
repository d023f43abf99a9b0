// Where the configuration comes from and where a new one goes, for the
// program laid out as an installation is (bin/tblite, share/tblite/ with the
// help and error files): the current directory first, then the user's own
// directory ($XDG_CONFIG_HOME/tblite when that is absolute, else
// ~/.config/tblite), then the program's directory; "-U" names another. With
// none anywhere a new one is made in the user's own directory, never in the
// current one. Each configuration found here carries a currency symbol of
// its own, and a currency-formatted cell on the final screen shows which one
// the run read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "setup/config_record.h"
#include "tests/e2e/golden_run.h"
#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

// The places a configuration can be: the current directory, the user
// directory under $XDG_CONFIG_HOME or under ~/.config, the program's
// directory, and a directory named with -U.
enum Place { kCurrent, kXdg, kHome, kProgram, kSwitch };
// How XDG_CONFIG_HOME is set.
enum class Xdg { kAbsolute, kUnset, kRelative };

struct UserDirectoryCase {
  const char* name;
  std::vector<Place> configurations;  // each holds its own currency symbol
  Xdg xdg;
  bool user_switch;  // -U with the switch's directory
  const char* symbol;  // the symbol the cell shows: "$" is the built-in one
  std::vector<Place> created;  // where a configuration is afterwards that was not before
};

const UserDirectoryCase kCases[] = {
    {"current_directory_first", {kCurrent, kXdg, kHome, kProgram}, Xdg::kAbsolute, false, "C", {}},
    {"user_directory_before_program", {kXdg, kProgram}, Xdg::kAbsolute, false, "X", {}},
    {"xdg_before_home", {kXdg, kHome}, Xdg::kAbsolute, false, "X", {}},
    {"home_config_without_xdg", {kHome, kProgram}, Xdg::kUnset, false, "H", {}},
    {"relative_xdg_is_not_used", {kXdg, kHome}, Xdg::kRelative, false, "H", {}},
    {"program_directory_last", {kProgram}, Xdg::kAbsolute, false, "P", {}},
    {"none_made_in_xdg", {}, Xdg::kAbsolute, false, "$", {kXdg}},
    {"none_made_in_home", {}, Xdg::kUnset, false, "$", {kHome}},
    {"switch_wins", {kCurrent, kXdg, kSwitch}, Xdg::kAbsolute, true, "U", {}},
    {"switch_without_one_gets_one", {kCurrent}, Xdg::kAbsolute, true, "$", {kSwitch}},
};

// The program and its record files laid out as a package installs them, in
// a scratch folder with a home, a current directory and the other places.
class InstalledLayout : public ::testing::Test {
 protected:
  InstalledLayout() : scratch_(ScratchName()), root_(scratch_.Path()) {}

  void SetUp() override {
    const fs::path bin(TBLITE_BIN_DIR);
    fs::create_directories(root_ / "prefix" / "bin");
    fs::create_directories(root_ / "prefix" / "share" / "tblite");
    fs::copy_file(bin / "tblite", Program());
    for (const char* file : {"TBLITE.ERR", "TBLITE.HLP"}) {
      fs::copy_file(bin / file, root_ / "prefix" / "share" / "tblite" / file);
    }
    for (const char* folder : {"work", "home", "xdg", "switch"}) fs::create_directories(root_ / folder);
  }

  // The test's own name, "/" of a parameterised one made "_".
  static std::string ScratchName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("installed_") + test->test_suite_name() + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
  }

  fs::path Program() const { return root_ / "prefix" / "bin" / "tblite"; }

  // A headless run in work/ with `keys`; the final screen.
  std::string Run(const std::string& keys, const e2e::Environment& environment,
                  const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {"--headless", "--keys", keys, "--screen-out",
                                          (root_ / "screen.txt").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    EXPECT_EQ(e2e::RunProgramFile(Program(), root_ / "work", arguments, environment, 30), 0);
    return e2e::ReadFile(root_ / "screen.txt");
  }

  e2e::ScratchFolder scratch_;
  fs::path root_;
};

// A copied program finds its help and error files in the data folder beside
// its bin directory: F1 shows the help page and a wrong address its message,
// not the box that says the error file is missing.
TEST_F(InstalledLayout, FindsItsHelpAndErrorFiles) {
  for (const auto& [keys, shown] : {std::pair{"<F1>", "Ready State"}, std::pair{"<F5>zz9<Enter>", "Invalid Address"}}) {
    const std::string screen = Run(keys, {});
    EXPECT_NE(screen.find(shown), std::string::npos) << keys << "\n" << screen;
  }
}

class UserDirectory : public InstalledLayout, public ::testing::WithParamInterface<UserDirectoryCase> {
 protected:
  fs::path Directory(Place place) const {
    switch (place) {
      case kCurrent: return root_ / "work";
      case kXdg: return root_ / "xdg" / "tblite";
      case kHome: return root_ / "home" / ".config" / "tblite";
      case kProgram: return root_ / "prefix" / "bin";
      case kSwitch: return root_ / "switch";
    }
    return {};
  }

  void WriteConfiguration(Place place) {
    static constexpr const char* kSymbols[] = {"C", "X", "H", "P", "U"};
    setup::ConfigRecord record = setup::BuiltInConfig();
    record.SetCurrencySymbol(kSymbols[place]);
    fs::create_directories(Directory(place));
    ASSERT_EQ(setup::WriteConfigFile((Directory(place) / "TBLITE.CFG").string(), record), platform::kIoOk);
  }

  bool HasConfiguration(Place place) const { return fs::exists(Directory(place) / "TBLITE.CFG"); }
};

TEST_P(UserDirectory, ReadsTheFirstConfigurationFoundAndMakesNoneInTheCurrentDirectory) {
  const UserDirectoryCase& run = GetParam();
  for (Place place : run.configurations) WriteConfiguration(place);

  e2e::Environment environment = {{"HOME", (root_ / "home").string()}};
  switch (run.xdg) {
    case Xdg::kAbsolute: environment.emplace_back("XDG_CONFIG_HOME", (root_ / "xdg").string()); break;
    case Xdg::kUnset: environment.emplace_back("XDG_CONFIG_HOME", ""); break;
    case Xdg::kRelative: environment.emplace_back("XDG_CONFIG_HOME", "xdg"); break;
  }
  std::vector<std::string> more;
  if (run.user_switch) more.push_back("-U" + Directory(kSwitch).string());
  const std::string screen = Run("7<Enter>/bfcn2<Enter><Enter>", environment, more);

  EXPECT_NE(screen.find(std::string("   ") + run.symbol + "7.00 "), std::string::npos) << screen;
  for (Place place : {kCurrent, kXdg, kHome, kProgram, kSwitch}) {
    const auto holds = [place](const std::vector<Place>& places) {
      return std::find(places.begin(), places.end(), place) != places.end();
    };
    EXPECT_EQ(HasConfiguration(place), holds(run.configurations) || holds(run.created)) << "place " << place;
  }
  // Nothing else either (a relative XDG_CONFIG_HOME would have named a
  // folder in it).
  const std::size_t files = static_cast<std::size_t>(std::distance(fs::directory_iterator(root_ / "work"), {}));
  EXPECT_EQ(files, HasConfiguration(kCurrent) ? 1u : 0u);
}

std::string CaseName(const ::testing::TestParamInfo<UserDirectoryCase>& param_info) {
  return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Places, UserDirectory, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
