# The web view widget: WPE WebKit renders the service's pages off-screen and
# the FDO backend hands each frame over as shared-memory pixels (no display
# needed); libwayland-server reads those buffers. Included from
# engine/CMakeLists.txt after window.cmake.
#
# Everything that talks to WebKit is the web module, libzerva_web.so (web/,
# see ui/UIWebModule.h), which the engine loads at its first page: WebKit
# and the libraries it brings were most of the program's libraries and of
# its start, for a screen most starts never show. Neither the program nor
# zerva_client links them.
pkg_check_modules(ZERVA_WEBVIEW REQUIRED IMPORTED_TARGET wpe-webkit-1.1 wpebackend-fdo-1.0 wayland-server)
target_link_libraries(zerva_engine_objects PRIVATE ${CMAKE_DL_LIBS})

file(GLOB zerva_web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
add_library(zerva_web MODULE ${zerva_web_sources})
target_compile_options(zerva_web PRIVATE ${ZERVA_WARNINGS})
# The engine's headers for the border and its key codes only: the module
# links nothing of the engine, so the program's one copy of it stays the
# only one.
target_include_directories(zerva_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zerva_web PRIVATE PkgConfig::ZERVA_WEBVIEW)
# The one export is its entry; beside zerva_client, where the tests' engine
# looks for it.
set_target_properties(zerva_web PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# A call into the engine would link here and fail at the first page; the
# sanitizers' runtimes come from the program, so their builds let it be.
if(NOT ZERVA_SANITIZE AND NOT ZERVA_FUZZ)
  target_link_options(zerva_web PRIVATE -Wl,--no-undefined)
endif()
# And beside the program, whose engine looks there.
add_custom_command(TARGET zerva_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zerva_web> ${CMAKE_BINARY_DIR}/app/
  VERBATIM)

# The web process extension (web/extension/, see ui/UIWebView.h): WebKit
# loads it into its own web processes, which are not the program, so it is
# built plain in every build (no sanitizer runtime runs there) and needs
# nothing of the tree but the border's header. WebKit loads every library
# in its folder: the folder holds this one only, beside each copy of the
# module.
pkg_check_modules(ZERVA_WEBEXTENSION REQUIRED IMPORTED_TARGET wpe-web-extension-1.1)
add_library(zerva_web_extension MODULE web/extension/PageMarkExtension.cpp)
set_target_properties(zerva_web_extension PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS ""
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/webextension)
target_compile_options(zerva_web_extension PRIVATE ${ZERVA_WARNINGS})
target_include_directories(zerva_web_extension PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zerva_web_extension PRIVATE PkgConfig::ZERVA_WEBEXTENSION)
target_link_options(zerva_web_extension PRIVATE -Wl,--no-undefined)
add_custom_command(TARGET zerva_web_extension POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/app/webextension
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zerva_web_extension> ${CMAKE_BINARY_DIR}/app/webextension/
  VERBATIM)
add_dependencies(zerva_web zerva_web_extension)
