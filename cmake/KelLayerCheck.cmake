# The build's rule that each layer uses only the layers below it, checked on
# what the compiler itself reads. The program layercheck (tools/layercheck)
# launches every compile of a layer's library: it reads the files the
# compiler reports it opened for the object (its depfile) and refuses, with
# the object removed, any that lies, once symbolic links are resolved, in a
# layer other than the file's own and those it depends on. The files of the
# layer's folder the library does not compile (headers, inline files,
# sources left out) are preprocessed alike, with the library's flags, as an
# object library of their own that the library waits for. So any form of
# include the compiler accepts is seen, under the flags of the build, what it
# skips is not, and an edit re-checks only what it rebuilds.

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

# kel_add_layer_check(<layer> <library> <layers it depends on> <layers inside its folder>)
# checks the files of <layer>, the folder of that name under the source
# folder, in the build of <library>. KEL_LAYER_ORDER lists every layer; the
# program is the target layercheck (an imported one will do). A compiler
# launcher the library already has (ccache) runs after the check's.
function(kel_add_layer_check name lib allowed inner_layers)
  string(REPLACE ";" "," allowed_text "${allowed}")
  string(REPLACE ";" "," layers_text "${KEL_LAYER_ORDER}")
  set(check $<TARGET_FILE:layercheck> --layer=${name} --uses=${allowed_text} --layers=${layers_text}
            --root=${CMAKE_SOURCE_DIR})
  get_target_property(launcher ${lib} CXX_COMPILER_LAUNCHER)
  if(launcher)
    set(launcher ";${launcher}")
  else()
    set(launcher "")
  endif()
  get_target_property(type ${lib} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${lib} PROPERTIES CXX_COMPILER_LAUNCHER "${check};--${launcher}")
    add_dependencies(${lib} layercheck)
  endif()

  # The files are globbed at every build, so a file added re-runs the
  # configure, which lists them anew.
  kel_layer_files(${CMAKE_SOURCE_DIR} ${name} "${inner_layers}" files CONFIGURE_DEPENDS)
  get_target_property(sources ${lib} SOURCES)
  if(sources)
    list(REMOVE_ITEM files ${sources})
  endif()
  if(NOT files)
    return()
  endif()
  set(others ${lib}_layer_files)
  add_library(${others} OBJECT ${files})
  set_source_files_properties(${files} PROPERTIES LANGUAGE CXX)
  set_target_properties(${others} PROPERTIES
    CXX_COMPILER_LAUNCHER "${check};--preprocess;--${launcher}"
    COMPILE_OPTIONS "$<TARGET_PROPERTY:${lib},COMPILE_OPTIONS>"
    COMPILE_DEFINITIONS "$<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>"
    INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>"
    UNITY_BUILD OFF)
  foreach(property IN ITEMS CXX_STANDARD CXX_EXTENSIONS)
    get_target_property(value ${lib} ${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_target_properties(${others} PROPERTIES ${property} ${value})
    endif()
  endforeach()
  add_dependencies(${others} layercheck)
  add_dependencies(${lib} ${others})
endfunction()
