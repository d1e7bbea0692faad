# The build's rule that each layer uses only the layers below it, checked over
# the files of one layer's folder. The configure runs it over every layer; the
# build runs it again, as this script, whenever a file of the layer changes:
#   cmake -DKEL_LAYER=<layer> -DKEL_ALLOWED=<layers> -DKEL_INNER_LAYERS=<layers>
#         -DKEL_LAYER_ORDER=<layers> -DKEL_ROOT=<source folder> -DKEL_STAMP=<file>
#         -P KelLayerCheck.cmake
# with each list of layers written with commas.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The files of the layer's folder, outside the layers inside it. Further
# arguments go to the glob (CONFIGURE_DEPENDS).
function(kel_layer_files root name inner_layers out)
  file(GLOB_RECURSE files ${ARGN} ${root}/${name}/*.h ${root}/${name}/*.cpp)
  foreach(layer IN LISTS inner_layers)
    list(FILTER files EXCLUDE REGEX "^${root}/${layer}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Stops at the first file of the layer that includes a header of a layer
# other than itself and those it depends on. A header is found as the
# compiler finds it: in quotes, beside the including file first, then from the
# source folder; in angle brackets, from the source folder. An include whose
# header is not written out (a macro) is refused, as the check cannot follow it.
function(kel_check_layer_includes root layer_order name allowed inner_layers)
  kel_layer_files(${root} ${name} "${inner_layers}" files)
  # Longest first, so game/race/Wheel.h belongs to game/race, not game.
  set(layers ${layer_order})
  list(SORT layers COMPARE STRING ORDER DESCENDING)
  set(directive "^[ \t]*#[ \t]*include")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH where ${root} ${file})
    file(STRINGS ${file} lines REGEX "${directive}")
    foreach(line IN LISTS lines)
      if(line MATCHES "${directive}[ \t]*\"([^\"]*)\"")
        set(header "${CMAKE_MATCH_1}")
        get_filename_component(folder ${file} DIRECTORY)
        if(EXISTS ${folder}/${header})
          file(RELATIVE_PATH path ${root} ${folder}/${header})
        else()
          set(path "${header}")
        endif()
      elseif(line MATCHES "${directive}[ \t]*<([^>]*)>")
        set(header "${CMAKE_MATCH_1}")
        set(path "${header}")
      else()
        message(FATAL_ERROR "${where} includes a header named by a macro (${line}): the layer check cannot tell "
                            "its layer")
      endif()
      cmake_path(NORMAL_PATH path)
      foreach(layer IN LISTS layers)
        string(FIND "${path}" "${layer}/" at)
        if(at EQUAL 0)
          if(NOT layer STREQUAL name AND NOT layer IN_LIST allowed)
            string(REPLACE ";" ", " allowed_text "${allowed}")
            message(FATAL_ERROR "${where} includes \"${header}\" of layer '${layer}', but layer '${name}' "
                                "uses only itself and the layers below it that it depends on: ${allowed_text}")
          endif()
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(list IN ITEMS KEL_LAYER_ORDER KEL_ALLOWED KEL_INNER_LAYERS)
    string(REPLACE "," ";" ${list} "${${list}}")
  endforeach()
  kel_check_layer_includes(${KEL_ROOT} "${KEL_LAYER_ORDER}" ${KEL_LAYER} "${KEL_ALLOWED}" "${KEL_INNER_LAYERS}")
  file(TOUCH ${KEL_STAMP})
endif()
