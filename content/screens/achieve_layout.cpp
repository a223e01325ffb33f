// The achievements screen (a scrolling list with one row per tier: badge, tier number, description,
// progress bar, the reward and its claim button or the tick) and the toast that slides in from the
// top when a tier is reached.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/achievements_screen.h"
#include "ui/ui_animation.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

constexpr Vec2 kRowSize{980, 250};

eng::Image* Flat(GameObject* parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite, eng::Color color,
                 Vec2 size, Vec2 pos = {}, Vec2 anchor = kCenter, float angle = 0) {
  eng::Image* img = Picture(parent, name, std::move(sprite), size, pos, anchor);
  img->preserveAspect = false;
  img->color = color;
  if (angle != 0) img->gameObject()->transform().SetLocalEulerAngles({0, 0, angle});
  return img;
}

// A green disc with a white tick drawn from two strokes.
GameObject* Tick(GameObject* parent, const std::string& name, float size, Vec2 pos, Vec2 anchor) {
  eng::Image* disc = Flat(parent, name, StyleKit::Circle(), palette::Green, {size, size}, pos, anchor);
  const float k = size / 110.f;
  Flat(disc->gameObject(), "Short", StyleKit::White(), palette::White, {42 * k, 17 * k}, {-19 * k, -8 * k}, kCenter,
       -45);
  Flat(disc->gameObject(), "Long", StyleKit::White(), palette::White, {76 * k, 17 * k}, {13 * k, 6 * k}, kCenter, 52);
  return disc->gameObject();
}

// The tier number on a small disc at the badge's corner; the digits are written by the screens.
GameObject* TierBadge(GameObject* parent, const std::string& name, float size, Vec2 pos, Vec2 anchor) {
  eng::Image* disc = Flat(parent, name, StyleKit::Circle(), palette::Purple, {size, size}, pos, anchor);
  eng::Text* digits = Text(disc->gameObject(), "Num", "1", size * 0.6f, palette::White, {size, size * 0.8f}, {0, 2});
  Shadowed(digits);
  return disc->gameObject();
}

// A bar with its "60 / 100" written on it.
eng::Slider* ProgressBar(GameObject* parent, const std::string& name, const std::string& textName, Vec2 size, Vec2 pos,
                         Vec2 anchor, eng::Color fill, eng::Text** text) {
  eng::Slider* bar = Bar(parent, name, size, pos, anchor, fill);
  eng::Text* t =
      Text(bar->gameObject(), textName, "0 / 0", size.y * 0.68f, palette::White, {size.x - 20, size.y}, {0, 1});
  Shadowed(t);
  *text = t;
  return bar;
}

// The pattern row; the screen copies it for every further tier.
GameObject* Row(GameObject* list) {
  GameObject* row = Group(list, "Item_0", kRowSize, {}, kTopLeft);
  StyleKit::AddSliced(row, StyleKit::Panel())->raycastTarget = false;
  auto* item = row->AddComponent<AchievementItem>();

  // The highlight of a claimable row: a warm glow and a gold frame.
  GameObject* effect = PS_BIND(item, m_Effect_Obj, Fill, row);
  eng::Image* warm = StyleKit::AddSliced(effect, StyleKit::Panel(), {1.f, 0.86f, 0.45f, 1.f});
  warm->raycastTarget = false;
  GameObject* frame = Fill(effect, "Frame");
  StyleKit::AddSliced(frame, StyleKit::Frame(), palette::Orange)->raycastTarget = false;

  PS_BIND(item, m_Tag_Img, Picture, row, StyleKit::Icon("trophy"), {160, 160}, {26, 8}, kLeft);
  PS_BIND(item, m_TagNum_Img, TierBadge, row, 70, {146, -62}, kLeft);

  // The title and the bar end short of the reward's plate (x 612 of the row's 980).
  eng::Text* info = PS_BIND(item, m_AchieveInfo_Text, Text, row, "", 50, palette::Ink, {376, 84}, {214, -34}, kTopLeft,
                            eng::TextAnchor::MiddleLeft, false);
  info->bestFit = true;
  info->minSize = 26;
  eng::Text* progress = nullptr;
  PS_BIND(item, m_Achieve_Slider, ProgressBar, row, "m_AchieveProgress_Text", {376, 56}, {214, 54}, kBottomLeft,
          palette::Green, &progress);
  item->m_AchieveProgress_Text = progress;

  // The reward: a weapon picture, or the gold or key icon with the amount under it.
  GameObject* award = PS_BIND(item, m_Award_Obj, Group, row, {150, 220}, {-228, 0}, kRight);
  Flat(award, "Plate", StyleKit::Circle(), {0.89f, 0.80f, 0.66f, 1.f}, {130, 130}, {0, 34});
  PS_BIND(item, m_Weapon_Img, Picture, award, nullptr, {118, 118}, {0, 34});
  PS_BIND(item, m_Award_Img, Picture, award, StyleKit::Icon("coin"), {96, 96}, {0, 34});
  eng::Text* amount = PS_BIND(item, m_AwardNum_Text, Text, award, "", 44, palette::Orange, {200, 54}, {0, 2}, kBottom,
                              eng::TextAnchor::MiddleCenter, true);
  amount->shadowColor = {0.35f, 0.18f, 0.05f, 0.5f};
  amount->shadowOffset = {2.f, -3.f};

  // Claiming asks for a video: the play mark on the button says so. Its picture changes with the
  // row's state, so the pressed look is a tint rather than a picture of its own.
  eng::Button* draw =
      PS_BIND(item, m_DrawAward_Btn_Obj, Button, row, "txt_achieve_draw", Btn::Green, {216, 124}, {-20, 0}, kRight);
  draw->pressedSprite = nullptr;
  draw->colors.pressed = {0.8f, 0.8f, 0.8f, 1.f};
  if (auto* caption = draw->gameObject()->Find("txt_achieve_draw"))
    caption->GetComponent<eng::RectTransform>()->Place(kCenter, kCenter, {140, 84}, {26, 5});
  Icon(draw->gameObject(), "Video", "play", {50, 50}, {16, 5}, kLeft);
  PS_BIND(item, m_FreeDrawAward_Btn_Obj, Button, row, "txt_achieve_free_draw", Btn::Orange, {216, 124}, {-20, 0},
          kRight)
      ->gameObject()
      ->SetActive(false);

  PS_BIND(item, m_Tick_Img_Obj, Tick, row, 110, {-70, 0}, kRight)->SetActive(false);
  effect->SetActive(false);
  return row;
}

}  // namespace

GameObject* BuildAchieveScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Achieve");
  auto* a = root->AddComponent<AchievementsScreen>();
  Backdrop(root, 0.28f);
  UIAnimation::Add(Ribbon(root, "txt_achieve_title", 720, {0, -172}, kTop), Anim::MoveTopIn)->movespeed = 20;

  // The rows scroll in a clipped view between the title and the bottom banner's strip.
  ScrollingGrid list =
      ScrollGrid(root, "m_Achieve_List", {1020, 1400}, {0, -336}, 0.05f, kRowSize, {0, 18}, {20, 16}, 1);
  Row(list.content);
  a->m_Achieve_List = list.content;
  a->m_Achieve_Scroll = list.scroll;

  // Back, where the wallet bar keeps its settings button on the main screen.
  eng::Button* ret =
      PS_BIND(a, m_Return_Btn_Obj, StyleKit::MakeButton, root, "", Btn::Red, {116, 116}, {-26, -30}, kTopRight);
  Text(ret->gameObject(), "X", "\xC3\x97", 84, palette::White, {100, 100}, {0, 8});

  // The wallet bar shows over the list, so the coins of a claimed reward land on its gold.
  if (GameObject* wallet = canvas->Find("UI_Gold")) a->goldpage = wallet;
  return root;
}

GameObject* BuildAchievePromptScreen(GameObject* canvas) {
  // A toast along the top; only its body takes the pointer, the screen below stays usable.
  GameObject* root = ScreenRoot(canvas, "UI_AchievePrompt");
  auto* p = root->AddComponent<AchievementPrompt>();
  GameObject* body = PS_BIND(p, m_AchievePrompt_Item_Obj, Group, root, {1000, 270}, {0, -172}, kTop);
  eng::Image* plate = StyleKit::AddSliced(body, StyleKit::PanelDark());
  auto* tap = body->AddComponent<eng::Button>();
  tap->targetGraphic = plate;
  tap->colors.pressed = {0.85f, 0.85f, 0.85f, 1.f};
  // A solid face inside the panel's rounded edge, so the screen below does not show through.
  GameObject* face = Fill(body, "Face");
  face->GetComponent<eng::RectTransform>()->Stretch(14, 14, 14, 14);
  eng::Image* solid = face->AddComponent<eng::Image>();
  solid->sprite = StyleKit::White();
  solid->color = palette::Night;
  solid->raycastTarget = false;
  GameObject* frame = Fill(body, "Frame");
  StyleKit::AddSliced(frame, StyleKit::Frame(), palette::Gold)->raycastTarget = false;

  Label(body, "txt_achieve_prompt_title", 40, palette::Gold, {600, 54}, {214, -26}, kTopLeft,
        eng::TextAnchor::MiddleLeft, true);
  PS_BIND(p, m_Tag_Img, Picture, body, StyleKit::Icon("trophy"), {170, 170}, {28, 4}, kLeft);
  PS_BIND(p, m_TagNum_Img, TierBadge, body, 70, {152, -64}, kLeft);
  Shadowed(PS_BIND(p, m_Achieve_Info_Text, Text, body, "", 50, palette::White, {560, 68}, {214, -86}, kTopLeft,
                   eng::TextAnchor::MiddleLeft, false));
  eng::Text* progress = nullptr;
  PS_BIND(p, m_Achieve_Slider, ProgressBar, body, "m_AchieveProgress_Text", {560, 54}, {214, 34}, kBottomLeft,
          palette::Gold, &progress);
  p->m_AchieveProgress_Text = progress;
  PS_BIND(p, m_Tick_Img_Obj, Tick, body, 120, {-56, -18}, kRight);

  eng::Button* close =
      PS_BIND(p, m_Close_Btn_Obj, StyleKit::MakeButton, body, "", Btn::Gray, {72, 72}, {-12, -12}, kTopRight);
  Text(close->gameObject(), "X", "\xC3\x97", 54, palette::White, {64, 64}, {0, 5});

  AchievementPrompt::InstallAnnouncer();
  return root;
}

}  // namespace content
