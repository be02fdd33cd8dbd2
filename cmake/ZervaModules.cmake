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

# zerva_library(NAME [SOURCES_DIR dir] [DEPS ...] [PUBLIC_INCLUDE dir...])
# A static library from every .cpp/.c below SOURCES_DIR (default: the current
# folder), warnings on, the folder's parent on the include path.
function(zerva_library name)
  cmake_parse_arguments(ARG "" "SOURCES_DIR" "DEPS;INCLUDE;EXTRA_SOURCES" ${ARGN})
  if(NOT ARG_SOURCES_DIR)
    set(ARG_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${ARG_SOURCES_DIR}/*.cpp ${ARG_SOURCES_DIR}/*.c)
  add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_compile_options(${name} PRIVATE ${ZERVA_WARNINGS})
  if(ARG_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  endif()
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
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
