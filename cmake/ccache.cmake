# The compiler cache: when Debian's ccache is installed, every compile goes through it, so that a fresh
# checkout on the same machine (CI clones one for each run) compiles only the files that changed.
# The cache lives outside the checkout, in ~/.cache/pixelshot-ccache (or $CCACHE_DIR at configure
# time). Paths under this checkout are hashed relative to it and the build folder is left out of the
# hash, so that two checkouts in different folders share their objects; .ci/run prints how many of
# the compiles of each step of a CI run found in the cache. The web build (em++) uses it too.
# -DPIXELSHOT_CCACHE=OFF compiles without it; a launcher given on the command line
# (CMAKE_CXX_COMPILER_LAUNCHER) is kept.
option(PIXELSHOT_CCACHE "Compile through ccache when it is installed" ON)
if(NOT PIXELSHOT_CCACHE OR CMAKE_CXX_COMPILER_LAUNCHER)
  return()
endif()
find_program(PIXELSHOT_CCACHE_PROGRAM ccache)
find_program(PIXELSHOT_ENV_PROGRAM env)
if(NOT PIXELSHOT_CCACHE_PROGRAM OR NOT PIXELSHOT_ENV_PROGRAM)
  return()
endif()
if(DEFINED ENV{CCACHE_DIR})
  set(PIXELSHOT_CCACHE_DIR "$ENV{CCACHE_DIR}" CACHE PATH "Where the compiler cache is kept")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(PIXELSHOT_CCACHE_DIR "$ENV{XDG_CACHE_HOME}/pixelshot-ccache" CACHE PATH "Where the compiler cache is kept")
else()
  set(PIXELSHOT_CCACHE_DIR "$ENV{HOME}/.cache/pixelshot-ccache" CACHE PATH "Where the compiler cache is kept")
endif()
# base_dir: the checkout's own paths (sources, -I folders) are hashed relative to the build folder;
# no hash_dir: the working folder (in the debug information of a Debug build) is not hashed either.
set(CMAKE_CXX_COMPILER_LAUNCHER ${PIXELSHOT_ENV_PROGRAM} CCACHE_DIR=${PIXELSHOT_CCACHE_DIR}
  CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${PIXELSHOT_CCACHE_PROGRAM})
