// Own pictures built as levels through the play field's own block placing, drawn at play size on a
// 390 x 844 phone at 3 pixels a point, and saved for people to look at ($PIXELSHOT_SHOT_DIR, else
// the test's temporary folder).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../presentation/presentation_util.h"
#include "config/game_config.h"
#include "config/static_data.h"
#include "content/play_field.h"
#include "game/block.h"
#include "game/own_picture.h"
#include "game/play_field.h"
#include "game/play_links.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/window/window.h"

using eng::GameObject;

namespace {

class OwnPictureFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window of the phone's size of its own: the shared test window is closed first and after.
    if (eng::Window::IsOpen()) CloseWindow();
    eng::WindowConfig cfg;
    cfg.headless = true;
    cfg.width = 390 * 3;
    cfg.height = 844 * 3;
    if (!eng::Window::Open(cfg)) GTEST_SKIP() << "no offscreen window";
    eng::Graphics::Attach(eng::Window::sdlRenderer());
    eng::Prefs::Close();
    eng::Prefs::DeleteAll();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    eng::Time::Reset();
    eng::Random::Seed(26);
    PlayLinks::Get() = PlayLinks{};
    scene = std::make_unique<eng::Scene>();
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    content::RegisterPlayFieldTemplates();
    GameObject::Create("ZK_Config")->AddComponent<GameConfig>();
    ASSERT_TRUE(GameConfig::IsLoadedDone());
    GameObject::Instantiate(scene->LoadTemplate(content::kPools));
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition(StaticData::cameraPos_Init);
    cam = camObj->AddComponent<eng::Camera>();
    cam->orthographicSize = StaticData::cameraSize_Game;
  }
  void TearDown() override {
    eng::Tweens::KillAll();
    scene.reset();
    PlayLinks::Get() = PlayLinks{};
    if (eng::Window::IsOpen()) CloseWindow();
  }
  static void CloseWindow() {
    eng::Graphics::Detach();
    eng::Window::Close();
  }
  void Run(double seconds) {
    double until = eng::Time::time() + seconds;
    while (eng::Time::time() + 1e-6 < until) scene->Frame(1.f / 60);
  }

  std::unique_ptr<eng::Scene> scene;
  eng::Camera* cam = nullptr;
};

TEST_F(OwnPictureFieldTest, ThreePicturesBecomeLevels) {
  // The field starts its first level as usual; each picture's blocks then take the place of the
  // level's, placed the way every level's blocks are placed.
  GameObject* field = GameObject::Instantiate(scene->LoadTemplate(content::kGameController));
  field->SetActive(true);
  PlayField* g = field->GetComponent<PlayField>();
  g->Init();
  Run(0.2);
  const char* files[] = {"scene.jpg", "emoji_fox.png", "drawing.png"};
  for (const char* file : files) {
    std::ifstream in(std::string(PIXELSHOT_SOURCE_ASSETS) + "/../tests/game/pictures/" + file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    own_picture::Image img;
    ASSERT_TRUE(own_picture::Decode(bytes, &img).ok()) << file;
    own_picture::BlockPicture pic;
    ASSERT_TRUE(own_picture::MakeBlockPicture(img, &pic).ok()) << file;
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i) GameObject::Destroy(g->m_Enemy_Tra->GetChild(i));
    Run(0.05);
    ASSERT_EQ(g->m_Enemy_Tra->childCount(), 0);
    g->PlaceBlocks(own_picture::LevelBlocks(pic, g->distance, StaticData::startPos_Map), true);
    ASSERT_EQ(g->m_Enemy_Tra->childCount(), pic.Blocks()) << file;
    Run(0.05);

    std::string name = std::string("own_picture_") + file;
    name = name.substr(0, name.rfind('.')) + ".png";
    std::string shot =
        (std::getenv("PIXELSHOT_SHOT_DIR") ? std::string(std::getenv("PIXELSHOT_SHOT_DIR")) : ::testing::TempDir()) +
        "/" + name;
    ASSERT_TRUE(eng::FrameRenderer::Screenshot(shot)) << shot;
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(s->w, 390 * 3);
    EXPECT_EQ(s->h, 844 * 3);
    // Each block's centre on the screen shows its palette colour (the bevel only shades the edges).
    int checked = 0, matched = 0;
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); i += 5) {
      auto* e = g->m_Enemy_Tra->GetChild(i)->GetComponent<Block>();
      eng::Vec3 sp = cam->WorldToScreenPoint(e->transform().position());
      eng::Vec2 d = eng::Screen::ScreenToDrawable({sp.x, sp.y});
      const uint8_t* px = static_cast<uint8_t*>(s->pixels) + int(d.y) * s->pitch + int(d.x) * 4;
      const eng::Color& c = e->endColor;
      ++checked;
      matched +=
          std::abs(px[0] - c.r * 255) < 40 && std::abs(px[1] - c.g * 255) < 40 && std::abs(px[2] - c.b * 255) < 40;
    }
    SDL_FreeSurface(s);
    EXPECT_GT(checked, 100) << file;
    EXPECT_GE(matched, checked * 9 / 10) << file << ": block centres carry their colours";
  }
}

}  // namespace
