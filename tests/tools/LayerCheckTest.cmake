# The layer check over a table of include forms, in a tree of two layers: low,
# and high above it. Each case writes its files into low/ (and links where it
# says so) and runs the check of low as the build does: the forms the compiler
# reads must be refused, those it skips must pass.
#   cmake -DCOMPILER=<C++ compiler> -DWORK=<scratch folder> -P LayerCheckTest.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/KelLayerCheck.cmake)

set(header "\"high/High.h\"")
# Each case: its name, refused or passed, then the content of low/Case.cpp.
# "@ROOT@" stands for the tree's folder, "@FF@" for a form feed and "@SEMI@"
# for a semicolon, which would split the list. Cases that
# need more set it up below by name.
set(cases
  "quoted|refused|#include ${header}\n"
  "angled|refused|#include <high/High.h>\n"
  "climbing|refused|#include \"../high/High.h\"\n"
  "import|refused|#import ${header}\n"
  "digraph|refused|%:include ${header}\n"
  "comment in the directive|refused|#/**/include ${header}\n"
  "spliced|refused|#inc\\\nlude ${header}\n"
  "form feed|refused|#@FF@include ${header}\n"
  "absolute|refused|#include \"@ROOT@/high/High.h\"\n"
  "macro|refused|#define HIGH ${header}\n#include HIGH\n"
  "inl header|refused|\n"
  "folder link|refused|#include \"low/up/High.h\"\n"
  "file link|refused|\n"
  "through a header of the layer|refused|#include \"low/Low.h\"\n"
  "block comment|passed|/*\n#include ${header}\n*/\n"
  "line comment|passed|// #include ${header}\n"
  "false if|passed|#if 0\n#include ${header}\n#endif\n"
  "raw string|passed|const char* text = R\"(\n#include ${header}\n)\"@SEMI@\n"
  "own and system|passed|#include \"low/Plain.h\"\n#include <cstddef>\n"
)

string(ASCII 12 form_feed)
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 expected)
  list(GET fields 2 content)
  math(EXPR index "${index} + 1")
  set(root ${WORK}/${index})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/low ${root}/high)
  file(WRITE ${root}/high/High.h "#pragma once\n")
  file(WRITE ${root}/low/Plain.h "#pragma once\n")
  string(REPLACE "@ROOT@" "${root}" content "${content}")
  string(REPLACE "@FF@" "${form_feed}" content "${content}")
  string(REPLACE "@SEMI@" ";" content "${content}")
  file(WRITE ${root}/low/Case.cpp "${content}")
  if(name STREQUAL "inl header")
    file(WRITE ${root}/low/Inline.inl "#include ${header}\n")
  elseif(name STREQUAL "folder link")
    file(CREATE_LINK ../high ${root}/low/up SYMBOLIC)
  elseif(name STREQUAL "file link")
    file(CREATE_LINK ../high/High.h ${root}/low/Linked.h SYMBOLIC)
  elseif(name STREQUAL "through a header of the layer")
    file(WRITE ${root}/low/Low.h "#pragma once\n#include ${header}\n")
  endif()
  kel_layer_files(${root} low "" files)
  string(REPLACE ";" "\n" files "${files}")
  file(WRITE ${root}/files.txt "${files}\n")
  file(WRITE ${root}/flags.txt "-std=c++20\n-I${root}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DKEL_LAYER=low -DKEL_ALLOWED= -DKEL_LAYER_ORDER=low,high
                          -DKEL_ROOT=${root} -DKEL_COMPILER=${COMPILER} -DKEL_FILES=${root}/files.txt
                          -DKEL_FLAGS=${root}/flags.txt -DKEL_STAMP=${root}/stamp
                          -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/KelLayerCheck.cmake
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\n]+" " " output "${output}")
  if(result EQUAL 0)
    set(actual passed)
  elseif(output MATCHES "of layer 'high', but layer 'low' uses only")
    set(actual refused)
  else()
    set(actual "failed otherwise: ${output}")
  endif()
  if(NOT actual STREQUAL expected)
    string(APPEND failures "  ${name}: ${expected} expected, ${actual}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "Layer check cases that went wrong:\n${failures}")
endif()
