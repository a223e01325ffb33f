# The web build: the same game compiled with emscripten into pixelshot.js / .wasm / .data.
# Configured by tools/web/build.sh with the emscripten toolchain and the library prefix that
# tools/web/deps.sh builds (CMAKE_PREFIX_PATH). The page around it lives in web/.

# The busy frame of the speed table, built for both targets (tools/web/frame_bench.cpp), so that the
# browser's figure has the desktop's beside it.
cmake_language(DEFER CALL _pixelshot_frame_bench)
function(_pixelshot_frame_bench)
  add_executable(ps_frame_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/web/frame_bench.cpp)
  target_link_libraries(ps_frame_bench PRIVATE ps_platform)
  set_target_properties(ps_frame_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(EMSCRIPTEN)
    set_target_properties(ps_frame_bench PROPERTIES SUFFIX ".js")
    target_link_options(ps_frame_bench PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
  endif()
endfunction()

if(NOT EMSCRIPTEN)
  return()
endif()

# Static installs export SDL2_xxx::SDL2_xxx-static: give them the names the game links.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
# FreeType's static library needs libpng (the colour emoji are PNG bitmaps) and zlib.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)

# emscripten's C++ library has coroutines under <experimental/coroutine> only.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/include)
# clang does not know g++'s -Wshadow=local.
add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)

# The game's sequences hand over from one coroutine to the next with tail calls (WebAssembly's
# tail-call feature: Chromium 112, Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The game catches parse errors of its own files: exceptions on, at compile and link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(PIXELSHOT_WEB_EMOJI "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf" CACHE FILEPATH
  "The colour emoji font packed into pixelshot.data (tools/web/build.sh passes a subset)")

cmake_language(DEFER CALL _pixelshot_web_target)
function(_pixelshot_web_target)
  target_link_libraries(ps_platform PUBLIC PNG::PNG ZLIB::ZLIB)
  set_target_properties(pixelshot PROPERTIES SUFFIX ".js")
  # SDL's audio and main-loop code calls these JS library functions, which emcc only emits on request.
  # (A "$" does not survive CMake -> ninja -> sh: emcc reads the list from a file.)
  file(WRITE "${CMAKE_BINARY_DIR}/web_js_deps.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  target_link_options(pixelshot PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString,stringToNewUTF8
    -sEXPORTED_FUNCTIONS=_main,_free,_malloc
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_js_deps.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${PIXELSHOT_WEB_EMOJI}@/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
  # The packed data changes with the assets: link again when one does.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET pixelshot APPEND PROPERTY LINK_DEPENDS ${assets} ${PIXELSHOT_WEB_EMOJI})
endfunction()
