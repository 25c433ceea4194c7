# Helpers shared by every module's CMakeLists.

# Sources that many programs share are compiled once: the sanitizer defaults of the test programs
# and the replay driver of the fuzz targets.
add_library(rpt_lsan_suppressions OBJECT ${PROJECT_SOURCE_DIR}/platform/tests/lsan_suppressions.cpp)
if(NOT RPT_FUZZ)
  add_library(rpt_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
endif()

# rpt_module(NAME SOURCES ... [PUBLIC_INCLUDE dir...] [DEPS target...])
# A static, position-independent library rpt_<NAME>; the shared libraries link modules whole.
function(rpt_module name)
  cmake_parse_arguments(M "" "" "SOURCES;PUBLIC_INCLUDE;DEPS" ${ARGN})
  add_library(rpt_${name} STATIC ${M_SOURCES})
  if(M_PUBLIC_INCLUDE)
    target_include_directories(rpt_${name} PUBLIC ${M_PUBLIC_INCLUDE})
  endif()
  if(M_DEPS)
    target_link_libraries(rpt_${name} PUBLIC ${M_DEPS})
  endif()
endfunction()

# A GoogleTest executable registered with ctest.
# rpt_test(NAME SOURCES ... [DEPS target...] [INCLUDES dir...] [MAIN file] [SHARDS n] [COST seconds])
# MAIN replaces GoogleTest's main with one of the module's own.
# A test process with the sanitizers and Qt takes a second or more to start, so the cases of one
# program run in one process, not one process per case. SHARDS cuts a long program into that many
# ctest entries (GoogleTest's own sharding: case i runs in shard i mod n) so that ctest -j runs them
# side by side; COST, the seconds the whole program takes in the sanitizer build, lets ctest start
# the longest entries first. Every entry is labelled "unit".
function(rpt_test name)
  if(NOT RPT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "MAIN;SHARDS;COST" "SOURCES;DEPS;INCLUDES" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_MAIN})
  if(T_INCLUDES)
    target_include_directories(${name} PRIVATE ${T_INCLUDES})
  endif()
  if(T_MAIN)
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE RPT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  rpt_test_precompiled_headers(${name})
  rpt_add_gtest_entries(${name} SHARDS ${T_SHARDS} COST ${T_COST})
endfunction()

# rpt_add_gtest_entries(TARGET [SHARDS n] [COST seconds]): the ctest entries of a GoogleTest
# program, as described at rpt_test. Output is brief: a passing case prints nothing.
function(rpt_add_gtest_entries target)
  cmake_parse_arguments(E "" "SHARDS;COST" "" ${ARGN})
  if(NOT E_SHARDS)
    set(E_SHARDS 1)
  endif()
  if(NOT E_COST)
    set(E_COST 1)
  endif()
  math(EXPR last "${E_SHARDS} - 1")
  math(EXPR shard_cost "${E_COST} / ${E_SHARDS}")
  foreach(i RANGE ${last})
    set(entry ${target})
    if(E_SHARDS GREATER 1)
      set(entry ${target}/${i})
    endif()
    add_test(NAME ${entry} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${entry} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RPT_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${E_SHARDS};GTEST_SHARD_INDEX=${i};GTEST_BRIEF=1"
      LABELS unit COST ${shard_cost} TIMEOUT 1200)
  endforeach()
endfunction()

# The headers every test file includes (GoogleTest and the standard library) are parsed once for the
# whole build: one small program owns the precompiled header and every test program reuses it, so the
# compile flags of the test programs must stay alike (they differ only in macros these headers never
# read). Qt asks its users for position-independent code, so every test program compiles so. Qt stays
# out: some engine headers have members named like Qt's keyword macros and must come before Qt's
# headers.
function(rpt_test_precompiled_headers target)
  if(NOT RPT_PCH)
    return()
  endif()
  if(NOT TARGET rpt_test_pch)
    add_executable(rpt_test_pch ${PROJECT_SOURCE_DIR}/tests/support/precompiled_headers_owner.cpp)
    target_link_libraries(rpt_test_pch PRIVATE GTest::gtest_main)
    target_compile_definitions(rpt_test_pch PRIVATE RPT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_compile_options(rpt_test_pch PRIVATE -fPIC)
    target_precompile_headers(rpt_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstring>
      <filesystem> <functional> <map> <memory> <string> <vector>)
  endif()
  target_compile_options(${target} PRIVATE -fPIC)
  target_precompile_headers(${target} REUSE_FROM rpt_test_pch)
endfunction()

# rpt_module_precompiled_headers(TARGET HEADER...): a module whose sources all parse the same Qt and
# standard headers parses them once. Qt's keyword macros are off in such a module: one of its
# sources may include an engine header, which has members named like them, after the Qt headers.
function(rpt_module_precompiled_headers target)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  if(RPT_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# rpt_fuzz_target(NAME SOURCE file [DEPS target...])
# With RPT_FUZZ the target is a libFuzzer binary fuzz_<NAME>. Otherwise it is built with a small
# driver that replays the committed corpus fuzz/corpus/<NAME> and every crash found so far, as a test.
function(rpt_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE" "DEPS" ${ARGN})
  set(target fuzz_${name})
  if(RPT_FUZZ)
    add_executable(${target} ${F_SOURCE})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  elseif(RPT_BUILD_TESTS)
    add_executable(${target} ${F_SOURCE} $<TARGET_OBJECTS:rpt_fuzz_replay_main>)
    add_test(NAME ${target}_corpus
      COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    # A replay is a unit program too: the build without sanitizers runs it with its own code.
    set_tests_properties(${target}_corpus PROPERTIES LABELS unit)
  else()
    return()
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${target} PRIVATE ${F_DEPS})
endfunction()

# rpt_bench(NAME SOURCES...): a benchmark program of ./run bench. Builds made for the tests leave it
# out of "all" (RPT_BUILD_BENCH=OFF); it can still be built by name.
function(rpt_bench name)
  add_executable(${name} ${ARGN})
  if(NOT RPT_BUILD_BENCH)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()
