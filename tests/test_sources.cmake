# A test source that no target builds, or whose program CTest never asks for its tests, would never
# run, and nothing would say so. Once every target of tests/ and its subfolders is defined, the
# sources of the programs whose tests CTest discovers are written down for a test that compares
# them with the test files on disk (check_test_sources.cmake).
function(list_target_sources directory out)
  set(sources "")
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  # gtest_discover_tests reads a program's tests through a file named after its target.
  get_property(discovery_files DIRECTORY ${directory} PROPERTY TEST_INCLUDE_FILES)
  foreach(target IN LISTS targets)
    get_target_property(target_sources ${target} SOURCES)
    get_target_property(target_folder ${target} SOURCE_DIR)
    set(discovered ${discovery_files})
    list(FILTER discovered INCLUDE REGEX "/${target}\\[[0-9]+\\]_include\\.cmake$")
    if(NOT target_sources OR NOT discovered)
      continue()
    endif()
    foreach(source IN LISTS target_sources)
      if(NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_folder} NORMALIZE)
        list(APPEND sources ${source})
      endif()
    endforeach()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    list_target_sources(${subdirectory} below)
    list(APPEND sources ${below})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
function(write_test_target_sources)
  list_target_sources(${CMAKE_CURRENT_SOURCE_DIR} sources)
  list(JOIN sources "\n" lines)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/target_sources.txt "${lines}\n")
endfunction()
cmake_language(DEFER CALL write_test_target_sources)
add_test(NAME TestSources.EveryTestFileIsBuiltAndRun
         COMMAND ${CMAKE_COMMAND} -DTESTS_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                 -DBUILT_LIST=${CMAKE_CURRENT_BINARY_DIR}/target_sources.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_test_sources.cmake)
