// The main screen: the home view (title, start, album and achievements), the HUD of a level (level
// label and clearing bar, arsenal, hand prompt), the win banner and the challenge clock with its
// start panel. It lies over the play field, so only its controls catch the pointer.
#include "content/play_field.h"
#include "content/screens/layout_kit.h"
#include "content/screens/play_layout.h"
#include "content/screens/screens.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/main_screen.h"
#include "ui/ui_animation.h"
#include "ui/widgets.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

// A small red notification dot in a button's corner (hidden until there is news).
void Dot(GameObject* parent, Vec2 size) {
  GameObject* d = Group(parent, "Dot", {46, 46}, {-size.x * 0.12f, -size.y * 0.08f}, kTopRight);
  auto* img = d->AddComponent<eng::Image>();
  img->sprite = StyleKit::Circle();
  img->color = palette::Red;
  img->raycastTarget = false;
  d->SetActive(false);
}

GameObject* HomeButton(GameObject* parent, const std::string& name, const std::string& icon, Btn color,
                       const std::string& caption, Vec2 pos, Vec2 anchor, bool dot) {
  Vec2 size{180, 180};
  eng::Button* b = StyleKit::MakeButton(parent, name, "", color, size, pos, anchor);
  if (dot) Dot(b->gameObject(), size);
  Icon(b->gameObject(), "Icon", icon, size * 0.66f, {0, 8});
  // The caption may be wider than the button, but stays 35 px clear of the screen's edge.
  Shadowed(Label(b->gameObject(), caption, 38, palette::White, {250, 54}, {0, -size.y * 0.5f - 34}, kCenter,
                 eng::TextAnchor::MiddleCenter, true));
  return b->gameObject();
}

void BuildHome(GameObject* root, MainScreen* m) {
  // Title.
  GameObject* title = PS_BIND(m, m_NameIcon_Obj, Group, root, {1000, 330}, {0, -170}, kTop);
  eng::Text* t = Text(title, "Title", "Pixel Shot", 168, palette::Gold, {1000, 220}, {0, 40}, kCenter);
  t->shadowColor = {0.35f, 0.18f, 0.05f, 0.85f};
  t->shadowOffset = {6, -9};
  Icon(title, "Star_L", "star", {90, 90}, {-400, -95});
  Icon(title, "Star_R", "star_glow", {110, 110}, {410, -85});
  // The title drops in and settles.
  UIAnimation::Add(title, Anim::MoveTopIn)->movespeed = 30;

  // Start, with two pulses to say where to begin.
  eng::Button* start =
      PS_BIND(m, m_StartGame_Btn_Obj, Button, root, "txt_main_start", Btn::Green, {500, 200}, {0, 330}, kBottom);
  UIAnimation* pulse = UIAnimation::Add(start->gameObject(), Anim::Bounce);
  pulse->bouncesize = 1.1f;
  pulse->bouncecount = 2;
  pulse->bouncespeed = 0.01f;

  // Album on the left, achievements (with their dot, MainScreen::kButtonDot) on the right of the start button.
  PS_BIND(m, m_Handbook_Btn_Obj, HomeButton, root, "handbook", Btn::Blue, "txt_main_handbook", {70, 340}, kBottomLeft,
          false);
  PS_BIND(m, m_Achieve_Btn_Obj, HomeButton, root, "trophy", Btn::Purple, "txt_main_achieve", {-70, 340}, kBottomRight,
          true);
  // They come in from their own edges.
  UIAnimation::Add(m->m_Handbook_Btn_Obj, Anim::MoveLeftIn)->movespeed = 24;
  UIAnimation::Add(m->m_Achieve_Btn_Obj, Anim::MoveRightIn)->movespeed = 24;

  // Ranking and the side panel are not part of this game's home view; their objects exist, hidden.
  GameObject* rank = PS_BIND(m, m_Rank_Btn_Obj, Group, root, {10, 10});
  rank->AddComponent<eng::Button>();
  rank->SetActive(false);
  GameObject* openLeft = PS_BIND(m, m_OpenLeft_Btn_Obj, Group, root, {10, 10});
  openLeft->AddComponent<eng::Button>();
  Group(openLeft, "Dot", {4, 4})->SetActive(false);  // MainScreen::kButtonDot
  openLeft->SetActive(false);
  GameObject* left = PS_BIND(m, m_Left_Obj, Group, root, {10, 10});
  GameObject* closeLeft = PS_BIND(m, m_CloseLeft_Btn_Obj, Group, left, {10, 10});
  closeLeft->AddComponent<eng::Button>();
  left->SetActive(false);

  GameObject* wipe = PS_BIND(m, m_Deleteall_Text_Obj, Group, root, {1000, 60}, {0, 40}, kBottom);
  Label(wipe, "txt_main_deleteall", 34, palette::Red, {1000, 60});
  wipe->SetActive(false);
}

void BuildHud(GameObject* root, MainScreen* m) {
  GameObject* hud = PS_BIND(m, m_Play_UI_Obj, Fill, root);
  BuildPlayControls(hud);

  // Level label and clearing bar: the back, the bar, the level label (MainScreen::kLevelLabel), the percent.
  GameObject* progress = PS_BIND(m, m_Progress_Tra_Obj, Group, hud, {720, 150}, {0, -160}, kTop);
  StyleKit::AddSliced(Group(progress, "Back", {720, 150}), StyleKit::PanelDark(), {1, 1, 1, 0.82f})->raycastTarget =
      false;
  PS_BIND(m, m_GameProgress_Slider, Bar, progress, {520, 46}, {-60, -30}, kCenter, palette::Green);
  eng::Text* level = Text(progress, "Level", "LEVEL 1", 52, palette::White, {640, 64}, {0, 32}, kCenter);
  Shadowed(level);
  PS_BIND(m, m_GameProgress_Value_Text, Text, progress, "0%", 44, palette::Gold, {140, 56}, {270, -30}, kCenter);
  // Each level's label comes down from the top as the level begins.
  UIAnimation::Add(progress, Anim::MoveTopIn)->movespeed = 20;

  // A block counter (its text first, MainScreen::kCountText) and a strip of map slots (each a frame
  // with the map's picture, kSlotFrame and kFramePicture), used by no level of this game; kept hidden.
  GameObject* count = PS_BIND(m, m_EnemyNum_Obj, Group, hud, {300, 80}, {0, -320}, kTop);
  Text(count, "Text", "0", 48, palette::White, {300, 80});
  count->SetActive(false);
  GameObject* strip = PS_BIND(m, m_MapProgress_List, Group, hud, {800, 140}, {0, -330}, kTop);
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = Group(strip, "Slot_" + std::to_string(i), {130, 130}, {-320.f + 160.f * i, 0});
    GameObject* frame = Group(slot, "Frame", {130, 130});
    StyleKit::AddSliced(frame, StyleKit::Frame());
    Picture(frame, "Image", nullptr, {110, 110});
  }
  strip->SetActive(false);

  // The arsenal: its caption, then the icon that tilts when a lucky draw is affordable
  // (MainScreen::kArsenalIcon). It stands clear of the advert banner along the bottom edge, caption
  // included.
  eng::Button* arsenal =
      PS_BIND(m, m_OpenArsenal_Btn, StyleKit::MakeButton, hud, "", Btn::Orange, {180, 180}, {70, 240}, kBottomLeft);
  Shadowed(Label(arsenal->gameObject(), "txt_main_arsenal", 36, palette::White, {280, 50}, {0, -124}, kCenter,
                 eng::TextAnchor::MiddleCenter, true));
  eng::Image* icon = Icon(arsenal->gameObject(), "Icon", "chest_toolbox", {120, 120}, {0, 6});
  icon->gameObject()->AddComponent<RotateAndScale_Anim>();
  UIAnimation::Add(arsenal->gameObject(), Anim::MoveLeftIn)->movespeed = 25;

  // The pause button in the top-left corner, clear of the wallet bar's keys and the level label.
  eng::Button* pause = StyleKit::MakeButton(hud, "m_Pause_Btn", "", Btn::Gray, {116, 116}, {30, -30}, kTopLeft);
  for (float x : {-17.f, 17.f}) {
    auto* stripe = Group(pause->gameObject(), x < 0 ? "Bar_L" : "Bar_R", {22, 64}, {x, 6})->AddComponent<eng::Image>();
    stripe->sprite = StyleKit::White();
    stripe->raycastTarget = false;
  }
  m->m_Pause_Btn = pause->gameObject();

  // The hand prompt: the hand moves (MainScreen::kPromptHand), its picture shows the hand
  // (kHandPicture), the fingertip at the hand's place.
  GameObject* prompt = PS_BIND(m, m_PromptAnim_Obj, Fill, root);
  GameObject* hand = Group(prompt, "Hand", {10, 10});
  Picture(hand, "Picture", StyleKit::Icon("hand_pointer"), {190, 190}, {22, -82});
  prompt->SetActive(false);
  m->m_HandAnim_Sprites = {StyleKit::Icon("hand_pointer"), StyleKit::Icon("hand_press")};
}

void BuildWinBanner(GameObject* root, MainScreen* m) {
  // The win view's panel: the play field's banner lands at the centre of the view and its praise
  // follows below; two stars spin round once beside the banner's ends.
  GameObject* panel = PS_BIND(m, m_Panel_Obj, Fill, root);
  for (GameObject* star : {Icon(panel, "Star_1", "star_glow", {120, 120}, {-420, 55}, kCenter)->gameObject(),
                           Icon(panel, "Star_2", "star_glow", {150, 150}, {425, 65}, kCenter)->gameObject()})
    UIAnimation::Add(star, Anim::RotateZ)->rotatespeed = 12;
  panel->SetActive(false);
}

void BuildChallengeHud(GameObject* root, MainScreen* m) {
  GameObject* hud = Fill(root, "ChallengeHud");
  // The clock: its first text is the time, which the play field writes and colours.
  GameObject* clock = PS_BIND(m, m_Time_Text_Obj, Group, hud, {340, 124}, {0, -232}, kTop);
  StyleKit::AddSliced(clock, StyleKit::PanelDark(), {1, 1, 1, 0.85f})->raycastTarget = false;
  Text(clock, "Text", "00:30", 82, palette::White, {300, 110}, {0, 2});
  clock->SetActive(false);

  GameObject* panel = PS_BIND(m, m_ChallengeGame_Panel, Fill, hud);
  Shade(panel, 0.55f);
  GameObject* card = Panel(panel, "Card", {880, 760}, {0, 40});
  UIAnimation::Add(card, Anim::ZoomIn)->scalespeed = 0.125f;
  UIAnimation* cheer =
      UIAnimation::Add(Icon(card, "Trophy", "trophy", {190, 190}, {0, -40}, kTop)->gameObject(), Anim::Bounce);
  cheer->bouncesize = 1.2f;
  cheer->bouncecount = 2;
  cheer->bouncespeed = 0.02f;
  Label(card, "txt_challenge_title", 76, palette::Ink, {780, 100}, {0, -270}, kTop, eng::TextAnchor::MiddleCenter,
        true);
  // The text ends 50 px above the start button.
  Label(card, "txt_challenge_info", 46, palette::Ink, {760, 140}, {0, -380}, kTop);
  PS_BIND(m, m_StartChallengeGame_Btn_Obj, Button, card, "txt_challenge_start", Btn::Green, {480, 160}, {0, 40},
          kBottom);
  panel->SetActive(false);
}

// The pause panel: the level stands still under it. No entrance animation: game time is stopped.
void BuildPause(GameObject* root, MainScreen* m) {
  GameObject* panel = Fill(root, "m_Pause_Obj");
  Shade(panel, 0.6f);
  GameObject* card = Panel(panel, "Card", {820, 700}, {0, 0});
  Ribbon(card, "txt_pause_title", 640, {0, 80}, kTop);
  m->m_Resume_Btn =
      Button(card, "m_Resume_Btn", "txt_pause_resume", Btn::Green, {560, 170}, {0, 380}, kBottom)->gameObject();
  m->m_Home_Btn = Button(card, "m_Home_Btn", "txt_pause_home", Btn::Blue, {560, 150}, {0, 210}, kBottom)->gameObject();
  m->m_PauseSetting_Btn =
      Button(card, "m_PauseSetting_Btn", "txt_pause_settings", Btn::Gray, {560, 150}, {0, 50}, kBottom)->gameObject();
  panel->SetActive(false);
  m->m_Pause_Obj = panel;
}

// The quit prompt over the home view: the back key opens it where the game can quit.
void BuildQuit(GameObject* root, MainScreen* m) {
  GameObject* panel = Fill(root, "m_Quit_Obj");
  Shade(panel, 0.6f);
  GameObject* card = Panel(panel, "Card", {820, 440}, {0, 0});
  Label(card, "txt_quit_title", 62, palette::Ink, {740, 170}, {0, -50}, kTop, eng::TextAnchor::MiddleCenter, true);
  m->m_QuitYes_Btn =
      Button(card, "m_QuitYes_Btn", "txt_quit_yes", Btn::Red, {330, 150}, {-185, 60}, kBottom)->gameObject();
  m->m_QuitNo_Btn =
      Button(card, "m_QuitNo_Btn", "txt_quit_no", Btn::Green, {330, 150}, {185, 60}, kBottom)->gameObject();
  panel->SetActive(false);
  m->m_Quit_Obj = panel;
}

// The art other screens read from the main screen.
void SharedArt(MainScreen* m) {
  // Button looks by index: 0 the inactive look, 4 the active one.
  for (Btn c : {Btn::Gray, Btn::Blue, Btn::Orange, Btn::Purple, Btn::Green})
    m->m_Btn_Sprites.push_back(StyleKit::ButtonPicture(c).sprite);
  m->m_Award_Sprites = {StyleKit::Icon("coin"), StyleKit::Icon("key")};
}

}  // namespace

GameObject* BuildMainScreen(GameObject* canvas, GameObject* playAnchor) {
  GameObject* root = ScreenRoot(canvas, "UI_Main");
  MainScreen* m = root->AddComponent<MainScreen>();
  m->m_Game_Tmpl = eng::Scene::Current() ? eng::Scene::Current()->LoadTemplate(kGameController) : nullptr;
  m->m_Play_Tra = playAnchor;
  m->m_BulletBar_Sprite = StyleKit::White();
  BuildChallengeHud(root, m);
  BuildHud(root, m);
  BuildHome(root, m);
  BuildWinBanner(root, m);
  BuildPause(root, m);
  BuildQuit(root, m);
  SharedArt(m);
  if (eng::Scene::Current()) m->m_FlyGold_Tmpl = eng::Scene::Current()->LoadTemplate(kFlyGold);
  return root;
}

GameObject* BuildPlayAnchor() {
  GameObject* play = GameObject::Create("Play");
  GameObject* back = GameObject::Create("Backdrop", play);
  if (auto base = StyleKit::Backdrop()) {
    auto s = std::make_shared<eng::Sprite>(*base);
    s->pixelsPerUnit = base->h / 18.f;  // taller than the widest view (half-height 8) and its move up
    auto* r = back->AddComponent<eng::SpriteRenderer>();
    r->sprite = s;
    r->sortingOrder = -100;
  }
  back->transform().SetLocalPosition({0, 1, 0});
  return play;
}

}  // namespace content
