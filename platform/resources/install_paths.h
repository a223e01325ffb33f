#pragma once
// Where the game finds its assets, judged from the folder its binary is in.
#include <string>

namespace eng {

// The assets folder for a binary in `binaryDir`, the first that exists of:
//   binaryDir/assets                         a game unpacked with its assets beside it
//   binaryDir/../share/games/pixelshot/assets   a game installed under a prefix in Debian's layout for
//                                            games (games/ and share/games/)
//   sourceAssets                             only when binaryDir is a CMake build tree (it holds
//                                            CMakeCache.txt), so an installed game never reads a
//                                            source tree that happens to sit at the same path
// When none exists, the installed place (binaryDir/../share/games/pixelshot/assets), so that the error
// about a missing file names the folder the package puts the assets in.
std::string FindAssetsFolder(const std::string& binaryDir, const std::string& sourceAssets);

}  // namespace eng
