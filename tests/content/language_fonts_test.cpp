// The Chinese and Japanese faces under assets/Fonts/ hold only the characters their language files
// use (tools/make_fonts.py). A text added to a language file without making the fonts again shows
// empty boxes in the game; tools/check_lang.py finds every such character, and this test runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef PIXELSHOT_SOURCE_ASSETS
#error "PIXELSHOT_SOURCE_ASSETS must name the assets folder"
#endif

namespace {

namespace fs = std::filesystem;

TEST(LanguageFontsTest, EveryCharacterOfEveryLanguageIsInItsFonts) {
  const fs::path assets{PIXELSHOT_SOURCE_ASSETS};
  const fs::path script = assets.parent_path() / "tools" / "check_lang.py";
  ASSERT_TRUE(fs::exists(script)) << script;
  if (std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "the fonts are read with fontTools: apt-get install python3-fonttools";
  std::string cmd = "/usr/bin/python3 '" + script.string() + "' --assets '" + assets.string() + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(status, 0) << out;
  } else {
    FAIL() << "cannot run " << cmd;
  }
}

}  // namespace
