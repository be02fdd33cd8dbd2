# Makes the H.265 sample of the CPU decode benchmark at build time with the
# system's ffmpeg (libx265) and writes it as a C++ header: one key picture
# (VPS, SPS, PPS, one IDR slice; Main profile, 1024 x 576, about 33 KB),
# Annex B, no access-unit delimiter or SEI. Nothing binary is committed.
#
#   cmake -DFFMPEG=/usr/bin/ffmpeg -DOUT=.../CPUScoreSample.h -P make_sample.cmake
if(NOT FFMPEG OR NOT OUT)
  message(FATAL_ERROR "make_sample.cmake needs FFMPEG and OUT")
endif()
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(stream ${OUT}.hevc)
execute_process(
  COMMAND ${FFMPEG} -hide_banner -loglevel error -nostdin -y
          -f lavfi -i testsrc2=size=1024x576:rate=30 -frames:v 1 -pix_fmt yuv420p
          -c:v libx265 -preset medium -profile:v main
          -x265-params qp=14:bframes=0:info=0:aud=0:repeat-headers=1:frame-threads=1:pools=none:log-level=error
          -f hevc ${stream}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ffmpeg could not make the CPU score sample (is libx265 there?)")
endif()
file(SIZE ${stream} length)
if(length LESS 16384)
  message(FATAL_ERROR "the CPU score sample is only ${length} bytes")
endif()
file(READ ${stream} hex HEX)
string(LENGTH "${hex}" digits)
set(bytes "")
set(offset 0)
while(offset LESS digits)
  string(SUBSTRING "${hex}" ${offset} 48 row)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," row "${row}")
  string(APPEND bytes "    ${row}\n")
  math(EXPR offset "${offset} + 48")
endwhile()
file(WRITE ${OUT}.tmp
  "// Made at build time by tools/cpuscore/make_sample.cmake; not committed.\n"
  "#pragma once\n\n#include <cstddef>\n\n"
  "constexpr std::size_t kCpuScoreSampleLength = ${length};\n"
  "alignas(16) constexpr unsigned char kCpuScoreSample[kCpuScoreSampleLength] = {\n${bytes}};\n")
file(RENAME ${OUT}.tmp ${OUT})
file(REMOVE ${stream})
