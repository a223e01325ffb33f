/*
 * Picks the assets folder by testing the candidate places in order on disk.
 */
#include "platform/resources/install_paths.h"

#include <filesystem>

namespace eng {
namespace fs = std::filesystem;

std::string FindAssetsFolder(const std::string& binaryDir, const std::string& sourceAssets) {
  // An empty folder means the current one; the trimming below leaves a lone "/" intact.
  std::string dir = binaryDir.empty() ? "." : binaryDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // With an error code, a failed check counts as "not there" instead of throwing.
  std::error_code ec;
  const std::string beside = dir + "/assets";
  const std::string installed = dir + "/../share/games/pixelshot/assets";
  if (fs::is_directory(beside, ec)) return beside;
  if (fs::is_directory(installed, ec)) return installed;
  if (!sourceAssets.empty() && fs::is_regular_file(dir + "/CMakeCache.txt", ec) && fs::is_directory(sourceAssets, ec))
    return sourceAssets;
  return installed;
}

}  // namespace eng
