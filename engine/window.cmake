# The engine's window: SDL2 for the window, input, game controllers, audio
# and message boxes, OpenGL (Mesa through libglvnd) for drawing, FFmpeg to
# decode sound effects. Included from engine/CMakeLists.txt after
# zerva_engine exists. A headless run loads these libraries but never opens
# a display. Xlib places a full-screen window where no window manager does
# (platform/CCX11Window.cpp).
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(ZERVA_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZERVA_X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(ZERVA_WINDOW_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample)
target_link_libraries(zerva_engine_objects PUBLIC
  PkgConfig::ZERVA_SDL2 PkgConfig::ZERVA_X11 OpenGL::GL PkgConfig::ZERVA_WINDOW_AV)
target_compile_definitions(zerva_engine_objects PRIVATE GL_GLEXT_PROTOTYPES=1)
