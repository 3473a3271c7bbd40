# Every GoogleTest case keeps its name from one build to the next, so that
# `ctest -R` and `ctest --rerun-failed` find it again. A parameter that
# GoogleTest can only print as its raw bytes (pointers among them) names a
# case differently in each build: under CTest as soon as the printed value
# becomes part of the name, and in the output of every run.
#
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<build tree> [-DPROGRAMS=<a;b>] -P test_names.cmake
#
# The programs come from the tests gtest_discover_tests registered (those
# that run one case through --gtest_filter); PROGRAMS adds those that run as
# one test. Each is listed with --gtest_list_tests, through the emulator its
# tests run under, if any.

execute_process(COMMAND ${CTEST} --show-only=json-v1
  WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE json ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed (${result}):\n${error}")
endif()

set(faults "")
set(program_count 0)
set(case_count 0)

# The program of a discovered case is its command up to the filter.
macro(add_program command)
  set(known FALSE)
  foreach(k RANGE ${program_count})
    if("${program_${k}}" STREQUAL "${command}")
      set(known TRUE)
    endif()
  endforeach()
  if(NOT known)
    math(EXPR program_count "${program_count} + 1")
    set(program_${program_count} "${command}")
  endif()
endmacro()

string(JSON test_count LENGTH "${json}" tests)
math(EXPR last_test "${test_count} - 1")
foreach(i RANGE ${last_test})
  string(JSON name GET "${json}" tests ${i} name)
  string(JSON command_length ERROR_VARIABLE no_command LENGTH "${json}" tests ${i} command)
  if(no_command)
    continue()
  endif()
  set(command "")
  set(filter "")
  math(EXPR last_argument "${command_length} - 1")
  foreach(a RANGE ${last_argument})
    string(JSON argument GET "${json}" tests ${i} command ${a})
    if(argument MATCHES "^--gtest_filter=(.*)")
      set(filter "${CMAKE_MATCH_1}")
      break()
    endif()
    list(APPEND command "${argument}")
  endforeach()
  if(filter STREQUAL "")
    continue()
  endif()
  math(EXPR case_count "${case_count} + 1")
  add_program("${command}")
  # CTest's "pretty values" append the printed parameter to the name.
  if(NOT name STREQUAL filter)
    string(APPEND faults "  CTest names '${filter}' '${name}'"
      " (gtest_discover_tests without NO_PRETTY_VALUES adds the printed parameter)\n")
  endif()
endforeach()

foreach(program IN LISTS PROGRAMS)
  add_program("${program}")
endforeach()

if(case_count EQUAL 0 OR program_count EQUAL 0)
  message(FATAL_ERROR "found no GoogleTest case among the ${test_count} tests of ${BUILD_DIR}")
endif()

# --gtest_list_tests gives a suite a line and each of its cases an indented
# one; a parameterised case carries its printed parameter after a '#'.
foreach(k RANGE 1 ${program_count})
  execute_process(COMMAND ${program_${k}} --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE error RESULT_VARIABLE result)
  list(GET program_${k} -1 program_name)
  get_filename_component(program_name "${program_name}" NAME)
  if(NOT result EQUAL 0)
    string(APPEND faults "  ${program_name} --gtest_list_tests failed (${result}): ${error}\n")
    continue()
  endif()
  string(REPLACE "\r" "" listing "${listing}")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
    endif()
    if(NOT line MATCHES "^  ([^ ]+)(  # (.*))?$")
      continue()
    endif()
    set(case "${suite}.${CMAKE_MATCH_1}")
    set(parameter "${CMAKE_MATCH_3}")
    if(line MATCHES "[0-9]+-byte object <")
      string(APPEND faults "  ${program_name}: ${case} prints its parameter as raw bytes"
        " (give the case's type a PrintTo): ${parameter}\n")
    elseif(parameter MATCHES "^GetParam\\(\\)" AND case MATCHES "/[0-9]+$")
      string(APPEND faults "  ${program_name}: ${case} is named by its place in the table"
        " (give INSTANTIATE_TEST_SUITE_P a name generator): ${parameter}\n")
    endif()
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Test names that change from build to build or tell nothing:\n${faults}")
endif()
message(STATUS "${case_count} discovered cases of ${program_count} programs keep their names")
