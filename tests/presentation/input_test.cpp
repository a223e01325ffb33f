// The primary pointer: what a frame sees of presses, holds and releases from the device or injected,
// touches, and the driver's pointer and interface verbs.
#include <nlohmann/json.hpp>

#include "app/presenter.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "presentation_util.h"

using namespace eng;
using nlohmann::json;

namespace {

class InputTest : public ptest::PresentationTest {
 protected:
  // What a component sees in its Update.
  struct Seen {
    bool down, held, up;
    int touches;
    TouchPhase phase;
  };
  Seen Look() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::touchCount(),
            Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Stationary};
  }
};

TEST_F(InputTest, PressesAndReleasesShowForExactlyOneFrame) {
  // Each step injects something (or nothing) between frames, then one frame runs.
  struct Step {
    const char* what;
    std::function<void()> inject;
    bool down, held, up;
    int touches;
  };
  Vec2 p{100, 200};
  std::vector<Step> steps = {
      {"idle", [] {}, false, false, false, 0},
      {"press", [&] { Input::InjectPress(p); }, true, true, false, 1},
      {"held", [] {}, false, true, false, 1},
      {"held and moved",
       [] {
         Input::InjectMove({120, 210});
       },
       false, true, false, 1},
      {"release", [] { Input::InjectRelease(); }, false, false, true, 1},
      {"after", [] {}, false, false, false, 0},
      {"press and release between two frames",
       [&] {
         Input::InjectPress(p);
         Input::InjectRelease();
       },
       true, false, true, 1},
      {"after the quick tap", [] {}, false, false, false, 0},
  };
  for (auto& s : steps) {
    s.inject();
    // Nothing shows before the frame that follows.
    Frame();
    Seen seen = Look();
    EXPECT_EQ(seen.down, s.down) << s.what;
    EXPECT_EQ(seen.held, s.held) << s.what;
    EXPECT_EQ(seen.up, s.up) << s.what;
    EXPECT_EQ(seen.touches, s.touches) << s.what;
  }
}

TEST_F(InputTest, FirstTouchFollowsThePointer) {
  Input::InjectPress({50, 60});
  Frame();
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, (Vec2{50, 60}));
  Input::InjectMove({55, 70});
  Input::InjectMove({58, 75});
  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, (Vec2{8, 15}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{}));
  // A second finger adds a touch; the first stays the primary pointer.
  Input::PointerDown({300, 300}, 7);
  Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{58, 75}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{300, 300}));
  Input::PointerUp({300, 300}, 7);
  Input::InjectRelease();
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Leaving the window lets go of a held pointer.
  Input::InjectPress({1, 1});
  Frame();
  Input::CancelAll();
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, DriverPointerAndInterfaceVerbs) {
  Driver d;
  int frames = 0;
  app::AddPresentationVerbs(d, [&] {
    Frame();
    ++frames;
  });
  auto run = [&](const std::string& line) { return json::parse(d.RunLine(line)); };

  // No camera yet: world points cannot be placed.
  EXPECT_FALSE(run("press 0 0")["ok"]);
  GameObject* camObj = GameObject::Create("Cam");
  camObj->transform().SetPosition({0, 0, -10});
  camObj->AddComponent<Camera>()->orthographicSize = 5;

  GameObject* canvas = Canvas();
  GameObject* panel = Box(canvas, "Panel", {600, 600});
  int clicks = 0;
  GameObject* btn = Box(panel, "Start_Btn", {200, 100}, {0, 100});
  btn->AddComponent<Image>();
  btn->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  GameObject* off = Box(panel, "Off_Btn", {200, 100}, {0, -100});
  off->AddComponent<Image>();
  off->AddComponent<Button>()->SetInteractable(false);

  json ui = run("ui");
  ASSERT_TRUE(ui["ok"]);
  ASSERT_EQ(ui["elements"].size(), 1u) << ui.dump();  // the inactive-looking button is not clickable
  EXPECT_EQ(ui["elements"][0]["path"], "Canvas/Panel/Start_Btn");
  EXPECT_EQ(ui["elements"][0]["x"], 440);
  EXPECT_EQ(ui["elements"][0]["y"], 810);
  EXPECT_EQ(ui["elements"][0]["w"], 200);
  EXPECT_EQ(ui["elements"][0]["h"], 100);

  json r = run("click Canvas/Panel/Start_Btn");
  EXPECT_TRUE(r["ok"]) << r.dump();
  EXPECT_EQ(r["hit"], "Canvas/Panel/Start_Btn");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(frames, 2);  // press, then release, a frame each
  EXPECT_TRUE(run("tap 540 860")["ok"]);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(run("tap 540 1200")["ok"]);  // the panel has no button there
  EXPECT_EQ(clicks, 2);

  struct Bad {
    const char* line;
  };
  for (const char* line :
       {"click Canvas/Panel/Nothing", "click", "tap 2000 10", "tap 5", "release", "move 1", "screenshot shot.bmp"}) {
    json b = run(line);
    EXPECT_FALSE(b["ok"]) << line;
    EXPECT_TRUE(b.contains("error")) << line;
  }
  panel->SetActive(false);
  EXPECT_FALSE(run("click Canvas/Panel/Start_Btn")["ok"]) << "hidden";
  EXPECT_EQ(run("ui")["elements"].size(), 0u);

  // press / move / release in world units, seen by the next frame.
  EXPECT_TRUE(run("press 1 2")["ok"]);
  EXPECT_FALSE(run("press 1 2")["ok"]) << "already down";
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Vec3 pos = Input::mousePosition();
  EXPECT_NEAR(pos.x, 270 + 96, 1e-3f);
  EXPECT_NEAR(pos.y, 480 + 192, 1e-3f);
  EXPECT_TRUE(run("move -1 0")["ok"]);
  Frame();
  EXPECT_NEAR(Input::mousePosition().x, 270 - 96, 1e-3f);
  EXPECT_TRUE(run("release")["ok"]);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
