# Layer, fuzz-target and benchmark helpers. A layer is one folder built into
# one static library, plus its GoogleTest binary under tests/<layer>/. A layer
# may sit in a sub-folder of another (game/race): its tests join those of the
# folder above it, and the folder above, when it keeps no sources of its own,
# is an interface library over the layers inside it.

include(${CMAKE_CURRENT_LIST_DIR}/KelLayerCheck.cmake)

# Bottom to top: a layer may only depend on layers before it.
set(KEL_LAYER_ORDER core math platform renderer engine sound collision physics
    script gui network framework game/data game/common game/screens game/race
    game/app game)

# Environment every test entry gets. LeakSanitizer keeps no records of the
# dynamic TLS blocks: under load its exit-time check read a stale record of
# one and crashed after the test had passed.
set(KEL_TEST_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# Seconds before a hanging test fails instead of blocking CI. The longest
# track drives take over 300 s when sixteen tests share two cores.
set(KEL_TEST_TIMEOUT 900)

# Precompiled headers: the standard headers most sources include, for the
# layers; and those with GoogleTest, compiled once by kel_test_support for
# every test binary. A target reuses another's where the definitions and
# include folders it adds do not touch these headers.
set(KEL_PRECOMPILED_HEADERS <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <limits> <memory>
    <optional> <span> <string> <string_view> <utility> <vector>)
set(KEL_TEST_PRECOMPILED_HEADERS ${KEL_PRECOMPILED_HEADERS} <cstring> <filesystem> <fstream> <set> <sstream>
    <gtest/gtest.h>)

function(kel_library_name layer out)
  if(layer MATCHES "^game(/|$)")
    string(REPLACE "/" "_" lib "dunehop_${layer}")
    set(${out} ${lib} PARENT_SCOPE)
  else()
    set(${out} kel_${layer} PARENT_SCOPE)
  endif()
endfunction()

# kel_add_layer(<name> [DEPENDS <lower layers>...] [ENVIRONMENT <VAR=value>...]
#               [EXCLUDE <files or folders of the layer>...] [SEPARATE <test suites>...]
#               [GL_TESTS] [OPTIMISED])
# EXCLUDE leaves files (or whole folders) under the layer's folder, given
# relative to it, out of the library.
# ENVIRONMENT adds to the environment of this layer's test entries (video or
# sound driver and the like).
# SEPARATE names test suites whose tests each get a CTest entry of their own
# (long tests; other suites run as one entry each).
# GL_TESTS: the tests draw with OpenGL. They link the GL test harness
# (tests/support/GL*) and run headless on SDL's offscreen driver, except the
# suites named for what they need, each family in a process of its own:
#   X11*             under Xvfb with SDL's X11 driver (real display modes,
#                    full screen, a refused swap interval);
#   NoNpot*          without GL_ARB_texture_non_power_of_two;
#   NoMultitexture*  with the extensions of 1997 and before, which leaves out
#                    GL_ARB_multitexture (Mesa refuses to drop that one by
#                    override: the string it then reports is damaged).
# OPTIMISED: compiled with -O1 in Debug builds too. The game's tests step the
# simulation layers for thousands of frames, and the sanitizers make -O0 code
# of their inner loops several times slower; the results are the same bits.
# Such a layer depends on core and optimised layers only, since it shares the
# precompiled headers of math, the first of them. The sanitizer build
# optimises every layer so: its -O1 objects take less time to compile than
# the -O0 ones, with their instrumentation, and run the tests faster. (The
# test files stay at -O0, which compiles their many small test bodies faster.)
function(kel_add_layer name)
  cmake_parse_arguments(ARG "GL_TESTS;OPTIMISED" "" "DEPENDS;ENVIRONMENT;EXCLUDE;SEPARATE" ${ARGN})
  list(FIND KEL_LAYER_ORDER ${name} own_index)
  if(own_index EQUAL -1)
    message(FATAL_ERROR "kel_add_layer: '${name}' is not a layer (${KEL_LAYER_ORDER})")
  endif()
  set(libs "")
  set(closure "")
  foreach(dep IN LISTS ARG_DEPENDS)
    list(FIND KEL_LAYER_ORDER ${dep} dep_index)
    if(dep_index EQUAL -1 OR NOT dep_index LESS own_index)
      message(FATAL_ERROR "kel_add_layer: layer '${name}' cannot depend on '${dep}': "
                          "'${dep}' is not below '${name}' in the layer order")
    endif()
    kel_library_name(${dep} dep_lib)
    list(APPEND libs ${dep_lib})
    get_property(dep_closure GLOBAL PROPERTY KEL_LAYER_CLOSURE_${dep})
    list(APPEND closure ${dep} ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY KEL_LAYER_CLOSURE_${name} ${closure})

  # The layers in sub-folders of this one keep their own files.
  set(inner_layers "")
  foreach(layer IN LISTS KEL_LAYER_ORDER)
    if(layer MATCHES "^${name}/")
      list(APPEND inner_layers ${layer})
    endif()
  endforeach()
  kel_library_name(${name} lib)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE inner_layers)
    string(REGEX REPLACE "^${name}/" "" excluded "${excluded}")
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${name}/${excluded}(/|$)")
  endforeach()
  if(sources)
    add_library(${lib} STATIC ${sources})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
    # SDL's flags define _REENTRANT, which the C library's headers test, so
    # the layers over platform reuse its headers and the others core's.
    if(ARG_OPTIMISED OR KEL_SANITIZE)
      target_compile_options(${lib} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
    if(name STREQUAL "core" OR name STREQUAL "platform" OR name STREQUAL "math")
      target_precompile_headers(${lib} PRIVATE ${KEL_PRECOMPILED_HEADERS})
    elseif(ARG_OPTIMISED)
      target_precompile_headers(${lib} REUSE_FROM kel_math)
    elseif("platform" IN_LIST closure)
      target_precompile_headers(${lib} REUSE_FROM kel_platform)
    else()
      target_precompile_headers(${lib} REUSE_FROM kel_core)
    endif()
    # A layer's files build eight to a unit, which parses their shared
    # headers once. Apart: the script binding files, each of which names its
    # class and tables alike (Self, kMethods, kTable); and the root class's
    # allocation operators, which GCC, seeing them inlined beside a new of an
    # engine class, takes for a mismatched new and delete.
    set_target_properties(${lib} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    set(apart ${sources})
    list(FILTER apart INCLUDE REGEX "(_bindings\\.cpp|/core/Base\\.cpp)$")
    set_source_files_properties(${apart} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_link_libraries(${lib} PUBLIC ${libs})
  else()
    add_library(${lib} INTERFACE)
    target_link_libraries(${lib} INTERFACE ${libs})
  endif()

  kel_add_layer_check(${name} ${lib} "${closure}" "${inner_layers}")

  # The tests of the layers in sub-folders build into this layer's binary.
  if(name MATCHES "/")
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  foreach(layer IN LISTS inner_layers)
    file(GLOB inner_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
    list(APPEND test_sources ${inner_sources})
  endforeach()
  if(test_sources)
    set(test_target ${name}_tests)
    set(test_libs ${lib})
    set(filter "")
    if(ARG_GL_TESTS)
      list(APPEND test_libs kel_gl_test_support)
      set(filter "-${KEL_GL_SPECIAL_SUITES}")
      list(APPEND ARG_ENVIRONMENT SDL_VIDEODRIVER=offscreen)
    endif()
    kel_add_test_binary(${test_target} LABEL ${name} SOURCES ${test_sources} LIBS ${test_libs}
                        ENVIRONMENT ${ARG_ENVIRONMENT} TEST_FILTER "${filter}" SEPARATE ${ARG_SEPARATE})
    set(environment ${KEL_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
    if(ARG_GL_TESTS)
      kel_add_xvfb_test(${name}_x11 LABEL ${name} COMMAND ${test_target} --gtest_filter=X11*)
      kel_add_gl_variant_test(${name}_no_npot ${test_target} ${name} "NoNpot*"
        "${environment};MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_non_power_of_two")
      kel_add_gl_variant_test(${name}_no_multitexture ${test_target} ${name} "NoMultitexture*"
        "${environment};MESA_EXTENSION_MAX_YEAR=1997")
    endif()
  endif()
endfunction()

# kel_add_test_binary(<target> LABEL <label> SOURCES <files>... LIBS <libraries>...
#                     [ENVIRONMENT <VAR=value>...] [TEST_FILTER <gtest filter>]
#                     [SEPARATE <suites>...])
# A GoogleTest binary with the shared test main. Each of its suites becomes
# a CTest entry <label>/<suite> labelled <label>, with the shared environment
# plus ENVIRONMENT; each test of a SEPARATE suite an entry
# <label>/<suite>.<test> (cmake/KelTestSuites.cmake).
function(kel_add_test_binary target)
  cmake_parse_arguments(ARG "" "LABEL;TEST_FILTER" "SOURCES;LIBS;ENVIRONMENT;SEPARATE" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} kel_test_main kel_test_support GTest::gtest GTest::gmock)
  target_precompile_headers(${target} REUSE_FROM kel_test_support)
  # Test files build sixteen to a unit: they share most of their headers and
  # the code GoogleTest generates, which each unit compiles once. A file in a
  # unit is included, so GCC takes a fixture of a file's unnamed namespace
  # used as a base for one declared in a header.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # The entries are listed when CTest starts, from the binary it would run:
  # again whenever the binary or this build's set-up is newer than the list.
  set(environment ${KEL_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
  set(file_base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(GENERATE OUTPUT ${file_base}_include.cmake CONTENT
"if(EXISTS [==[$<TARGET_FILE:${target}>]==])
  if(NOT EXISTS [==[${file_base}_suites.cmake]==] OR
     NOT [==[${file_base}_suites.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR
     NOT [==[${file_base}_suites.cmake]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
    include([==[${CMAKE_SOURCE_DIR}/cmake/KelTestSuites.cmake]==])
    kel_write_suite_tests(EXECUTABLE [==[$<TARGET_FILE:${target}>]==] OUTPUT [==[${file_base}_suites.cmake]==]
      LABEL ${ARG_LABEL} TIMEOUT ${KEL_TEST_TIMEOUT} FILTER [==[${ARG_TEST_FILTER}]==]
      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      ENVIRONMENT [==[${environment}]==] SEPARATE [==[${ARG_SEPARATE}]==])
  endif()
  include([==[${file_base}_suites.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file_base}_include.cmake)
endfunction()

# The suites of a GL layer that do not run in the ordinary headless entries.
set(KEL_GL_SPECIAL_SUITES "X11*:NoNpot*:NoMultitexture*")

# One headless entry running the suites that match filter in one process,
# with the driver limited through environment.
function(kel_add_gl_variant_test entry target layer filter environment)
  add_test(NAME ${entry} COMMAND ${target} --gtest_filter=${filter})
  set_tests_properties(${entry} PROPERTIES
    LABELS ${layer} TIMEOUT ${KEL_TEST_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# kel_add_fuzz_target(<name> LAYER <layer> [LIBS <extra libraries>...]
#                     [SEEDS <further seed folders or files>...])
# Always builds fuzz_<name>_replay, which runs the target over its seed corpus
# (and SEEDS, such as generated resources) as a CTest entry; with KEL_FUZZ=ON
# under clang also the libFuzzer binary.
function(kel_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "LAYER" "LIBS;SEEDS" ${ARGN})
  kel_library_name(${ARG_LAYER} lib)
  set(src ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.cpp)
  add_executable(fuzz_${name}_replay ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  target_link_libraries(fuzz_${name}_replay PRIVATE ${lib} ${ARG_LIBS})
  add_test(NAME fuzz_${name}_replay
           COMMAND fuzz_${name}_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name} ${ARG_SEEDS})
  set_tests_properties(fuzz_${name}_replay PROPERTIES
    LABELS "${ARG_LAYER};fuzz" TIMEOUT ${KEL_TEST_TIMEOUT}
    ENVIRONMENT "${KEL_TEST_ENVIRONMENT}")
  if(KEL_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE ${lib} ${ARG_LIBS})
  endif()
endfunction()

# kel_add_benchmark(<name> SOURCES <files>... LIBS <libraries>...)
# Builds bench_<name>; the test build smoke-runs it with a tiny minimum time.
function(kel_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  if(KEL_SANITIZE OR KEL_SANITIZE_THREAD)
    add_test(NAME bench_${name}_smoke COMMAND bench_${name} --benchmark_min_time=0.01)
    set_tests_properties(bench_${name}_smoke PROPERTIES
      LABELS bench TIMEOUT ${KEL_TEST_TIMEOUT} ENVIRONMENT "${KEL_TEST_ENVIRONMENT}")
  endif()
endfunction()

# kel_add_xvfb_test(<name> LABEL <layer> [PREFIX <command words>...]
#                   COMMAND <target> [args...])
# Runs a test binary against its own Xvfb server with SDL's X11 driver, for
# behaviour the offscreen driver does not have. PREFIX runs the binary
# through another command (such as timeout). All such entries share one
# lock, so two never race for a display number. -noreset keeps the server
# up between tests: by default it resets when its last client leaves, and a
# window opened during the reset finds no display.
function(kel_add_xvfb_test name)
  cmake_parse_arguments(ARG "" "LABEL" "PREFIX;COMMAND" ${ARGN})
  list(POP_FRONT ARG_COMMAND target)
  add_test(NAME ${name}
           COMMAND xvfb-run -a -s "-screen 0 800x600x24 -noreset" ${ARG_PREFIX} $<TARGET_FILE:${target}>
                   ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL} TIMEOUT 120 RESOURCE_LOCK xvfb
    ENVIRONMENT "${KEL_TEST_ENVIRONMENT};SDL_VIDEODRIVER=x11")
endfunction()
