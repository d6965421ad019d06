# Run by CTest: fails, naming them, when a *_test.cpp below TESTS_DIR is built by no target whose
# tests CTest discovers. BUILT_LIST holds the sources of those targets, one path a line (written by
# test_sources.cmake).
# Usage: cmake -DTESTS_DIR=<folder> -DBUILT_LIST=<file> -P check_test_sources.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE on_disk ${TESTS_DIR}/*_test.cpp)
file(STRINGS ${BUILT_LIST} built)
set(orphans "")
foreach(source IN LISTS on_disk)
  if(NOT source IN_LIST built)
    list(APPEND orphans ${source})
  endif()
endforeach()
if(orphans)
  list(JOIN orphans "\n  " names)
  message(FATAL_ERROR "test sources never run: no target builds them into a program whose tests CTest "
                      "discovers (gtest_discover_tests):\n  ${names}")
endif()
list(LENGTH on_disk count)
message(STATUS "${count} test sources, each built into a program whose tests CTest runs")
