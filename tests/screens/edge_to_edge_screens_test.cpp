// The game's own screens on phones, tablets and desktop windows of other shapes than its 9:16 play
// area: the play field's backdrop, the screens' backdrops and the dialogs' shades cover the whole
// window, so no bare margin shows anywhere, while every control stays inside the play area.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/button.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"

namespace stest {
namespace {

class EdgeToEdgeScreensTest : public PicturesOf<GameSceneTest> {
 protected:
  void TearDown() override {
    eng::Graphics::UseOffscreenSurface(0, 0);
    eng::FrameRenderer::letterboxColor = {0, 0, 0, 1};
    GameSceneTest::TearDown();
  }
  // Magenta wherever nothing but the bare window shows: the bars of a letterboxed picture, or the
  // camera's plain background where the backdrop does not reach.
  void MarkBareMargins() {
    eng::FrameRenderer::letterboxColor = {1, 0, 1, 1};
    cam->backgroundColor = {1, 0, 1, 1};
  }
};

struct Surface {
  const char* name;
  int w, h;
  float density;
};
const Surface kSurfaces[] = {
    {"390 x 844 at 3", 1170, 2532, 3},    {"360 x 800 at 3", 1080, 2400, 3},    {"768 x 1024 at 2", 1536, 2048, 2},
    {"desktop 1280 x 720", 1280, 720, 1}, {"desktop 600 x 1400", 600, 1400, 1},
};

// The active buttons that show, with the part of their screen rectangles their masks let show (a
// list's items scrolled out of its view are left out).
std::vector<std::pair<std::string, eng::Rect>> ShownButtons() {
  std::vector<std::pair<std::string, eng::Rect>> out;
  for (const eng::UIElement& e : eng::EventSystem::Collect()) {
    GameObject* o = e.graphic->gameObject();
    auto* b = o->GetComponent<eng::Button>();
    auto* rt = o->GetComponent<eng::RectTransform>();
    if (!b || !b->isActiveAndEnabled() || !rt) continue;
    eng::Rect r = e.clipped ? eng::Rect::Intersect(rt->ScreenRect(), e.clip) : rt->ScreenRect();
    if (!r.Empty()) out.emplace_back(o->Path(), r);
  }
  return out;
}

TEST_F(EdgeToEdgeScreensTest, NoBareMarginAndEveryControlInsideThePlayArea) {
  MarkBareMargins();
  struct View {
    const char* name;
    std::function<void()> open;
    bool dims = false;  // a shade dims the whole window, margins included
  };
  const View views[] = {
      {"home", [] {}},
      {"a level",
       [this] {
         Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
         Run(1.0);
       }},
      // Game time stands still under the pause panel: frames, not seconds.
      {"the pause panel over the level",
       [this] {
         Press("Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn");
         Frames(20);
       },
       true},
      {"the settings over the pause panel",
       [this] {
         Press("Canvas/UI_Main/m_Pause_Obj/Card/m_PauseSetting_Btn");
         Frames(30);
       },
       true},
      {"the arsenal",
       [this] {
         Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_CloseSetting_Btn");
         Press("Canvas/UI_Main/m_Pause_Obj/Card/m_Resume_Btn");
         Press("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn");
         Run(1.0);
       }},
  };
  ToHome();
  Run(0.5);
  // Per window, the brightness of a margin pixel (above the play area, or beside it) in the level.
  std::vector<int> levelMargin(std::size(kSurfaces), -1);
  for (const View& v : views) {
    v.open();
    for (size_t k = 0; k < std::size(kSurfaces); ++k) {
      const Surface& s = kSurfaces[k];
      SCOPED_TRACE(std::string(v.name) + " on " + s.name);
      ASSERT_TRUE(eng::Graphics::UseOffscreenSurface(s.w, s.h));
      eng::Screen::SetDrawableSize(float(s.w), float(s.h), s.density);
      eng::Canvas::RefreshAll();
      eng::FrameRenderer::Draw();
      std::vector<uint8_t> px;
      int w = 0, h = 0;
      ASSERT_TRUE(eng::Graphics::ReadPixels(px, w, h));
      int bare = 0;
      for (size_t i = 0; i < px.size(); i += 4) bare += px[i] > 240 && px[i + 1] < 15 && px[i + 2] > 240;
      EXPECT_EQ(bare, 0) << "bare margin pixels";
      const eng::Rect g = eng::Screen::gameRect();
      const int mx = g.x >= 2 ? 1 : w / 2, my = g.x >= 2 ? h / 2 : 1;
      const uint8_t* m = &px[(size_t(my) * w + mx) * 4];
      const int margin = m[0] + m[1] + m[2];
      if (std::string(v.name) == "a level") levelMargin[k] = margin;
      if (v.dims && levelMargin[k] >= 0) {
        EXPECT_LT(margin, levelMargin[k] * 3 / 4) << "the margin is not dimmed";
      }
      const auto buttons = ShownButtons();
      EXPECT_FALSE(buttons.empty());
      const eng::Rect play{0, 0, eng::Screen::width(), eng::Screen::height()};
      for (const auto& [path, r] : buttons)
        EXPECT_TRUE(play.Contains(eng::Rect{r.x + 0.5f, r.y + 0.5f, r.w - 1, r.h - 1}))
            << path << " leaves the play area";
    }
    if (std::string(v.name) == "a level") Shot("edge_to_edge_level_600x1400");
  }
}

}  // namespace
}  // namespace stest
