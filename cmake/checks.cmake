# Checks of the tree and of the package, run by ctest beside the test
# programs.

# The include rules that keep the layers apart (scripts/check-layout.sh).
add_test(NAME LayoutIncludeRules COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-layout.sh ${PROJECT_SOURCE_DIR})

# The Debian package, installed into a scratch root and run from there
# (scripts/check-package.sh). Not for sanitizer trees, whose programs are not
# what a package holds.
find_program(TBLITE_DPKG_DEB dpkg-deb)
if(TBLITE_DPKG_DEB AND NOT TBLITE_SANITIZE)
  add_test(NAME PackageInstallsAndRuns COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(PackageInstallsAndRuns PROPERTIES TIMEOUT 300)
endif()
