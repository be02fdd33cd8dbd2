# Pictures, text and the generated sprite sheet of the engine's widget layer.
# Included from engine/CMakeLists.txt after zerva_engine exists.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
pkg_check_modules(ZERVA_WEBP REQUIRED IMPORTED_TARGET libwebp)
target_link_libraries(zerva_engine_objects PUBLIC
  PNG::PNG JPEG::JPEG Freetype::Freetype Fontconfig::Fontconfig PkgConfig::ZERVA_WEBP)

# The sprite sheet is drawn from Resource/spritesheet/texturepacker.txt into
# the build tree; the program adds ZERVA_GENERATED_RESOURCE_DIR as a search
# path so "image/texturepacker.plist" is found there.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZERVA_GENERATED_RESOURCE_DIR ${CMAKE_BINARY_DIR}/generated-res)
set(ZERVA_SPRITESHEET_DESCRIPTION ${CMAKE_SOURCE_DIR}/Resource/spritesheet/texturepacker.txt)
set(ZERVA_SPRITESHEET_TOOL ${CMAKE_SOURCE_DIR}/tools/spritesheet/make_spritesheet.py)
# The letters, key names and captions on the frames are drawn by a small
# FreeType tool of the build (it needs no engine).
add_executable(zerva_render_text ${CMAKE_SOURCE_DIR}/tools/spritesheet/render_text.cpp)
target_compile_options(zerva_render_text PRIVATE ${ZERVA_WARNINGS})
target_link_libraries(zerva_render_text PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
add_custom_command(
  OUTPUT ${ZERVA_GENERATED_RESOURCE_DIR}/image/texturepacker.plist
         ${ZERVA_GENERATED_RESOURCE_DIR}/image/texturepacker.png
  COMMAND Python3::Interpreter ${ZERVA_SPRITESHEET_TOOL} --text-tool $<TARGET_FILE:zerva_render_text>
          ${ZERVA_SPRITESHEET_DESCRIPTION} ${ZERVA_GENERATED_RESOURCE_DIR}
  DEPENDS ${ZERVA_SPRITESHEET_TOOL} ${ZERVA_SPRITESHEET_DESCRIPTION} zerva_render_text
  COMMENT "Drawing the interface sprite sheet"
  VERBATIM)
# Nothing compiled reads the sheet: what runs the engine waits for it (the
# shared library and the program), the compiles do not, so the code builds
# while it is drawn.
add_custom_target(zerva_spritesheet ALL
  DEPENDS ${ZERVA_GENERATED_RESOURCE_DIR}/image/texturepacker.plist)
target_compile_definitions(zerva_engine_objects PUBLIC
  ZERVA_GENERATED_RESOURCE_DIR="${ZERVA_GENERATED_RESOURCE_DIR}")
