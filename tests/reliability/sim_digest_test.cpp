// The driver's `digest` of the simulation, on the real binary: it follows every frame with `digest
// trace`, it tells two games apart from the first frame where they part (a shot aimed a hair's
// breadth elsewhere, another random source), and taking it leaves the game as it would have been.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/common/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testproc::GameProcess;

// Level 1 from the start: the pistol held down, aimed by a touch on the aim line, and its shots
// flying after the finger lifts. `{MOVE}` is the aim and `{SEED}` a line before the touch.
const char* kPlay =
    "frames 1\n"
    "wait 2.3\n"
    "click Canvas/UI_Main/m_StartGame_Btn_Obj\n"
    "wait 1\n"
    "{SEED}\n"
    "press -1.05 -3.2\n"
    "frames 1\n"
    "{MOVE}\n"
    "wait 0.3\n"
    "release\n"
    "wait 0.3\n"
    "state\n";

std::string Fill(std::string s, const std::string& seedLine, const std::string& moveLine) {
  s.replace(s.find("{SEED}"), 6, seedLine);
  s.replace(s.find("{MOVE}"), 6, moveLine);
  return s;
}

// After every line, a `digest trace`.
std::string Traced(const std::string& script) {
  std::string out = "frames 0\ndigest trace\n";
  size_t at = 0;
  for (size_t nl; (nl = script.find('\n', at)) != std::string::npos; at = nl + 1)
    out += script.substr(at, nl - at) + "\ndigest trace\n";
  return out;
}

class SimDigest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testproc::FreshTestDir("ps_sim_digest_"); }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<json> Run(const std::string& lines) {
    static int n = 0;
    fs::path data = dir_ / ("data" + std::to_string(++n));
    fs::create_directories(data);
    GameProcess game({"--headless", "--seed", "1", "--data-dir", data.string(), "--script", "-"}, dir_,
                     "game" + std::to_string(n));
    EXPECT_TRUE(game.started());
    game.Send(lines);
    game.CloseInput();
    EXPECT_EQ(game.Wait(120), 0) << game.Errors();
    std::vector<json> out;
    for (const auto& l : game.Replies()) out.push_back(json::parse(l, nullptr, false));
    return out;
  }

  // The frames of every `digest trace` reply, in order: [frame, digest].
  static std::vector<std::pair<uint64_t, std::string>> Frames(const std::vector<json>& replies) {
    std::vector<std::pair<uint64_t, std::string>> out;
    for (const json& r : replies)
      if (r.contains("frames") && r["frames"].is_array())
        for (const json& f : r["frames"]) out.emplace_back(f[0].get<uint64_t>(), f[1].get<std::string>());
    return out;
  }
  fs::path dir_;
};

TEST_F(SimDigest, TheTraceHasEveryFrameOnceAndLeavesThePlayAsItWas) {
  const std::string script = Fill(kPlay, "state", "move 0.40 -4.93");
  std::vector<json> plain = Run(script);
  std::vector<json> traced = Run(Traced(script));
  ASSERT_FALSE(plain.empty());
  // Every other reply is the trace's; the rest are the plain run's, to the last digit.
  std::vector<json> others;
  for (size_t i = 0; i < traced.size(); ++i)
    if (i % 2 == 0 && i > 0) others.push_back(traced[i]);
  ASSERT_EQ(others.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(others[i], plain[i]) << "reply " << i + 1;
  EXPECT_GT(plain.back()["state"]["blocks_destroyed"].get<int>(), 0) << "the shots broke nothing";

  auto frames = Frames(traced);
  ASSERT_FALSE(frames.empty());
  const uint64_t last = plain.back()["state"]["frame"].get<uint64_t>();
  EXPECT_EQ(frames.back().first, last);
  for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i].first, i + 1) << "frame " << i;
  // While the shots fly the simulation changes every frame.
  std::set<std::string> flying;
  for (size_t i = frames.size() - 30; i < frames.size(); ++i) flying.insert(frames[i].second);
  EXPECT_GE(flying.size(), 25u);
}

TEST_F(SimDigest, TwoGamesThatPartDifferFromTheFirstFrameAfterTheChange) {
  struct Case {
    const char* what;
    const char* seedLine;
    const char* moveLine;
  };
  const Case base{"as recorded", "state", "move 0.40 -4.93"};
  const std::vector<Case> cases = {
      {"the aim a ten-thousandth of a unit to the side", "state", "move 0.4001 -4.93"},
      {"another random source before the touch", "seed 2", "move 0.40 -4.93"},
  };
  auto baseFrames = Frames(Run(Traced(Fill(kPlay, base.seedLine, base.moveLine))));
  ASSERT_FALSE(baseFrames.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<json> replies = Run(Traced(Fill(kPlay, c.seedLine, c.moveLine)));
    auto frames = Frames(replies);
    ASSERT_EQ(frames.size(), baseFrames.size());
    // The frame count when the changed line ran: the reply to the `digest trace` before it.
    size_t changedAt = 0;
    for (size_t i = 0; i < frames.size(); ++i)
      if (frames[i].second != baseFrames[i].second) {
        changedAt = i + 1;
        break;
      }
    ASSERT_GT(changedAt, 0u) << "the digest never told the games apart";
    // The frame the finger went down in: the reply to the `frames 1` after the press.
    uint64_t touch = 0;
    for (const json& x : replies)
      if (x.contains("frame")) touch = x["frame"].get<uint64_t>();
    ASSERT_GT(touch, 100u);
    // Up to the touch (loading, the home screen, the level's start) the two games are one; the
    // change shows within the first shots.
    EXPECT_GE(changedAt, touch);
    EXPECT_LE(changedAt, touch + 10) << "the digest saw the change late";
  }
}

TEST_F(SimDigest, AListNamesEveryBodyAndWrongWordsAreRefused) {
  std::vector<json> r =
      Run(Fill(kPlay, "state", "move 0.40 -4.93") + "digest list\ndigest\ndigest lists\ndigest list trace\n");
  ASSERT_GE(r.size(), 4u);
  const json& list = r[r.size() - 4];
  ASSERT_TRUE(list["ok"]) << list.dump();
  EXPECT_GT(list["bodies"].get<int>(), 100);  // the level's blocks, walls and shots
  EXPECT_EQ(list["list"].size(), list["bodies"].get<size_t>());
  EXPECT_EQ(r[r.size() - 3]["digest"], list["digest"]);  // no frame between: the same digest
  EXPECT_EQ(r[r.size() - 3]["bodies"], list["bodies"]);
  for (size_t i = r.size() - 2; i < r.size(); ++i) {
    EXPECT_FALSE(r[i]["ok"]) << r[i].dump();
    EXPECT_EQ(r[i]["error"], "list, trace or nothing expected (usage: digest [list | trace])");
  }
}

}  // namespace
