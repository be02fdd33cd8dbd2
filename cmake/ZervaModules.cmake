# Shared build helpers. Each folder owns its own CMakeLists.txt; the parents
# discover them, so adding a module never edits a file somebody else owns.

set(ZERVA_WARNINGS -Wall -Wextra)

# add_subdirectory() for every direct child of DIR that has a CMakeLists.txt,
# in name order so the configure is reproducible.
function(zerva_add_children dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# zerva_library(NAME [SOURCES_DIR dir] [DEPS ...] [INCLUDE dir...] [EXTRA_SOURCES ...] [EXCLUDE dir...])
# A library from every .cpp/.c below SOURCES_DIR (default: the current
# folder) but those below an EXCLUDE folder (a module of its own), warnings
# on, INCLUDE on the path of its users.
#
# The program's own code (engine/, platform/, Classes/) is compiled once into
# object libraries that make up one shared library, zerva_client: every test,
# benchmark and tool links that one library instead of its own copy of the
# whole tree. NAME stays the name users link (an interface target that brings
# zerva_client with NAME's include paths and dependencies); settings of the
# compiled code itself go to NAME_objects. Libraries under tests/ (the test
# servers and fixtures) stay ordinary static libraries.
function(zerva_library name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPS;INCLUDE;EXTRA_SOURCES;EXCLUDE" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${ARG_SOURCES_DIR}/*.cpp ${ARG_SOURCES_DIR}/*.c)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${excluded}/")
  endforeach()
  cmake_path(IS_PREFIX ZERVA_TESTS_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR} in_tests)
  if(in_tests)
    add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
    target_compile_options(${name} PRIVATE ${ZERVA_WARNINGS})
    if(ARG_INCLUDE)
      target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
    endif()
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    return()
  endif()
  # Code libraries see each other's usage requirements through their object
  # libraries, so building one never asks for the shared library.
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^zerva_")
      list(APPEND deps ${dep}_objects)
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  add_library(${name}_objects OBJECT ${sources} ${ARG_EXTRA_SOURCES})
  target_compile_options(${name}_objects PRIVATE ${ZERVA_WARNINGS})
  zerva_use_precompiled_headers(${name}_objects)
  if(ARG_INCLUDE)
    target_include_directories(${name}_objects PUBLIC ${ARG_INCLUDE})
  endif()
  if(deps)
    target_link_libraries(${name}_objects PUBLIC ${deps})
  endif()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE zerva_client)
  set_property(GLOBAL APPEND PROPERTY ZERVA_CODE_OBJECT_LIBRARIES ${name}_objects)
endfunction()

# zerva_client_library(): the one shared library of every code library made
# so far, and the object list the program links whole. Called once, after
# engine/, platform/ and Classes/.
function(zerva_client_library)
  get_property(objects GLOBAL PROPERTY ZERVA_CODE_OBJECT_LIBRARIES)
  add_library(zerva_client SHARED)
  # Linking an object library adds its objects to this library only; its
  # include paths, definitions and external libraries pass on to users.
  target_link_libraries(zerva_client PUBLIC ${objects})
  set_target_properties(zerva_client PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# The suites' own code waits on pages, servers and clocks; how fast it runs
# is not what the suites measure, and compiled at -O1 it builds in about two
# thirds of the time. The program's code, the test servers and the
# benchmarks keep the build type's level.
set(ZERVA_SUITE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)

# zerva_test(NAME SOURCES... [DEPS ...]) : one GoogleTest executable, its
# cases registered with ctest one by one.
function(zerva_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZERVA_WARNINGS} ${ZERVA_SUITE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  zerva_use_test_precompiled_headers(${name})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# zerva_display_test(NAME TARGET [SCREEN WxHxD] [WINDOW_MANAGER PROGRAM]):
# runs a suite that opens real windows as one ctest entry under an Xvfb of
# its own (scripts/xvfb-test picks a free display, never resets between
# windows), with Mesa's software OpenGL and no sound device, so suites side
# by side never share or lose a display. SCREEN gives the server another
# screen than 1920x1080x24; WINDOW_MANAGER starts that window manager on it
# before the suite (scripts/xvfb-test --wm names it to the suite in
# ZERVA_TEST_WINDOW_MANAGER).
function(zerva_display_test name target)
  cmake_parse_arguments(ARG "" "SCREEN;WINDOW_MANAGER" "" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1920x1080x24)
  endif()
  target_compile_options(${target} PRIVATE ${ZERVA_SUITE_OPTIONS})
  find_program(ZERVA_XVFB Xvfb)
  if(NOT ZERVA_XVFB)
    message(WARNING "Xvfb not found: ${name} is not registered")
    return()
  endif()
  set(manager "")
  if(ARG_WINDOW_MANAGER)
    set(manager --wm ${ARG_WINDOW_MANAGER})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-test --screen ${ARG_SCREEN} ${manager}
            $<TARGET_FILE:${target}> --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;LIBGL_ALWAYS_SOFTWARE=1;ZERVA_XVFB=${ZERVA_XVFB}")
endfunction()

# zerva_use_precompiled_headers(TARGET): the standard library's, the
# engine's and the floor's most included headers, parsed once instead of in
# every file (parsing them was most of a file's compile time; precompiled,
# a first build takes about a quarter less). The engine has a precompiled
# header of its own part; the program's code libraries share one more, made
# by a target of its own (the web API's records, which the floor's headers
# use, are generated before it). platform/ stays without: it knows neither
# the engine nor Classes/.
# A compiler cache does better where it has seen the files before (another
# clone, an earlier run), but a precompiled header holds the paths of its
# checkout, so no other clone would ever share a file compiled with it: with
# ccache on the machine the headers are not precompiled.
option(ZERVA_PCH "Precompiled headers (off by default where ccache is used)" ${ZERVA_WITHOUT_CACHE})
set(ZERVA_PCH_STD <string> <vector> <map> <set> <functional> <memory> <algorithm> <utility> <mutex>)
# (Quoted names are looked up on the include path, as the files write them.)
set(ZERVA_PCH_ENGINE [["base/CCDirector.h"]] [["base/CCEventDispatcher.h"]] [["base/CCScheduler.h"]]
    [["2d/CCSprite.h"]] [["2d/CCLabel.h"]] [["ui/UILayout.h"]] [["ui/UIImageView.h"]] [["ui/UIText.h"]]
    [["ui/UIButton.h"]])
set(ZERVA_PCH_FLOOR [["core/Utils.h"]] [["ui/FocusManager.h"]] [["ui/Dialog.h"]] [["core/UserProfile.h"]]
    [["core/MyUser.h"]])
function(zerva_use_precompiled_headers target)
  if(NOT ZERVA_PCH)
    return()
  endif()
  if(target STREQUAL "zerva_engine_objects")
    target_precompile_headers(${target} PRIVATE ${ZERVA_PCH_STD} ${ZERVA_PCH_ENGINE})
  elseif(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/Classes/" AND NOT target STREQUAL "zerva_api_objects")
    if(NOT TARGET zerva_classes_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/zerva_classes_pch.cpp "// Holds the program's precompiled header.\n")
      add_library(zerva_classes_pch OBJECT ${CMAKE_BINARY_DIR}/zerva_classes_pch.cpp)
      target_compile_options(zerva_classes_pch PRIVATE ${ZERVA_WARNINGS})
      target_include_directories(zerva_classes_pch PRIVATE ${CMAKE_SOURCE_DIR}/Classes)
      target_link_libraries(zerva_classes_pch PRIVATE zerva_engine_objects zerva_api_objects)
      target_precompile_headers(zerva_classes_pch PRIVATE ${ZERVA_PCH_STD} ${ZERVA_PCH_ENGINE} ${ZERVA_PCH_FLOOR})
    endif()
    target_precompile_headers(${target} REUSE_FROM zerva_classes_pch)
  endif()
endfunction()

# zerva_use_test_precompiled_headers(TARGET): the suites' share, GoogleTest
# with the program's headers above, one precompiled header for every suite.
function(zerva_use_test_precompiled_headers target)
  if(NOT ZERVA_PCH)
    return()
  endif()
  if(NOT TARGET zerva_tests_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/zerva_tests_pch.cpp "// Holds the suites' precompiled header.\n")
    add_library(zerva_tests_pch OBJECT ${CMAKE_BINARY_DIR}/zerva_tests_pch.cpp)
    # The suites are programs, compiled as position-independent executables;
    # a header precompiled as library code (-fPIC) would be refused by every
    # one of them, and each would parse the headers again.
    set_target_properties(zerva_tests_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(zerva_tests_pch PRIVATE ${ZERVA_WARNINGS} ${ZERVA_SUITE_OPTIONS} -fPIE)
    target_link_libraries(zerva_tests_pch PRIVATE ZervaClasses GTest::gtest Threads::Threads)
    target_precompile_headers(zerva_tests_pch PRIVATE ${ZERVA_PCH_STD} <gtest/gtest.h>
      ${ZERVA_PCH_ENGINE} ${ZERVA_PCH_FLOOR})
  endif()
  target_precompile_headers(${target} REUSE_FROM zerva_tests_pch)
endfunction()
