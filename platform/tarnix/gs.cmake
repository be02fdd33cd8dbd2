# Game-server connection and decoders: FFmpeg's decoding, scaling and
# resampling libraries from the system.
pkg_check_modules(TARNIX_FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavutil libswscale libswresample)
target_link_libraries(zerva_tarnix_objects PUBLIC PkgConfig::TARNIX_FFMPEG)
