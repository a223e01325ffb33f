// The configuration files under assets/Config/ are written by tools/make_configs.py. The committed
// files are what the game and its tests read, so the generator must reproduce them byte for byte:
// a table edited in one place and not the other would be silently undone by the next run of the
// generator (or would ship a tuning nobody can regenerate).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "tests/common/file_bytes.h"

#ifndef PIXELSHOT_SOURCE_ASSETS
#error "PIXELSHOT_SOURCE_ASSETS must name the assets folder"
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kAssets{PIXELSHOT_SOURCE_ASSETS};

TEST(GeneratedConfigsTest, TheGeneratorWritesTheCommittedFilesByteForByte) {
  const fs::path script = kAssets.parent_path() / "tools" / "make_configs.py";
  ASSERT_TRUE(fs::exists(script)) << script;
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
  fs::path out = fs::temp_directory_path() / ("pixelshot_configs_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(out, ec);
  std::string cmd = "/usr/bin/python3 '" + script.string() + "' --assets '" + out.string() + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // Every file the generator wrote is one the game ships, with the same bytes.
  int written = 0;
  for (const auto& entry : fs::directory_iterator(out / "Config")) {
    const fs::path name = entry.path().filename();
    SCOPED_TRACE(name.string());
    ++written;
    const fs::path shipped = kAssets / "Config" / name;
    ASSERT_TRUE(fs::exists(shipped)) << "the generator writes a file the game does not ship";
    const std::string made = testfiles::ReadBytes(entry.path()), kept = testfiles::ReadBytes(shipped);
    if (made == kept) continue;
    size_t at = 0;
    while (at < made.size() && at < kept.size() && made[at] == kept[at]) ++at;
    size_t lineStart = kept.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    ADD_FAILURE() << "differs from byte " << at << " (" << made.size() << " bytes written, " << kept.size()
                  << " shipped); the shipped line there:\n"
                  << kept.substr(lineStart, kept.find('\n', at) - lineStart);
  }
  EXPECT_GE(written, 4) << "levels, weapons, achievements and the tutorial are all generated";
  fs::remove_all(out, ec);
}

}  // namespace
