# Unity builds: a target's files compiled a few at a time as one translation
# unit, so the headers they share are parsed once per group instead of once
# per file (on a machine that has never built the project this takes about
# half of the compile time away). Where a compiler cache is used, files are
# compiled one by one: the cache then keeps each file for itself, and an
# edit recompiles that file alone.
#
# The groups are chosen at configure time by cmake/unity_groups.py, which
# keeps apart files whose file-local names (anonymous namespaces, statics,
# macros) would meet; a file that meets every open group is compiled on its
# own. A new clash between files edited since the last configure shows as a
# redefinition in a unity_*.cxx file: configure again (cmake <build folder>)
# and the groups follow the sources.
option(ZERVA_UNITY "Compile each target's files in groups (off by default where ccache is used)" ${ZERVA_WITHOUT_CACHE})
set(ZERVA_UNITY_BATCH 8 CACHE STRING "Files per unity group")

# zerva_unity_targets(DIR OUT): every compiled target of DIR and below.
function(zerva_unity_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    zerva_unity_targets(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zerva_unity_groups(): called once, after every folder is configured.
function(zerva_unity_groups)
  if(NOT ZERVA_UNITY)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  zerva_unity_targets(${CMAKE_SOURCE_DIR} targets)
  set(manifest "")
  set(unity_targets "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      # Generated files may change without a configure: on their own, as
      # is a file that asks for it (SKIP_UNITY_BUILD_INCLUSION).
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} generated)
      get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT generated AND NOT alone AND EXISTS ${path})
        list(APPEND files ${path})
      endif()
    endforeach()
    list(LENGTH files count)
    if(count GREATER 1)
      list(JOIN files ";" joined)
      string(APPEND manifest "${target}\t${dir}\t${joined}\n")
      list(APPEND unity_targets ${target})
    endif()
  endforeach()
  set(manifest_file ${CMAKE_BINARY_DIR}/unity/targets.txt)
  set(groups_file ${CMAKE_BINARY_DIR}/unity/groups.cmake)
  file(WRITE ${manifest_file} "${manifest}")
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py
            ${manifest_file} ${groups_file} ${ZERVA_UNITY_BATCH} ${CMAKE_SOURCE_DIR}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/unity_groups.py could not group the sources (configure with -DZERVA_UNITY=OFF to build without)")
  endif()
  # A change of the rules is a change of the groups.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py)
  include(${groups_file})
  # A file of a group is not the main file of its translation unit, so GCC
  # takes the test classes over its anonymous-namespace fixtures for types
  # of a header and warns of their linkage; compiled alone the same files
  # are quiet.
  set_target_properties(${unity_targets} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(target IN LISTS unity_targets)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
