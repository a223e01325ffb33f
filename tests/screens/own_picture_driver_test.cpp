// A player's own picture through the automation driver, on the real binary: a file's share code read
// back as the same picture, played as a level whose blocks are the picture's; the state's own_picture
// field only while one is played; the errors of each verb; --picture-code and --picture at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/common/file_bytes.h"
#include "tests/common/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testproc::GameProcess;

// The test pictures lie beside the assets in the source tree, so the path goes up one level from
// the assets folder.
std::string PicturePath(const std::string& name) {
  return std::string(PIXELSHOT_SOURCE_ASSETS) + "/../tests/game/pictures/" + name;
}

class OwnPictureDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test has a folder of its own, so saved progress and kept pictures do not pass from one
    // test to another. Runs within a test share it until the test deletes the data folder.
    dir_ = testproc::FreshTestDir("ps_picture_driver_");
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `lines` as a script (after `extra` on the command line) and gives one reply per line.
  std::vector<json> Run(const std::string& lines, const std::vector<std::string>& extra = {}) {
    // A fixed seed keeps runs repeatable, and the dash after --script makes the game read its
    // commands from standard input.
    std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", (dir_ / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--script", "-"});
    GameProcess game(args, dir_, "game");
    EXPECT_TRUE(game.started());
    game.Send(lines);
    // Closing the input ends the script, after which the game must exit by itself with code 0
    // within the limit given to Wait.
    game.CloseInput();
    EXPECT_EQ(game.Wait(120), 0);
    std::vector<json> out;
    // With exceptions switched off, a reply that is not JSON becomes a discarded value, so it does
    // not throw out of the test.
    for (const auto& l : game.Replies()) out.push_back(json::parse(l, nullptr, false));
    return out;
  }
  fs::path dir_;
};

TEST_F(OwnPictureDriverTest, AFilesShareCodeReadsBackAsTheSamePictureAndPlaysItsBlocks) {
  const std::string file = PicturePath("emoji_rainbow.png");
  // The replies come in script order, waits included: r[0] answers the wait, r[1] the picture,
  // r[2] the state and r[3] the share.
  auto r = Run("wait 3\npicture \"" + file + "\"\nstate\npicture share\n");
  ASSERT_EQ(r.size(), 4u);
  ASSERT_TRUE(r[1]["ok"]) << r[1];
  const json shown = r[1];
  const std::string code = shown["code"];
  EXPECT_EQ(r[2]["state"]["screen"], "UI_Picture");
  EXPECT_FALSE(r[2]["state"].contains("own_picture")) << "no own picture is played yet";
  EXPECT_EQ(r[3]["code"], code) << "Share answers the preview's code";
  EXPECT_LE(code.size(), 2000u);
  EXPECT_LE(shown["width"].get<int>(), 40);
  EXPECT_LE(shown["height"].get<int>(), 40);
  EXPECT_LE(shown["colours"].get<int>(), 24);
  EXPECT_EQ(shown["palette"].size(), shown["colours"].get<size_t>());

  // The code in a fresh game: the same picture, kept, and played.
  fs::remove_all(dir_ / "data");
  r = Run("wait 3\npicture code " + code + "\npicture kept\nstate\npicture play\nwait 1\nstate\npicture blocks\n");
  ASSERT_EQ(r.size(), 8u);
  ASSERT_TRUE(r[1]["ok"]) << r[1];
  for (const char* k : {"width", "height", "blocks", "colours", "palette", "code"}) EXPECT_EQ(r[1][k], shown[k]) << k;
  EXPECT_EQ(r[2]["codes"], json::array({code}));
  EXPECT_FALSE(r[3]["state"].contains("own_picture"));
  ASSERT_TRUE(r[4]["ok"]) << r[4];
  EXPECT_EQ(r[4]["blocks"], shown["blocks"]);
  const json state = r[6]["state"];
  EXPECT_EQ(state["own_picture"], true);
  EXPECT_EQ(state["blocks_created"], shown["blocks"]);
  EXPECT_EQ(state["level"], 1) << "the stored level stays";
  const json blocks = r[7];
  EXPECT_EQ(blocks["blocks"], shown["blocks"]);
  // The colours found on the field must equal the palette as a set: none missing and none added.
  // Their counts must also add up to the number of blocks in the preview.
  std::set<std::string> palette(shown["palette"].begin(), shown["palette"].end()), seen;
  int sum = 0;
  for (auto& [colour, n] : blocks["colours"].items()) {
    seen.insert(colour);
    sum += n.get<int>();
  }
  EXPECT_EQ(seen, palette) << "the field's blocks are the picture's colours";
  EXPECT_EQ(sum, shown["blocks"].get<int>());
}

TEST_F(OwnPictureDriverTest, EachVerbRefusesWhatItCannotDoAndNothingOpens) {
  const fs::path text = dir_ / "notes.png";
  testfiles::WriteBytes(text, "not a picture at all");
  const std::string good = PicturePath("drawing.png");
  struct Case {
    const char* what;
    std::string line;
    const char* error;
  };
  // The order matters, as all lines run in one game. Entries without an error are moves that must
  // succeed and bring the game to the state the following entries need, first the home view and
  // later a level.
  const std::vector<Case> cases = {
      {"before the home view", "picture \"" + good + "\"", "no picture can be opened now"},
      {"(to the home view)", "wait 3", nullptr},
      {"no such file", "picture " + (dir_ / "none.png").string(), "txt_picture_error_unreadable"},
      {"not a picture", "picture " + text.string(), "txt_picture_error_not_picture"},
      {"not a code", "picture code abc!def", "txt_picture_error_code_unreadable"},
      {"Play with no preview", "picture play", "no picture preview is open"},
      {"Share with no preview", "picture share", "neither a picture's preview nor its result is open"},
      {"nothing to do", "picture", "a picture file or what to do"},
      {"two files", "picture a.png b.png", "one picture file expected"},
      {"(a level)", "click Canvas/UI_Main/m_StartGame_Btn_Obj", nullptr},
      {"during a level", "picture \"" + good + "\"", "a level is being played"},
  };
  std::string script;
  // One line per case keeps r[i] the reply to cases[i]; the two lines added after the loop are
  // answered at cases.size() and the place after it.
  for (const Case& c : cases) script += c.line + "\n";
  script += "state\npicture kept\n";
  auto r = Run(script);
  ASSERT_EQ(r.size(), cases.size() + 2);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    if (!cases[i].error) {
      EXPECT_TRUE(r[i]["ok"]) << r[i];
      continue;
    }
    ASSERT_FALSE(r[i]["ok"]) << r[i];
    // Only a part of the message is compared, so an error may carry more detail such as the path.
    EXPECT_NE(r[i]["error"].get<std::string>().find(cases[i].error), std::string::npos) << r[i];
  }
  EXPECT_NE(r[cases.size()]["state"]["screen"], "UI_Picture");
  EXPECT_EQ(r[cases.size() + 1]["codes"], json::array()) << "nothing was kept";
}

TEST_F(OwnPictureDriverTest, TheCommandLineOpensAPictureOnceTheHomeViewIsUp) {
  auto first = Run("wait 3\npicture \"" + PicturePath("emoji_pizza.png") + "\"\n");
  ASSERT_TRUE(first[1]["ok"]) << first[1];
  // This code, taken from opening the picture by a verb, is what both command line forms must give
  // back.
  const std::string code = first[1]["code"];
  struct Case {
    const char* what;
    std::vector<std::string> args;
  };
  for (const Case& c : {Case{"--picture-code", {"--picture-code", code}},
                        Case{"--picture", {"--picture", PicturePath("emoji_pizza.png")}}}) {
    SCOPED_TRACE(c.what);
    // Each case starts with no stored data, so the picture can come only from the argument.
    fs::remove_all(dir_ / "data");
    auto r = Run("state\nwait 3\nstate\npicture share\n", c.args);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NE(r[0]["state"]["screen"], "UI_Picture") << "not before the home view";
    EXPECT_EQ(r[2]["state"]["screen"], "UI_Picture");
    EXPECT_EQ(r[3]["code"], code);
  }
}

}  // namespace
