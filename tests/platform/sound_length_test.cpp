// How long a sound lasts, read from its headers: the shipped Ogg Vorbis sounds against the sample
// counts an independent decoder (SoX's soxi) gives for them, and damaged or foreign files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources/sound_length.h"

namespace fs = std::filesystem;

namespace {

std::string Shipped(const std::string& rel) {
  std::ifstream in(fs::path(PIXELSHOT_SOURCE_ASSETS) / rel, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SoundLengthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "pixelshot-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& bytes) {
    fs::path p = dir_ / ("sound" + std::to_string(n_++) + ".ogg");
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
  int n_ = 0;
};

// Each shipped sound lasts exactly its samples over 22 050 a second: the same float the WAV it was
// made from gave (bytes over bytes a second), which the silent audio back-end's timing relies on.
TEST_F(SoundLengthTest, ShippedOggSoundsLastTheirSampleCount) {
  struct Case {
    const char* file;
    int samples;
  };
  const std::vector<Case> cases = {
      {"SFX/ui_click.ogg", 772},
      {"SFX/block_hit.ogg", 992},
      {"SFX/win_jingle.ogg", 31311},
      {"Music/bed_loop.ogg", 352800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const float wavLength = static_cast<float>(uint64_t(c.samples) * 2) / uint32_t(22050 * 2);
    EXPECT_EQ(eng::SoundLength((fs::path(PIXELSHOT_SOURCE_ASSETS) / c.file).string()), wavLength);
  }
}

TEST_F(SoundLengthTest, DamagedAndForeignFilesGiveWhatTheyHoldOrNothing) {
  const std::string music = Shipped("Music/bed_loop.ogg");
  ASSERT_GT(music.size(), 20000u);
  const float whole = 16.f;
  std::string opus = music;
  // The identification packet of another codec in the first page.
  opus.replace(opus.find("\x01vorbis"), 7, "OpusHea");
  std::string noRate = music;
  std::memset(noRate.data() + noRate.find("\x01vorbis") + 12, 0, 4);
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<float> length;  // nothing: more than nothing and less than the whole
  };
  const std::vector<Case> cases = {
      {"empty", "", 0.f},
      {"only the magic", "OggS", 0.f},
      {"garbage after the magic", "OggS" + std::string(3000, '\x7f'), 0.f},
      {"the first page alone", music.substr(0, 58), 0.f},
      {"another codec", opus, 0.f},
      {"a sample rate of zero", noRate, 0.f},
      {"cut in half", music.substr(0, music.size() / 2), std::nullopt},
      {"cut a byte short", music.substr(0, music.size() - 1), std::nullopt},
      {"whole", music, whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float got = eng::SoundLength(Write(c.bytes));
    EXPECT_TRUE(std::isfinite(got));
    if (c.length) {
      EXPECT_EQ(got, *c.length);
    } else {
      EXPECT_GT(got, 0.f);
      EXPECT_LT(got, whole);
    }
  }
  EXPECT_EQ(eng::SoundLength((dir_ / "not-there.ogg").string()), 0.f);
}

}  // namespace
