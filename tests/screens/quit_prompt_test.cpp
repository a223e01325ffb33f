// The quit prompt on the home view: the back key asks "Quit the game?"; No or the key again closes
// the question, Yes ends the game the way closing its window does, with the progress kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/app_events.h"
#include "platform/window/window.h"
#include "screens/main_screen.h"
#include "tests/common/file_bytes.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

namespace fs = std::filesystem;

// Checks the quit question at two levels. The fixture tests answer it by taps and the back key
// inside this process, then read the quit request, the window's pump result and what is shown. The
// last test runs the built game as a child process on a script and judges it by its exit status,
// its reply lines, its log and the gold a second run finds in the same data directory.
constexpr const char* kQuit = "Canvas/UI_Main/m_Quit_Obj";
constexpr const char* kYes = "Canvas/UI_Main/m_Quit_Obj/Card/m_QuitYes_Btn";
constexpr const char* kNo = "Canvas/UI_Main/m_Quit_Obj/Card/m_QuitNo_Btn";

class QuitPromptTest : public GameSceneTest {
 protected:
  // A quit request is static state that the Yes case leaves set; clearing it here keeps it from
  // reaching whatever runs next.
  void TearDown() override {
    eng::AppEvents::Clear();
    GameSceneTest::TearDown();
  }
};

TEST_F(QuitPromptTest, TheQuestionClosesByNoOrTheKeyAndOnlyYesQuits) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    bool closes, quits;
  };
  // Closing and quitting are separate expectations because the tap beside the buttons does
  // neither: the question must stay up.
  std::vector<Case> cases = {
      {"No", [this] { Tap(kNo); }, true, false},
      {"the back key again", [this] { EXPECT_TRUE(Back()); }, true, false},
      {"a tap on the question, off its buttons", [this] { Tap(kQuit); }, false, false},
      {"Yes", [this] { Tap(kYes); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once and will call TearDown after the body, so
    // tearing down first keeps the calls paired and gives each case a fresh game.
    TearDown();
    SetUp();
    ToHome();
    ASSERT_TRUE(Back());
    ASSERT_TRUE(Shown(kQuit));
    c.answer();
    EXPECT_EQ(eng::AppEvents::QuitRequested(), c.quits);
    EXPECT_EQ(!eng::Window::PumpEvents(), c.quits) << "the window reports itself closed only after Yes";
    EXPECT_EQ(Shown(kQuit), !c.closes);
    EXPECT_TRUE(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  }
}

TEST_F(QuitPromptTest, NoQuestionDuringALevelOrOverTheSettings) {
  struct Case {
    const char* name;
    std::function<void()> to;
  };
  std::vector<Case> cases = {
      {"a level", [this] { StartPlay(); }},
      {"the settings panel over the home view",
       [this] {
         ToHome();
         Tap("Canvas/UI_Gold/Bar/m_Setting_Btn");
         // A failed assertion returns from this lambda only; the loop below still goes on, with
         // the failure recorded.
         ASSERT_TRUE(Shown("Canvas/UI_Gold/m_Setting_UI_Obj"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.to();
    // The key must still be handled in both places, just not by raising the quit question.
    EXPECT_TRUE(Back());
    EXPECT_FALSE(Shown(kQuit));
  }
}

// The real game: Esc on the home view, then Yes, ends the run with status 0 at once (the script's
// later lines are never read), and what was stored is there at the next start.
TEST(QuitPromptGame, YesEndsTheGameAndKeepsTheProgress) {
  // The process id keeps test processes running at the same time out of each other's data.
  fs::path dir = fs::temp_directory_path() / ("ps-quit-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "data");
  auto run = [&](const std::string& script, std::vector<std::string>& replies) {
    testfiles::WriteBytes(dir / "script.txt", script);
    std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + PIXELSHOT_BINARY +
                      "' --headless --seed 1 --data-dir '" + (dir / "data").string() + "' --script '" +
                      (dir / "script.txt").string() + "' >'" + (dir / "out").string() + "' 2>/dev/null";
    // The command waits for the game to end, so the reply file is complete when it is read.
    int raw = std::system(cmd.c_str());
    replies.clear();
    std::ifstream out(dir / "out");
    for (std::string line; std::getline(out, line);) replies.push_back(line);
    // A run ended by a signal has no exit status and gives -1, which cannot pass for the expected
    // 0.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  std::vector<std::string> replies;
  // Four replies are due: wait, prefs, back and click, so index 2 below is the back key's. Had the
  // script run on, there would be more replies and the gold would have been overwritten with 1.
  int status = run(std::string("wait 2.5\nprefs set Gold \"4321\"\nback\nclick ") + kYes +
                       "\nframes 5\nstate\nprefs set Gold \"1\"\n",
                   replies);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(replies.size(), 4u) << "the run ends with the tap on Yes";
  EXPECT_EQ(replies[2], R"({"ok":true,"handled":true})");
  EXPECT_NE(replies[3].find("m_QuitYes_Btn"), std::string::npos) << replies[3];
  std::string log = testfiles::ReadBytes(dir / "data" / "pixelshot.log");
  EXPECT_NE(log.find("the player quits the game"), std::string::npos);

  // The same data directory is opened again: 4321 proves both that the first run saved and that
  // its last line never ran.
  status = run("prefs get Gold\nquit\n", replies);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], R"({"ok":true,"value":"4321"})");
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace stest
