# What `cmake --install` puts where, in the usual Linux layout under the
# prefix: the programs in bin/, the drawing library in lib/tblite/ (found
# there from the program's own folder, see platform/program_library.h), the
# help and error files in share/tblite/
# (found there by an installed program, see frame/locate_file.h), the manual
# pages in share/man/man1/ and the example macros, when there are any, in
# share/doc/tblite/examples/. No configuration file is installed: the
# program writes one with the built-in settings into the user's own
# directory the first time it runs.
install(TARGETS tblite tbsetup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tblite_draw LIBRARY DESTINATION ${TBLITE_INSTALL_LIBRARYDIR})
install(FILES ${TBLITE_DATA_DIR}/TBLITE.HLP ${TBLITE_DATA_DIR}/TBLITE.ERR DESTINATION ${TBLITE_INSTALL_DATADIR})

foreach(page tblite.1 tbsetup.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/examples)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# `cpack -G DEB` in the build tree makes a Debian package of the same files
# under /usr, its library dependencies read from the binaries.
set(CPACK_PACKAGE_NAME tblite)
set(CPACK_PACKAGE_VENDOR tblite)
set(CPACK_PACKAGE_CONTACT "tblite developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional spreadsheet for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "A spreadsheet of 512 columns, rows and pages for the terminal, with
compiled formulas, natural-order recalculation, value formats, menus, range
names, help, and a headless mode for scripts. tbsetup sets its colours and
start-up defaults.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
find_program(TBLITE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TBLITE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libncursesw6, libtinfo6, libsodium23, zlib1g, libcairo2, libfontconfig1")
endif()
# Graphs and printed pages are drawn in the DejaVu faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
include(CPack)
