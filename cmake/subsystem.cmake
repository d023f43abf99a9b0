# tblite_subsystem(NAME DEPS dep...)
# Declares the library tb_NAME from the .cpp files of the calling folder (not
# its subfolders). A folder without sources yet gives an interface library, so
# the dependency graph is fixed from the start.
function(tblite_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A file named *_main.cpp is a program's entry point, not library code.
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  # A module's block adjuster (*_block_adjust.cpp) builds into tb_modules,
  # whose module-data hook calls it (frame/modules/CMakeLists.txt).
  list(FILTER sources EXCLUDE REGEX "_block_adjust\\.cpp$")
  if(sources)
    add_library(tb_${name} STATIC ${sources})
    target_include_directories(tb_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(tb_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(tb_${name} INTERFACE)
    target_include_directories(tb_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(tb_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tblite_unit_tests(FOLDER DIR path LIBS lib...)
# One GoogleTest program per tests/ folder, from every .cpp file in it.
function(tblite_unit_tests folder)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TBLITE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TBLITE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
