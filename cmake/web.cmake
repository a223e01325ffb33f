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

# The module is downloaded before the game can start: the libraries are built for size (-Oz,
# tools/web/deps.sh). The game's own code is built at -O2: at -Os or -Oz clang gives some of its
# floating-point results other bits than the desktop's g++ (the level loop's replies part from reply
# 930 on, the state after level 2), and the browser's game must be the desktop's to the bit.
# The game catches parse errors of its own files: exceptions on, at compile and link, as
# emscripten's JavaScript emulation. WebAssembly's own exception instructions
# ("wasm") would take 300 KB less code (35 KB less brotli), but emscripten 3.1.6's support for them is
# still experimental: with them the game stops with "memory access out of bounds" in Box2D's contact
# search within its first seconds, whatever the optimisation level.
set(PIXELSHOT_WEB_OPT "-O2" CACHE STRING "The optimisation flag of the web build (compile and link)")
set(PIXELSHOT_WEB_EXCEPTIONS "js" CACHE STRING
  "How the web build does C++ exceptions: wasm (native instructions) or js (emscripten's emulation)")
set_property(CACHE PIXELSHOT_WEB_EXCEPTIONS PROPERTY STRINGS wasm js)
set(CMAKE_C_FLAGS_RELEASE "${PIXELSHOT_WEB_OPT} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${PIXELSHOT_WEB_OPT} -DNDEBUG")
if(PIXELSHOT_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
elseif(PIXELSHOT_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
else()
  message(FATAL_ERROR "PIXELSHOT_WEB_EXCEPTIONS is \"${PIXELSHOT_WEB_EXCEPTIONS}\": wasm or js")
endif()

set(PIXELSHOT_WEB_EMOJI "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf" CACHE FILEPATH
  "The colour emoji font packed into pixelshot.data (tools/web/build.sh passes a subset)")
set(PIXELSHOT_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH
  "The assets packed into pixelshot.data (tools/web/build.sh passes them with the pictures recompressed and the late files left out)")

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
    "SHELL:--preload-file ${PIXELSHOT_WEB_ASSETS}@/assets"
    "SHELL:--preload-file ${PIXELSHOT_WEB_EMOJI}@/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")
  # The packed data changes with the assets: link again when one does.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PIXELSHOT_WEB_ASSETS}/*)
  set_property(TARGET pixelshot APPEND PROPERTY LINK_DEPENDS ${assets} ${PIXELSHOT_WEB_EMOJI})
endfunction()
