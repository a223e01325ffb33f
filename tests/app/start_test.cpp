// The game's start in slices: one slice (or one part of a slice in parts) a turn, in order; a slice
// that fails start-up ends the list; the profile names every turn. And the real binary: its first
// frame (the start-up screen) is presented before the game is built, and the home screen's time is
// reported after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/start_slices.h"
#include "platform/core/process_state.h"
#include "platform/resources/resources.h"
#include "tests/common/game_process.h"

namespace {

class StartSlicesTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::ResetProcessState(); }
  void TearDown() override { eng::ResetProcessState(); }
};

TEST_F(StartSlicesTest, OneSliceOrPartATurnInOrder) {
  std::vector<std::string> ran;
  app::StartSlices s;
  int parts = 0;
  s.Add("a", [&] { ran.push_back("a"); });
  s.AddParts("b", [&] {
    ran.push_back("b" + std::to_string(++parts));
    return parts < 3;
  });
  s.Add("c", [&] { ran.push_back("c"); });
  EXPECT_FALSE(s.Done());
  std::vector<size_t> after;
  while (s.RunNext()) after.push_back(ran.size());
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b1", "b2", "b3", "c"}));
  EXPECT_EQ(after, (std::vector<size_t>{1, 2, 3, 4, 5})) << "one piece of work a turn";
  EXPECT_TRUE(s.Done());
  EXPECT_FALSE(s.RunNext());
  ASSERT_EQ(s.Turns().size(), 5u);
  std::vector<std::string> names;
  for (const auto& t : s.Turns()) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b/1", "b/2", "b/3", "c"}));
  EXPECT_NE(s.Profile().find("b/2 "), std::string::npos) << s.Profile();
  ASSERT_NE(s.Longest(), nullptr);
}

TEST_F(StartSlicesTest, AFailedStartEndsTheList) {
  struct Case {
    const char* name;
    bool failInParts;  // the failure comes in the second part of a slice in parts, else in a slice
  };
  for (const Case& c : {Case{"a slice", false}, Case{"a part", true}}) {
    SCOPED_TRACE(c.name);
    eng::Startup::Reset();
    std::vector<std::string> ran;
    int part = 0;
    app::StartSlices s;
    s.Add("before", [&] { ran.push_back("before"); });
    if (c.failInParts) {
      s.AddParts("broken", [&] {
        ran.push_back("broken" + std::to_string(++part));
        if (part == 2) eng::Startup::Fail("the file is broken");
        return true;  // would go on for ever
      });
    } else {
      s.Add("broken", [&] {
        ran.push_back("broken");
        eng::Startup::Fail("the file is broken");
      });
    }
    s.Add("after", [&] { ran.push_back("after"); });
    int turns = 0;
    while (s.RunNext() && turns < 10) ++turns;
    EXPECT_TRUE(s.Done());
    EXPECT_EQ(ran.back(), c.failInParts ? "broken2" : "broken");
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "after"), 0);
  }
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}
// The index of the first line holding `part`, or -1.
int LineOf(const std::vector<std::string>& lines, const std::string& part) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return int(i);
  return -1;
}

TEST(StartOfTheGame, TheFirstFrameComesBeforeTheGameIsBuiltAndHomeIsTimedToo) {
  const auto dir = testproc::FreshTestDir("ps_start_");
  setenv("PIXELSHOT_FIRST_FRAME_REPORT", "1", 1);
  testproc::GameProcess game({"--headless", "--seed", "1", "--data-dir", (dir / "data").string(), "--script", "-"}, dir,
                             "game");
  unsetenv("PIXELSHOT_FIRST_FRAME_REPORT");
  ASSERT_TRUE(game.started());
  game.Send("wait 2.4\nstate\nquit\n");
  ASSERT_EQ(game.Wait(30), 0);
  const auto log = Lines(dir / "data" / "pixelshot.log");
  // The services say as they are installed that attribution has no key here: a line of the game
  // being built.
  const int first = LineOf(log, "first frame presented"), services = LineOf(log, "attribution: no developer key"),
            built = LineOf(log, "start-up: "), home = LineOf(log, "home screen ready");
  ASSERT_GE(first, 0) << "no first frame reported";
  ASSERT_GE(services, 0) << "the services said nothing";
  EXPECT_LT(first, services) << "the first frame is shown while the game is still being made";
  EXPECT_GT(home, services) << "the home screen is reported, after the start";
  ASSERT_GE(built, 0) << "no start-up profile in the log";
  EXPECT_LT(built, home);
  // The start-up profile names the slices in the order they ran, the window first.
  const std::string& profile = log[size_t(built)];
  const size_t window = profile.find("window "), config = profile.find("configuration/1 "),
               interface = profile.find("interface/1 ");
  ASSERT_NE(window, std::string::npos) << profile;
  EXPECT_LT(window, config);
  EXPECT_LT(config, interface);
  std::filesystem::remove_all(dir);
}

}  // namespace
