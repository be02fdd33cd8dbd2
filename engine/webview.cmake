# The web view widget: WPE WebKit renders the service's pages off-screen and
# the FDO backend hands each frame over as shared-memory pixels (no display
# needed); libwayland-server reads those buffers. Included from
# engine/CMakeLists.txt after window.cmake.
pkg_check_modules(ZERVA_WEBVIEW REQUIRED IMPORTED_TARGET wpe-webkit-1.1 wpebackend-fdo-1.0 wayland-server)
target_link_libraries(zerva_engine_objects PRIVATE PkgConfig::ZERVA_WEBVIEW ${CMAKE_DL_LIBS})
