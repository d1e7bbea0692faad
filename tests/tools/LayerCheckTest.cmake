# The layer check over a table of include forms, in a tree of two layers: low,
# and high above it. Each case writes its files into low/ (and links where it
# says so) and checks them as the build does: each source is compiled, and
# each other file preprocessed, through the check. The forms the compiler
# reads must be refused (and the object removed), those it skips must pass.
# Then a small project wires the check into its build as the game does, at a
# path with a colon, in a Release build: a plain include, one only the
# build type's NDEBUG lets through, and one in a file the library does not
# compile must each stop the build.
#   cmake -DTOOL=<layercheck> -DCOMPILER=<C++ compiler> -DGENERATOR=<CMake generator>
#         -DMAKE_PROGRAM=<its program> -DWORK=<scratch folder> -P LayerCheckTest.cmake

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
set(refusal "of layer 'high', but layer 'low' uses only")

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
  set(actual passed)
  foreach(file IN LISTS files)
    set(mode "")
    if(NOT file MATCHES "\\.cpp$")
      set(mode --preprocess)
    endif()
    set(object ${file}.o)
    execute_process(COMMAND ${TOOL} --layer=low --uses= --layers=low,high --root=${root} ${mode} --
                            ${COMPILER} -std=c++20 -I${root} -MD -MT ${object} -MF ${object}.d -o ${object} -c ${file}
                    WORKING_DIRECTORY ${root} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \t\n]+" " " output "${output}")
    if(result EQUAL 0)
      continue()
    elseif(NOT output MATCHES "${refusal}")
      set(actual "failed otherwise: ${output}")
    elseif(EXISTS ${object})
      set(actual "refused, but the object is left")
    else()
      set(actual refused)
    endif()
    break()
  endforeach()
  if(NOT actual STREQUAL expected)
    string(APPEND failures "  ${name}: ${expected} expected, ${actual}\n")
  endif()
endforeach()

set(project "${WORK}/with:colon")
file(MAKE_DIRECTORY ${project}/low ${project}/high)
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(LayerCheckCases CXX)
set(CMAKE_CXX_STANDARD 20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/KelLayerCheck.cmake)
add_executable(layercheck IMPORTED)
set_target_properties(layercheck PROPERTIES IMPORTED_LOCATION ${TOOL})
set(KEL_LAYER_ORDER low high)
add_library(kel_low STATIC low/Plain.cpp low/Guarded.cpp)
target_include_directories(kel_low PRIVATE \${CMAKE_SOURCE_DIR})
kel_add_layer_check(low kel_low \"\" \"\")
")
file(WRITE ${project}/high/High.h "#pragma once\n")
file(WRITE ${project}/low/Plain.cpp "#include ${header}\n")
file(WRITE ${project}/low/Guarded.cpp "#ifdef NDEBUG\n#include ${header}\n#endif\n")
file(WRITE ${project}/low/Inline.inl "#include ${header}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
                        -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  string(APPEND failures "  the project of the build's cases did not configure:\n${output}\n")
else()
  # Every file is checked, however many are refused.
  set(keep_going -k)
  if(GENERATOR MATCHES "Ninja")
    list(APPEND keep_going 0)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${project}/build -- ${keep_going}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  foreach(file IN ITEMS Plain.cpp Guarded.cpp Inline.inl)
    if(NOT output MATCHES "low/${file} includes [^\n]*${refusal}")
      string(APPEND failures "  low/${file} in the build at a path with a colon, in Release: refused expected\n")
    endif()
  endforeach()
  if(result EQUAL 0)
    string(APPEND failures "  the build of the refused files passed:\n${output}\n")
  endif()
endif()

file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "Layer check cases that went wrong:\n${failures}")
endif()
