// The folders of this checkout that the code needs: the source tree's assets (the game's fallback when
// it runs from its build folder, the tests and benchmarks) and, for the tests, the game binary built
// beside them. CMakeLists.txt puts this header in front of every file it compiles. Both are absolute
// paths (const char*), written into small generated files in the build folder (checkout_paths.cpp;
// checkout_binary.cpp, in the test program only), so that no other file's compile depends on where
// the checkout is and the compiler cache (cmake/ccache.cmake) serves them to a checkout elsewhere.
#ifndef PIXELSHOT_CHECKOUT_PATHS_H
#define PIXELSHOT_CHECKOUT_PATHS_H
const char* PixelShotSourceAssets();
const char* PixelShotBinary();
#ifndef PIXELSHOT_SOURCE_ASSETS
#define PIXELSHOT_SOURCE_ASSETS (::PixelShotSourceAssets())
#endif
#ifndef PIXELSHOT_BINARY
#define PIXELSHOT_BINARY (::PixelShotBinary())
#endif
#endif
