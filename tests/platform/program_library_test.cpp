// The program's own libraries are looked for in one place, found from the
// program's full name; a name without a folder gives no place at all (a bare
// library name would make the loader search the system's library path), and
// a library that is not there or a symbol it lacks gives nothing.
#include "platform/program_library.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ProgramLibrary, TheFolderIsFoundFromTheProgramsOwnFolderOnly) {
  // The same relative folder below any program's folder.
  const std::string usr = ProgramLibraryFolder("/usr/bin/tblite");
  const std::string opt = ProgramLibraryFolder("/opt/tb/bin/tblite");
  ASSERT_EQ(usr.rfind("/usr/bin/", 0), 0u) << usr;
  ASSERT_EQ(opt.rfind("/opt/tb/bin/", 0), 0u) << opt;
  EXPECT_EQ(usr.substr(9), opt.substr(12));
  EXPECT_GT(usr.size(), 9u);
  for (const char* bare : {"tblite", ""}) EXPECT_EQ(ProgramLibraryFolder(bare), "") << bare;
}

TEST(ProgramLibrary, AMissingLibraryOrSymbolGivesNothing) {
  EXPECT_EQ(ProgramLibrarySymbol("no-such-library.so", "anything"), nullptr);
  // Asked twice: the failed load is remembered, not retried into a crash.
  EXPECT_EQ(ProgramLibrarySymbol("no-such-library.so", "anything"), nullptr);
}

}  // namespace
}  // namespace platform
