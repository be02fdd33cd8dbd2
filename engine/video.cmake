# The video player widget: FFmpeg reads and decodes its files and streams,
# libswscale converts the pictures to RGBA. Included from
# engine/CMakeLists.txt after window.cmake, which brings the rest of FFmpeg.
pkg_check_modules(ZERVA_VIDEO_AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
target_link_libraries(zerva_engine_objects PUBLIC PkgConfig::ZERVA_VIDEO_AV)
