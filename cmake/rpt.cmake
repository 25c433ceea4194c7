# Helpers shared by every module's CMakeLists.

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

# A GoogleTest executable registered with ctest, one ctest entry per test case.
# rpt_test(NAME SOURCES ... [DEPS target...] [INCLUDES dir...] [MAIN file])
# MAIN replaces GoogleTest's main with one of the module's own.
function(rpt_test name)
  if(NOT RPT_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "MAIN" "SOURCES;DEPS;INCLUDES" ${ARGN})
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
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RPT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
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
    add_executable(${target} ${F_SOURCE} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME ${target}_corpus
      COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  else()
    return()
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${target} PRIVATE ${F_DEPS})
endfunction()
