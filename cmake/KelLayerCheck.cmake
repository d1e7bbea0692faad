# The build's rule that each layer uses only the layers below it, checked on
# what the compiler itself reads: every source and header file of the layer's
# folder is preprocessed with the layer's include folders and definitions, and
# each file the compiler opens for it (the file itself included) must lie, once
# symbolic links are resolved, in the layer, in a layer it depends on, or
# outside every layer. So any form of include the compiler accepts is seen,
# and what it skips (a comment, a false #if, a string) is not. The build runs
# it before the layer's library, and again whenever a file of the layer
# changes:
#   cmake -DKEL_LAYER=<layer> -DKEL_ALLOWED=<layers> -DKEL_LAYER_ORDER=<layers>
#         -DKEL_ROOT=<source folder> -DKEL_COMPILER=<C++ compiler>
#         -DKEL_FILES=<file listing the layer's files> -DKEL_FLAGS=<file listing the flags>
#         -DKEL_STAMP=<file> -P KelLayerCheck.cmake
# with each list of layers written with commas, and each listing one item a line.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The extensions of the files of a layer the compiler may read: sources and
# headers, whatever they are named.
set(KEL_LAYER_FILE_PATTERNS *.h *.hh *.hpp *.hxx *.inl *.ipp *.tpp *.tcc *.inc *.c *.cc *.cpp *.cxx)

# The files of the layer's folder, outside the layers inside it. Further
# arguments go to the glob (CONFIGURE_DEPENDS).
function(kel_layer_files root name inner_layers out)
  list(TRANSFORM KEL_LAYER_FILE_PATTERNS PREPEND ${root}/${name}/ OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE files ${ARGN} ${patterns})
  foreach(layer IN LISTS inner_layers)
    list(FILTER files EXCLUDE REGEX "^${root}/${layer}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The layer a real path lies in, or "" outside every layer; layers longest
# first, so game/race/Wheel.h belongs to game/race, not game.
function(kel_layer_of path real_root layers out)
  set(${out} "" PARENT_SCOPE)
  string(FIND "${path}" "${real_root}/" at)
  if(NOT at EQUAL 0)
    return()
  endif()
  file(RELATIVE_PATH relative ${real_root} ${path})
  foreach(layer IN LISTS layers)
    string(FIND "${relative}" "${layer}/" at)
    if(at EQUAL 0)
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Stops at the first file of the layer for which the compiler reads a file of
# a layer other than itself and those it depends on.
function(kel_check_layer_includes root layer_order name allowed compiler flags files)
  if(NOT files)
    return()
  endif()
  set(layers ${layer_order})
  list(SORT layers COMPARE STRING ORDER DESCENDING)
  file(REAL_PATH ${root} real_root)
  # One compiler run for all the files: its rules, one per file, name each
  # file first and then every header it opens outside the system folders.
  execute_process(COMMAND ${compiler} ${flags} -w -MM -x c++ ${files}
                  WORKING_DIRECTORY ${root} RESULT_VARIABLE result OUTPUT_VARIABLE rules ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The layer check of '${name}' could not preprocess its files:\n${errors}")
  endif()
  string(REPLACE "\\\n" " " rules "${rules}")
  string(REPLACE "\\ " "<space>" rules "${rules}")
  string(REPLACE "\n" ";" rules "${rules}")
  set(passed "")
  foreach(rule IN LISTS rules)
    string(REGEX REPLACE "^[^:]*:[ \t]*" "" rule "${rule}")
    string(REGEX MATCHALL "[^ \t]+" paths "${rule}")
    list(TRANSFORM paths REPLACE "<space>" " ")
    list(POP_FRONT paths file)
    foreach(path IN ITEMS ${file} ${paths})
      if(path IN_LIST passed)
        continue()
      endif()
      file(REAL_PATH ${path} real BASE_DIRECTORY ${root})
      kel_layer_of(${real} ${real_root} "${layers}" layer)
      if(layer AND NOT layer STREQUAL name AND NOT layer IN_LIST allowed)
        file(RELATIVE_PATH where ${root} ${file})
        string(REPLACE ";" ", " allowed_text "${allowed}")
        if(NOT real STREQUAL path)
          string(APPEND path " (${real})")
        endif()
        message(FATAL_ERROR "${where} includes ${path} of layer '${layer}', but layer '${name}' "
                            "uses only itself and the layers below it that it depends on: ${allowed_text}")
      endif()
      list(APPEND passed ${path})
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(list IN ITEMS KEL_LAYER_ORDER KEL_ALLOWED)
    string(REPLACE "," ";" ${list} "${${list}}")
  endforeach()
  file(STRINGS ${KEL_FILES} files)
  file(STRINGS ${KEL_FLAGS} flags)
  kel_check_layer_includes(${KEL_ROOT} "${KEL_LAYER_ORDER}" ${KEL_LAYER} "${KEL_ALLOWED}" ${KEL_COMPILER} "${flags}"
                           "${files}")
  file(TOUCH ${KEL_STAMP})
endif()
