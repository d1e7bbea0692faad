# Run by CTest before it reads the tests (from an include file that
# kel_add_test_binary writes): lists the suites of a GoogleTest binary and
# writes one CTest entry per suite, which runs the whole suite in one
# process. Under the sanitizers a process start costs more than most tests,
# so an entry per test would spend most of the suite's time starting
# processes. A suite in SEPARATE gets an entry per test instead, for tests
# long enough that running them side by side matters.
# A failing entry's output (--output-on-failure) names the failing tests.

cmake_policy(VERSION 3.25)

# kel_write_suite_tests(EXECUTABLE <binary> OUTPUT <script> LABEL <label>
#                       TIMEOUT <seconds> WORKING_DIRECTORY <folder>
#                       ENVIRONMENT <VAR=value;...>
#                       [FILTER <gtest filter>] [SEPARATE <suites>...])
# Entries are named <label>/<suite>, or <label>/<suite>.<test> for the
# tests of a SEPARATE suite.
function(kel_write_suite_tests)
  cmake_parse_arguments(ARG "" "EXECUTABLE;OUTPUT;LABEL;TIMEOUT;FILTER;WORKING_DIRECTORY" "ENVIRONMENT;SEPARATE" ${ARGN})
  set(filter_argument "")
  if(ARG_FILTER)
    set(filter_argument "--gtest_filter=${ARG_FILTER}")
  endif()
  execute_process(COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests ${filter_argument}
                  WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ARG_EXECUTABLE} failed (${result}):\n${listing}${errors}")
  endif()

  # Parameter values printed after '#' may hold any character: cut them
  # before the listing becomes a list.
  string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(script "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    if(name STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^ ")
      string(REGEX REPLACE "\\.$" "" suite "${name}")
      if(NOT suite IN_LIST ARG_SEPARATE)
        _kel_add_suite_entry(script "${ARG_LABEL}/${suite}" "${suite}.*")
      endif()
    elseif(suite IN_LIST ARG_SEPARATE)
      _kel_add_suite_entry(script "${ARG_LABEL}/${suite}.${name}" "${suite}.${name}")
    endif()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()

macro(_kel_add_suite_entry script_var entry filter)
  string(APPEND ${script_var}
         "add_test([==[${entry}]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${entry}]==] PROPERTIES LABELS [==[${ARG_LABEL}]==] TIMEOUT ${ARG_TIMEOUT}\n"
         "  WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==] ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
endmacro()
