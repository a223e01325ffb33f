// The driver's edges, on the real binary: names and numbers that must be refused, a picture that
// cannot be written, and signals that must end a run that is busy advancing frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/common/file_bytes.h"
#include "tests/common/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testproc::GameProcess;

class DriverEdges : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testproc::FreshTestDir("ps_driver_edges_");
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `lines` as a script and gives one reply per line.
  std::vector<json> Run(const std::string& lines, int* status = nullptr) {
    GameProcess game({"--headless", "--seed", "1", "--data-dir", (dir_ / "data").string(), "--script", "-"}, dir_,
                     "game");
    EXPECT_TRUE(game.started());
    game.Send(lines);
    game.CloseInput();
    int s = game.Wait(120);
    if (status) *status = s;
    std::vector<json> out;
    for (const auto& l : game.Replies()) out.push_back(json::parse(l, nullptr, false));
    return out;
  }
  fs::path dir_;
};

TEST_F(DriverEdges, ScreenshotNamesThatAreNotPlainPngFilesAreRefusedAndTouchNothing) {
  const fs::path victim = dir_ / "victim.txt";
  testfiles::WriteBytes(victim, "keep me");
  fs::create_symlink("/dev/full", dir_ / "full.png");
  struct Case {
    const char* what;
    std::string name;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"a NUL byte before .png", victim.string() + std::string("\0.png", 5), false},
      {"a line feed inside", (dir_ / "a\x01.png").string(), false},
      {"a disk that takes nothing", (dir_ / "full.png").string(), false},
      {"a folder that does not exist", (dir_ / "none" / "x.png").string(), false},
      {"a plain name", (dir_ / "shot.png").string(), true},
  };
  std::string script;
  for (const auto& c : cases) script += "screenshot \"" + c.name + "\"\n";
  auto replies = Run(script);
  ASSERT_EQ(replies.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(replies[i]["ok"], cases[i].ok) << replies[i].dump();
  }
  EXPECT_EQ(testfiles::ReadBytes(victim), "keep me");
  EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
}

TEST_F(DriverEdges, NumbersOutsideTheirRangeAreRefused) {
  struct Case {
    const char* line;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"seed 1e300", false},
      {"seed 18446744073709551616", false},
      {"seed 9223372036854775808", false},
      {"seed -1", false},
      {"seed 1.5", false},
      {"seed 9223372036854775807", true},
      {"seed 0", true},
      {"prefs set key 2", true},
      {"call UserData.SubKey -2147483648", true},
      {"call UserData.GetKey", true},
  };
  std::string script;
  for (const auto& c : cases) script += std::string(c.line) + "\n";
  auto replies = Run(script);
  ASSERT_EQ(replies.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(replies[i]["ok"], cases[i].ok) << replies[i].dump();
  }
  EXPECT_EQ(replies[8]["result"], false) << "taking a negative count of keys is refused";
  EXPECT_EQ(replies[9]["result"], 2) << "and leaves the keys as they were";
}

// A long "frames" (or a script waiting for its next line) ends at SIGTERM or SIGINT with status 1.
TEST_F(DriverEdges, SignalsStopARunThatIsAdvancingFrames) {
  for (int sig : {SIGTERM, SIGINT}) {
    for (bool busy : {true, false}) {
      SCOPED_TRACE(std::string(sig == SIGTERM ? "SIGTERM" : "SIGINT") +
                   (busy ? ", in frames" : ", waiting for a line"));
      // Each run keeps its own output file: a reused one still holds the last run's replies until the new
      // game truncates it, and the wait below would count those.
      const std::string tag = "signal" + std::to_string(sig) + (busy ? "busy" : "idle");
      GameProcess game({"--headless", "--seed", "1", "--data-dir", (dir_ / "data").string(), "--script", "-"}, dir_,
                       tag);
      ASSERT_TRUE(game.started());
      game.Send(busy ? "state\nframes 100000000\n" : "state\n");
      ASSERT_TRUE(game.WaitForReplies(1, 60));
      if (busy) {
        // The frames are running once the game burns processor time again after its reply.
        const double before = game.CpuSeconds();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (game.CpuSeconds() < before + 0.3 && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
      game.Signal(sig);
      EXPECT_EQ(game.Wait(20), 1) << game.Errors();
      auto replies = game.Replies();
      if (busy) {
        ASSERT_EQ(replies.size(), 2u);
        json r = json::parse(replies[1]);
        EXPECT_EQ(r["ok"], false);
        EXPECT_NE(r["error"].get<std::string>().find("stopped by a signal"), std::string::npos) << r.dump();
      }
    }
  }
}

// A line far longer than any command, from standard input or a script file: one error reply, and the
// lines after it run. (It used to be read whole: 50 MB took 2.2 GB, and reading it took time growing
// with the square of its length.)
TEST_F(DriverEdges, ALineTooLongForACommandIsAnsweredAndTheNextOneRuns) {
  const std::string huge(8u << 20, 'x');
  const std::string longKey(1000000, 'k');  // a long line that is still a command
  const std::string script = "call UserData.SetGold \"" + huge + "\"\nstate\nprefs get " + longKey + "\n" + huge;
  for (bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "a script file" : "standard input");
    std::vector<json> replies;
    int status = -2;
    if (fromFile) {
      const fs::path file = dir_ / "script.txt";
      testfiles::WriteBytes(file, script);
      GameProcess game({"--headless", "--seed", "1", "--data-dir", (dir_ / "data").string(), "--script", file.string()},
                       dir_, "game");
      status = game.Wait(120);
      for (const auto& l : game.Replies()) replies.push_back(json::parse(l, nullptr, false));
    } else {
      replies = Run(script, &status);
    }
    EXPECT_EQ(status, 0);
    ASSERT_EQ(replies.size(), 4u);
    for (size_t i : {size_t(0), size_t(3)}) {
      EXPECT_EQ(replies[i]["ok"], false);
      EXPECT_NE(replies[i]["error"].get<std::string>().find("longer than"), std::string::npos);
      EXPECT_LT(replies[i].dump().size(), 1000u) << "the line is not echoed back";
    }
    EXPECT_EQ(replies[1]["ok"], true);
    EXPECT_EQ(replies[1]["state"]["gold"], "1000") << "the long line changed nothing";
    EXPECT_EQ(replies[2]["ok"], true) << "a line under the cap is a command as before";
  }
}

}  // namespace
