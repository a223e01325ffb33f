// The self-playing run's pieces that the reliability scripts lean on: its command line, where it
// puts the finger to hit a block with each aiming style, the stored-progress line the kill check
// compares, and the state fingerprint the determinism check compares.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "app/state_hash.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "platform/resources/resources.h"
#include "platform/store/settings_store.h"
#include "progress/user_data.h"

namespace {
namespace fs = std::filesystem;

int Parse(std::vector<std::string> args, app::Options& o, std::string& out) {
  args.insert(args.begin(), "pixelshot");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, out);
}

TEST(AutoplayOptions, AutoplaySettingsAreParsedAndMisuseIsRefused) {
  struct Case {
    std::vector<std::string> args;
    int status;           // -1: the run goes on
    std::string message;  // part of the message for a refused line
  };
  const Case cases[] = {
      {{"--autoplay"}, -1, ""},
      {{"--autoplay", "--levels", "100", "--level-frames", "500", "--progress-lines"}, -1, ""},
      {{"--autoplay", "--levels", "0"}, 2, "--levels wants a whole number"},
      {{"--autoplay", "--levels", "ten"}, 2, "--levels wants a whole number"},
      {{"--autoplay", "--level-frames", "-5"}, 2, "--level-frames wants a whole number"},
      {{"--autoplay", "--levels"}, 2, "--levels needs a value"},
      {{"--levels", "3"}, 2, "belong to --autoplay"},
      {{"--progress-lines"}, 2, "belong to --autoplay"},
      {{"--level-frames", "10"}, 2, "belong to --autoplay"},
      {{"--autoplay", "--script", "-"}, 2, "cannot go together"},
      {{"--autoplay", "--headless", "--frame-jitter"}, -1, ""},
      {{"--autoplay", "--frame-jitter"}, 2, "is for --headless runs"},
      {{"--headless", "--frame-jitter"}, 2, "belong to --autoplay"},
      {{"--autoplay", "--headless", "--leave-every", "240"}, -1, ""},
      {{"--autoplay", "--leave-every", "0"}, 2, "--leave-every wants a whole number"},
      {{"--headless", "--leave-every", "240"}, 2, "belong to --autoplay"},
      {{"--tutorial", "--headless"}, -1, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    app::Options o;
    std::string out;
    EXPECT_EQ(Parse(c.args, o, out), c.status);
    if (c.status >= 0) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
  app::Options o;
  std::string out;
  ASSERT_EQ(Parse({"--autoplay", "--levels", "100", "--level-frames", "500", "--progress-lines"}, o, out), -1);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.levels, 100);
  EXPECT_EQ(o.levelFrames, 500);
  EXPECT_TRUE(o.progressLines);
  ASSERT_EQ(Parse({"--help"}, o, out), 0);
  for (const char* opt : {"--autoplay", "--levels N", "--level-frames N", "--progress-lines"})
    EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

// The weapon's own rules for a touch: the aim angle from straight up (counter-clockwise) of the
// weapon seen from the finger, the cone it turns in, the distance a held weapon needs, and the
// target point of a released shot at five times the pull.
TEST(AutoplayAim, TheFingerAimsEveryStyleAtTheBlockItPicked) {
  const eng::Vec2 weapon{0, StaticData::startPos_Weapon};
  for (float x = -1.9f; x <= 1.91f; x += 0.38f) {
    for (float y = -0.1f; y <= 3.71f; y += 0.38f) {
      const eng::Vec2 target{x, y};
      for (int style : {0, 1, 2}) {
        SCOPED_TRACE("target " + std::to_string(x) + "," + std::to_string(y) + " style " + std::to_string(style));
        eng::Vec2 f = app::Autoplay::FingerFor(style, weapon, target);
        float angle = NumberForms::Angle360({0, 1, 0}, eng::Vec3(weapon - f));
        EXPECT_TRUE((angle >= 0 && angle <= 80) || (angle >= 280 && angle <= 360)) << angle;
        // The weapon points along the angle; the target lies on that line.
        float rad = (angle + 90) * 3.14159265f / 180;
        eng::Vec2 dir{std::cos(rad), std::sin(rad)};
        eng::Vec2 toTarget = (target - weapon).Normalized();
        EXPECT_NEAR(dir.x, toTarget.x, 1e-3f);
        EXPECT_NEAR(dir.y, toTarget.y, 1e-3f);
        float pull = eng::Vec2::Distance(weapon, f);
        if (style == 0) {
          EXPECT_GE(pull, StaticData::shootDistance);
        }
        if (style == 1) {
          eng::Vec2 lands = weapon + dir * (5 * pull);
          EXPECT_NEAR(lands.x, target.x, 1e-3f);
          EXPECT_NEAR(lands.y, target.y, 1e-3f);
        }
      }
    }
  }
}

// A store file of its own for one test; the settings store and the configuration go back to empty.
class AutoplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pixelshot-autoplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ + "/progress.db";
    ASSERT_TRUE(eng::Prefs::Open(file_));
  }
  void TearDown() override {
    eng::Prefs::Close();
    ConfigTables::ClearTables();
    if (!root_.empty()) eng::Resources::SetRoot(root_);
    fs::remove_all(dir_);
  }
  void LoadShippedConfig() {
    root_ = eng::Resources::Root();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    std::string error;
    ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
  }
  std::string dir_, file_, root_;
};

TEST_F(AutoplayStoreTest, TheStoredLineShowsWhatTheStoreHolds) {
  LoadShippedConfig();
  // A fresh profile owns the two starting weapons.
  EXPECT_EQ(
      app::Autoplay::StoredLine(app::Autoplay::ReadStored()),
      "stored gold=" + UserData::GetGold() + " keys=" + std::to_string(StaticData::startKey) + " weapons=0,4 level=1");
  UserData::SetGold("5935");
  UserData::SetKey(2);
  UserData::AddWeapon(18, 1);
  UserData::AddWeapon(2, 1);
  UserData::SetRecentLevel(6);
  EXPECT_EQ(app::Autoplay::StoredLine(app::Autoplay::ReadStored()), "stored gold=5935 keys=2 weapons=0,2,4,18 level=6");
  UserData::SetWeapon(0, 0);
  UserData::SetWeapon(4, 0);
  EXPECT_EQ(app::Autoplay::StoredLine(app::Autoplay::ReadStored()), "stored gold=5935 keys=2 weapons=2,18 level=6");
}

TEST_F(AutoplayStoreTest, TheDigestFollowsTheRowsButNotTheClockStamps) {
  eng::Prefs::SetString("Gold", "100");
  eng::Prefs::SetInt("key", 2);
  app::StateDigest first = app::DigestState(file_);
  EXPECT_EQ(first.rows, 2);
  EXPECT_EQ(first.blocks, 0);
  EXPECT_EQ(first.hash.size(), 16u);
  EXPECT_EQ(app::DigestState(file_).hash, first.hash);

  // When the run happened is not what it played.
  eng::Prefs::SetString("today", "2026-12-22");
  eng::Prefs::SetString("today_Statistic", "2026-12-22");
  eng::Prefs::SetString("time_ContinuousLogin", "2026-12-22 09:30:00");
  EXPECT_EQ(app::DigestState(file_).hash, first.hash);
  EXPECT_EQ(app::DigestState(file_).rows, 2);

  // Any played value counts: a changed value, a value of the other type, one row more.
  eng::Prefs::SetString("Gold", "101");
  std::string changed = app::DigestState(file_).hash;
  EXPECT_NE(changed, first.hash);
  eng::Prefs::SetInt("Gold", 101);
  EXPECT_NE(app::DigestState(file_).hash, changed);
  eng::Prefs::SetString("Gold", "100");
  EXPECT_EQ(app::DigestState(file_).hash, first.hash);
  eng::Prefs::SetInt("weapon_18", 1);
  EXPECT_NE(app::DigestState(file_).hash, first.hash);
  EXPECT_EQ(app::DigestState(file_).rows, 3);

  // A store that is no file has no rows to read.
  eng::Prefs::Close();
  app::StateDigest none = app::DigestState(file_);
  EXPECT_EQ(none.rows, -1);
}

TEST(AutoplayDigest, ClockStampKeys) {
  struct Case {
    const char* key;
    bool stamp;
  };
  for (const Case& c : std::vector<Case>{{"today", true},
                                         {"today_Statistic", true},
                                         {"time_weapon_19", true},
                                         {"time_ContinuousLogin", true},
                                         {"Gold", false},
                                         {"weaponTime_19", false},
                                         {"EveryDay_LevelNum", false},
                                         {"xtoday", false}})
    EXPECT_EQ(UserData::IsClockStampKey(c.key), c.stamp) << c.key;
}

// The real game playing itself while its player keeps leaving the window: during a level each leave
// opens the pause panel, which it answers with a tap on Resume; elsewhere the window's overlay, which
// it taps away. The levels are still played to the end.
TEST(AutoplayLeaves, ThePlayerLeavesTheWindowAndPlaysOnFromEitherPause) {
  fs::path dir = fs::temp_directory_path() / ("ps-leaves-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + PIXELSHOT_BINARY +
                    "' --headless --seed 5 --data-dir '" + dir.string() +
                    "' --autoplay --levels 3 --leave-every 170 --level-frames 20000 >'" + (dir / "out").string() +
                    "' 2>/dev/null";
  int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  std::ifstream in(dir / "pixelshot.log");
  std::string log((std::istreambuf_iterator<char>(in)), {});
  std::ifstream outFile(dir / "out");
  std::string out((std::istreambuf_iterator<char>(outFile)), {});
  EXPECT_EQ(WEXITSTATUS(raw), 0) << out;
  EXPECT_NE(out.find("autoplay levels=3 "), std::string::npos) << out;
  auto count = [&](const std::string& part) {
    size_t n = 0;
    for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
    return n;
  };
  size_t leaves = count("leave the window"), panels = count("the game's pause panel shows"),
         resumes = count("tap Canvas/UI_Main/m_Pause_Obj/Card/m_Resume_Btn"), overlays = count("tap the paused window");
  EXPECT_GT(panels, 0u) << "no leave fell during a level";
  EXPECT_GT(overlays, 0u) << "no leave fell away from a level";
  EXPECT_GE(resumes, panels) << "each panel is answered with Resume";
  EXPECT_EQ(count("Window: paused ("), leaves) << "every leave paused the game once";
  EXPECT_EQ(count("Window: resumed"), leaves) << "and every pause ended";
  fs::remove_all(dir, ec);
}

}  // namespace
