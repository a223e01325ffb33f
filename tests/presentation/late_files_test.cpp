// Files that come after the game has started (the browser game's sounds, music and CJK faces): until
// one is there nothing is reported missing and nothing plays or draws with it; it is asked for once,
// when first wanted; when it comes, a sound lasts its length, the music starts, and texts are laid
// out again with the new face.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/text.h"
#include "platform/resources/late_files.h"
#include "platform/resources/resources.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "presentation_util.h"

namespace fs = std::filesystem;

namespace {

// Late files are copied out of this tree one at a time, and it becomes the resource root again
// once a test is over.
const fs::path kShipped = PIXELSHOT_SOURCE_ASSETS;

// Each test runs on a temporary asset folder that starts with three fonts only. Expect names the
// files still to come and records every request in asked_; Arrive puts one of them on disk and
// announces it, so a test decides exactly when a file exists.
class LateFilesTest : public ptest::PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // mkdtemp replaces the six X's in place, so the template has to be a writable string, and dir_
    // can take the path only after the call.
    std::string tmpl = (fs::path(::testing::TempDir()) / "pixelshot-late-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // The text faces and the display face are there from the start, as in the browser's packed data.
    for (const char* f : {"Fonts/NotoSans-Regular.ttf", "Fonts/NotoSans-Bold.ttf", "Fonts/PixelShotRounded-Bold.ttf"})
      Copy(f);
    eng::Resources::SetRoot(dir_.string());
  }
  // The audio device, late-file list, resource root and style kit are shared beyond one test, so
  // each is put back here. The root goes back before StyleKit::Load, so the fonts are loaded from
  // the shipped tree and not from the folder about to be deleted. That removal uses an error code,
  // so a failed clean-up does not throw.
  void TearDown() override {
    eng::Audio::Close();
    eng::LateFiles::Reset();
    eng::Resources::SetRoot(kShipped.string());
    eng::StyleKit::PreferCjkFor("");
    eng::StyleKit::Load();
    PresentationTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Copy(const std::string& rel) {
    fs::create_directories((dir_ / rel).parent_path());
    fs::copy_file(kShipped / rel, dir_ / rel, fs::copy_options::overwrite_existing);
  }
  // The page's side: the late files it will bring, and the ones the game asked for.
  void Expect(const std::vector<std::string>& files) {
    // The callback holds this fixture's address, so it must not be called after the fixture is
    // gone; TearDown resets LateFiles before that.
    eng::LateFiles::Expect(files, [this](const std::string& f) { asked_.push_back(f); });
  }
  // The copy comes first because the announcement may be acted on at once: tests check lengths and
  // faces straight after this call, with no frame between.
  void Arrive(const std::string& rel) {
    Copy(rel);
    eng::LateFiles::Arrived(rel);
  }
  fs::path dir_;
  std::vector<std::string> asked_;
};

TEST_F(LateFilesTest, ASoundOnItsWayIsSilentUntilItComesAndIsAskedForOnce) {
  Expect({"SFX/ui_click.ogg", "Music/bed_loop.ogg"});
  eng::LogCapture log;
  auto click = eng::Resources::LoadSound("SFX/ui_click");
  ASSERT_TRUE(click) << "a clip of the coming file";
  EXPECT_EQ(click->length, 0.f);
  // A second load gives back the same clip and, as the next check shows, sends no second request.
  EXPECT_EQ(eng::Resources::LoadSound("SFX/ui_click"), click);
  EXPECT_EQ(asked_, std::vector<std::string>{"SFX/ui_click.ogg"}) << "asked for once, the music not yet";
  EXPECT_EQ(eng::Resources::LoadSound("SFX/not_coming"), nullptr);
  EXPECT_EQ(log.Count("Resources: no sound"), 1) << "only the sound that is not coming is missing";
  Arrive("SFX/ui_click.ogg");
  // The clip handed out earlier is filled in place, with no new load. The comparison is exact,
  // about 0.035.
  EXPECT_EQ(click->length, 772.f / 22050.f) << "its real length once it is there";
  EXPECT_FALSE(eng::LateFiles::Pending(click->file));
  Arrive("Music/bed_loop.ogg");
  EXPECT_EQ(asked_.size(), 1u) << "a file that came unasked is not asked for";
}

TEST_F(LateFilesTest, TheMusicStartsWhenItComesAndAOneShotAskedForBeforeIsNotPlayedLate) {
  // SDL reads the variable while the device is being opened, so it is set just before and removed
  // right after, to leave later opens unaffected.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const bool opened = eng::Audio::Open();
  unsetenv("SDL_AUDIODRIVER");
  if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  Expect({"SFX/win_jingle.ogg", "SFX/block_hit.ogg", "Music/bed_loop.ogg"});
  eng::GameObject* holder = eng::GameObject::Create("Sounds");
  auto* music = holder->AddComponent<eng::AudioSource>();
  music->clip = eng::Resources::LoadSound("Music/bed_loop");
  music->loop = true;
  auto* jingle = holder->AddComponent<eng::AudioSource>();
  jingle->clip = eng::Resources::LoadSound("SFX/win_jingle");
  // This one loops like the music but is stopped before its file comes, so looping alone must not
  // be enough to start it.
  auto* stopped = holder->AddComponent<eng::AudioSource>();
  stopped->clip = eng::Resources::LoadSound("SFX/block_hit");
  stopped->loop = true;
  eng::LogCapture log;
  music->Play();
  jingle->Play();
  stopped->Play();
  stopped->Stop();
  Frame();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(jingle->isPlaying());
  EXPECT_EQ(log.Count("Audio: cannot decode"), 0) << "a sound on its way is not a broken one";
  // All three files are there before the single frame below, so any source still waiting to play
  // would get its chance in it.
  Arrive("SFX/win_jingle.ogg");
  Arrive("SFX/block_hit.ogg");
  Arrive("Music/bed_loop.ogg");
  Frame();
  EXPECT_TRUE(music->isPlaying()) << "the music plays from the moment it is there";
  EXPECT_FALSE(stopped->isPlaying()) << "a loop stopped while it waited stays stopped";
  EXPECT_FALSE(jingle->isPlaying()) << "a one-shot would come too late";
  jingle->Play();
  EXPECT_TRUE(jingle->isPlaying()) << "and plays when asked again";
  EXPECT_EQ(log.Count("Audio: cannot decode"), 0);
}

TEST_F(LateFilesTest, ALanguagesCjkFaceIsAskedForWhenChosenAndTextsUseItOnceItComes) {
  // Expecting the faces before the style kit loads means a request made by the load itself would
  // show up in asked_.
  Expect({"Fonts/NotoSansCJKsc-Bold.otf", "Fonts/NotoSansCJKtc-Bold.otf", "Fonts/NotoSansCJKjp-Bold.otf"});
  eng::StyleKit::PreferCjkFor("");
  eng::StyleKit::Load();
  if (!eng::StyleKit::TextFont()) GTEST_SKIP() << "no text font";
  EXPECT_TRUE(asked_.empty()) << "no CJK face is wanted before a language is chosen";
  eng::StyleKit::PreferCjkFor("English");
  EXPECT_TRUE(asked_.empty()) << "nor in English";
  eng::GameObject* box = Box(Canvas(), "Label", {600, 120});
  auto* text = box->AddComponent<eng::Text>();
  text->text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語
  text->fontSize = 40;
  // File names of the faces the text is laid out with, one per run. Each call asks for the layout
  // anew, so a change of face shows without a frame.
  auto faces = [&] {
    std::vector<std::string> out;
    for (const auto& r : text->Layout(1.f).runs) out.push_back(fs::path(r.face ? r.face->file() : "").filename());
    return out;
  };
  const std::vector<std::string> before = faces();
  for (const auto& f : before) EXPECT_EQ(f.find("CJK"), std::string::npos) << f;

  eng::StyleKit::PreferCjkFor("Japanese");
  EXPECT_EQ(asked_, std::vector<std::string>{"Fonts/NotoSansCJKjp-Bold.otf"}) << "the language's own face only";
  EXPECT_EQ(faces(), before) << "nothing to draw it with yet";
  Arrive("Fonts/NotoSansCJKjp-Bold.otf");
  // One entry means all three characters fall into a single run with the new face.
  EXPECT_EQ(faces(), std::vector<std::string>{"NotoSansCJKjp-Bold.otf"}) << "laid out again with the face";
  eng::StyleKit::PreferCjkFor("TraditionalChinese");
  // The Japanese request is still first in the list, so only the last entry is compared.
  EXPECT_EQ(asked_.back(), "Fonts/NotoSansCJKtc-Bold.otf");
  EXPECT_EQ(faces(), std::vector<std::string>{"NotoSansCJKjp-Bold.otf"}) << "the face there draws meanwhile";
}

}  // namespace
