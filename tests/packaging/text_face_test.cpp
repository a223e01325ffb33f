// Where the text faces come from: fonts-noto-core's Noto Sans (the package ships no copy), the copy
// in the assets only where a build tree has one, then DejaVu Sans, each fallback said in the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/render/text.h"
#include "platform/resources/resources.h"

namespace {
namespace fs = std::filesystem;

class TextFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = eng::Resources::Root();
    std::string tmpl = (fs::path(::testing::TempDir()) / "pixelshot-faces-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    empty_ = tmpl;
  }
  void TearDown() override {
    eng::Resources::SetRoot(root_);
    std::error_code ec;
    fs::remove_all(empty_, ec);
  }
  std::string root_;
  fs::path empty_;  // an assets folder without fonts, as the package installs it
};

TEST_F(TextFaceTest, TheSystemNotoSansFirstThenTheAssetsCopyThenDejaVu) {
  const std::string noto = eng::Font::kNotoSansDir;
  const std::string nowhere = (empty_ / "no-fonts-here").string();
  const bool haveNoto = fs::is_regular_file(noto + "/NotoSans-Regular.ttf");
  const bool haveDejaVu = fs::is_regular_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const std::string sourceAssets = PIXELSHOT_SOURCE_ASSETS;
  struct Case {
    const char* what;
    std::string systemDir, assets;
    std::string wantFile;  // empty: none
    const char* wantLog;   // nullptr: no fallback line
  } cases[] = {
      {"fonts-noto-core installed, in a build tree", noto, sourceAssets, noto + "/NotoSans-Regular.ttf", nullptr},
      {"fonts-noto-core installed, in an installed tree", noto, empty_.string(), noto + "/NotoSans-Regular.ttf",
       nullptr},
      {"no fonts-noto-core, in a build tree", nowhere, sourceAssets, sourceAssets + "/Fonts/NotoSans-Regular.ttf",
       "using the copy in the assets"},
      {"no fonts-noto-core, in an installed tree", nowhere, empty_.string(),
       haveDejaVu ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" : "",
       haveDejaVu ? "using DejaVu Sans" : "install fonts-noto-core"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.systemDir == noto && !haveNoto) {
      ADD_FAILURE() << "fonts-noto-core is not installed (tools/deps.sh installs it)";
      continue;
    }
    eng::Resources::SetRoot(c.assets);
    eng::LogCapture log;
    auto face = eng::Font::TextFace(false, c.systemDir);
    if (c.wantFile.empty()) {
      EXPECT_EQ(face, nullptr);
    } else {
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(fs::path(face->file()).lexically_normal(), fs::path(c.wantFile).lexically_normal());
    }
    if (c.wantLog) {
      EXPECT_TRUE(log.Contains(c.wantLog)) << (log.Lines().empty() ? "" : log.Lines().back());
      EXPECT_TRUE(log.Contains("no Noto Sans Regular from fonts-noto-core at " + c.systemDir));
    } else {
      EXPECT_FALSE(log.Contains("Noto Sans")) << (log.Lines().empty() ? "" : log.Lines().back());
    }
  }
  // The bold face follows the same order.
  if (haveNoto) {
    auto bold = eng::Font::TextFace(true);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->file(), noto + "/NotoSans-Bold.ttf");
  }
}

}  // namespace
