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

# zerva_library(NAME [SOURCES_DIR dir] [DEPS ...] [INCLUDE dir...] [EXTRA_SOURCES ...])
# A library from every .cpp/.c below SOURCES_DIR (default: the current
# folder), warnings on, INCLUDE on the path of its users.
#
# The program's own code (engine/, platform/, Classes/) is compiled once into
# object libraries that make up one shared library, zerva_client: every test,
# benchmark and tool links that one library instead of its own copy of the
# whole tree. NAME stays the name users link (an interface target that brings
# zerva_client with NAME's include paths and dependencies); settings of the
# compiled code itself go to NAME_objects. Libraries under tests/ (the test
# servers and fixtures) stay ordinary static libraries.
function(zerva_library name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPS;INCLUDE;EXTRA_SOURCES" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${ARG_SOURCES_DIR}/*.cpp ${ARG_SOURCES_DIR}/*.c)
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

# zerva_test(NAME SOURCES... [DEPS ...]) : one GoogleTest executable, its
# cases registered with ctest one by one.
function(zerva_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZERVA_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# zerva_display_test(NAME TARGET): runs a suite that opens real windows as one
# ctest entry under an Xvfb of its own (scripts/xvfb-test picks a free display,
# never resets between windows), with Mesa's software OpenGL and no sound
# device, so suites side by side never share or lose a display.
function(zerva_display_test name target)
  find_program(ZERVA_XVFB Xvfb)
  if(NOT ZERVA_XVFB)
    message(WARNING "Xvfb not found: ${name} is not registered")
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-test --screen 1920x1080x24
            $<TARGET_FILE:${target}> --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;LIBGL_ALWAYS_SOFTWARE=1;ZERVA_XVFB=${ZERVA_XVFB}")
endfunction()

# zerva_use_precompiled_headers(TARGET): the engine's and the floor's most
# included headers, compiled once per target instead of once per file.
function(zerva_use_precompiled_headers target)
endfunction()
