# Our own code builds with every warning as an error; third-party headers are
# included as system headers so their warnings stay out of the way.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false -Wrestrict positives inside libstdc++'s string code at -O3.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# velmora_library(name DIR dir DEPS ...): one library per folder of src/, made of
# every source in that folder.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  # Recorded for layers.txt; a library must be declared after those it links.
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^velmora_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${name} links ${dep}, which is declared after it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VELMORA_DIR_${name} ${ARG_DIR})
  set_property(GLOBAL PROPERTY VELMORA_DEPS_${name} ${ARG_DEPS})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    # A layer that holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velmora_warnings(${name})
endfunction()

# velmora_program_layer(name DIR dir DEPS ...): puts a program's folder (relative to src/, built
# by its own CMakeLists) into the layer table, with the libraries it may use.
function(velmora_program_layer name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VELMORA_DIR_${name} ${ARG_DIR})
  set_property(GLOBAL PROPERTY VELMORA_DEPS_${name} ${ARG_DEPS})
endfunction()

# velmora_test(name DIR dir DEPS ...): one GoogleTest executable per folder of tests/.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VELMORA_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  velmora_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# velmora_write_layers(): writes layers.txt, one line per library of ours: its folder, then
# the folders of the libraries it links directly. scripts/check-layering reads it.
function(velmora_write_layers)
  get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
  set(table "")
  foreach(name IN LISTS libraries)
    get_property(dir GLOBAL PROPERTY VELMORA_DIR_${name})
    get_property(deps GLOBAL PROPERTY VELMORA_DEPS_${name})
    set(line "${dir}")
    foreach(dep IN LISTS deps)
      get_property(depDir GLOBAL PROPERTY VELMORA_DIR_${dep})
      if(depDir)
        string(APPEND line " ${depDir}")
      endif()
    endforeach()
    string(APPEND table "${line}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/layers.txt "${table}")
endfunction()
