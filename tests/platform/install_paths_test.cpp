// Where the game looks for its assets: beside the binary, under the prefix it was installed to, in
// the source tree only from a build tree, and the installed place when there is none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/install_paths.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per case, in Debian's layout for games: prefix/games holds the binary,
// prefix/share/games/pixelshot/assets is where an install puts the assets, src/assets stands for the
// source tree's.
class InstallPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "pixelshot-paths-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = base_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Dir(const std::string& rel) {
    fs::create_directories(base_ / rel);
    return base_ / rel;
  }
  void File(const std::string& rel) {
    fs::create_directories((base_ / rel).parent_path());
    std::ofstream(base_ / rel) << "x\n";
  }
  static std::string Norm(const fs::path& p) { return p.lexically_normal().string(); }

  fs::path root_;
  fs::path base_;  // where Dir and File make things: root_, or one case's own folder
};

TEST_F(InstallPathsTest, ChoosesTheFirstPlaceThatHoldsTheAssets) {
  enum Want { Beside, Installed, Source };
  struct Case {
    const char* what;
    std::vector<std::string> dirs, files;
    Want want;
  } cases[] = {
      {"unpacked with its assets beside it", {"prefix/games/assets"}, {}, Beside},
      {"installed under a prefix", {"prefix/share/games/pixelshot/assets"}, {}, Installed},
      {"beside wins over installed", {"prefix/games/assets", "prefix/share/games/pixelshot/assets"}, {}, Beside},
      {"a build tree reads the source tree's", {"src/assets"}, {"prefix/games/CMakeCache.txt"}, Source},
      {"a build tree still prefers assets beside it",
       {"src/assets", "prefix/games/assets"},
       {"prefix/games/CMakeCache.txt"},
       Beside},
      {"a build tree still prefers an install",
       {"src/assets", "prefix/share/games/pixelshot/assets"},
       {"prefix/games/CMakeCache.txt"},
       Installed},
      {"not a build tree: the source tree is never read", {"src/assets"}, {}, Installed},
      {"a folder named CMakeCache.txt is no build tree", {"src/assets", "prefix/games/CMakeCache.txt"}, {}, Installed},
      {"a build tree without the source tree", {}, {"prefix/games/CMakeCache.txt"}, Installed},
      {"a file named assets is no assets folder", {}, {"prefix/games/assets"}, Installed},
      {"nothing anywhere: the installed place", {}, {}, Installed},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    base_ = root_ / ("case" + std::to_string(++n));
    Dir("prefix/games");
    for (const auto& d : c.dirs) Dir(d);
    for (const auto& f : c.files) File(f);
    const fs::path want = c.want == Beside      ? base_ / "prefix/games/assets"
                          : c.want == Installed ? base_ / "prefix/share/games/pixelshot/assets"
                                                : base_ / "src/assets";
    const std::string source = (base_ / "src/assets").string();
    // SDL's base path ends in a slash; a path given by hand may not.
    for (const std::string& bin :
         {(base_ / "prefix/games").string(), (base_ / "prefix/games/").string(), (base_ / "prefix/games//").string()}) {
      std::string got = eng::FindAssetsFolder(bin, source);
      EXPECT_EQ(Norm(got), Norm(want)) << "binary in " << bin << " gave " << got;
      EXPECT_EQ(got.find("//"), std::string::npos) << got;
    }
  }
}

TEST_F(InstallPathsTest, NoSourceTreeGivenMeansNoneIsRead) {
  File("prefix/games/CMakeCache.txt");
  EXPECT_EQ(Norm(eng::FindAssetsFolder((root_ / "prefix/games").string(), "")),
            Norm(root_ / "prefix/share/games/pixelshot/assets"));
}

TEST_F(InstallPathsTest, AnEmptyBinaryFolderIsTheWorkingFolder) {
  Dir("work/assets");
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "work");
  std::string got = eng::FindAssetsFolder("", "");
  fs::current_path(before);
  EXPECT_EQ(Norm(got), "assets") << got;
}

}  // namespace
