// The result screen: the way to the next challenge, the award-weapon bar (a weapon picture that fills
// up), the gold panel, and the three button groups.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/video_badge.h"
#include "screens/result_screen.h"
#include "ui/ui_animation.h"
#include "ui/widgets.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

// A button group rises from below the card and settles.
void RiseIn(GameObject* group) { UIAnimation::Add(group, Anim::MoveBottomIn)->movespeed = 40; }

void BuildChallengeStrip(GameObject* card, ResultScreen* r) {
  Label(card, "txt_result_challenge", 40, palette::Ink, {700, 56}, {0, -140}, kTop, eng::TextAnchor::MiddleCenter,
        true);
  GameObject* bars = PS_BIND(r, m_ChallengeProgress_Slider_List, Group, card, {800, 40}, {0, -240}, kTop);
  for (int i = 0; i < 4; ++i) {
    eng::Slider* s =
        Bar(bars, "Segment_" + std::to_string(i), {84, 26}, {-240.f + 160.f * i, 0}, kCenter, palette::Gold);
    s->SetValueWithoutNotify(0);
  }
  // A mark per level up to the challenge: a base, then (ResultScreen::kMarkDone) the star of a level
  // done; the challenge's own mark carries a trophy instead.
  GameObject* marks = PS_BIND(r, m_ChallengeProgress_Obj, Group, card, {800, 120}, {0, -200}, kTop);
  for (int i = 0; i < 5; ++i) {
    bool challenge = i == 4;
    GameObject* mark = Group(marks, "Mark_" + std::to_string(i), {challenge ? 120.f : 92.f, challenge ? 120.f : 92.f},
                             {-320.f + 160.f * i, 0});
    auto* base = Group(mark, "Base", mark->GetComponent<eng::RectTransform>()->size())->AddComponent<eng::Image>();
    base->sprite = StyleKit::Circle();
    base->color = challenge ? palette::Purple : palette::Gray;
    base->raycastTarget = false;
    if (challenge)
      Icon(mark, "Trophy", "trophy", {86, 86});
    else
      Icon(mark, "Done", "star", {80, 80})->gameObject()->SetActive(false);
  }
}

void BuildAward(GameObject* card, ResultScreen* r) {
  GameObject* award = PS_BIND(r, m_AwardWeaponProgress_Obj, Group, card, {640, 470}, {0, -300}, kTop);
  Label(award, "txt_result_award", 44, palette::Ink, {600, 60}, {0, -10}, kTop, eng::TextAnchor::MiddleCenter, true);
  eng::Image* glow = PS_BIND(r, m_AwardWeaponProgress_Anim_obj, Icon, award, "star_glow", {420, 420}, {0, -20});
  glow->color = {1, 1, 1, 0.55f};
  glow->gameObject()->AddComponent<Rotation_Anim>()->speed = 60;
  UIAnimation::Add(award, Anim::ZoomIn)->scalespeed = 0.1f;
  // The weapon as an outline, its empty part and the part filled so far.
  eng::Image* stroke = PS_BIND(r, m_Stroke_Img, Picture, award, nullptr, {300, 300}, {0, -10});
  stroke->color = {0.15f, 0.12f, 0.2f, 0.9f};
  eng::Image* mask = PS_BIND(r, m_AwardWeaponProgress_Mask, Picture, award, nullptr, {270, 270}, {0, -10});
  mask->color = {0.22f, 0.24f, 0.34f, 0.9f};
  eng::Image* fill = PS_BIND(r, m_AwardWeaponProgress_Img, Picture, award, nullptr, {270, 270}, {0, -10});
  fill->type = eng::Image::Type::Filled;
  fill->fillMethod = eng::Image::FillMethod::Vertical;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;
  // On the cream card: the ink colour with a light shadow (white vanished against it).
  eng::Text* pct =
      PS_BIND(r, m_AwardWeaponProgress_Text, Text, award, "0%", 60, palette::Purple, {300, 80}, {0, -10}, kBottom);
  pct->shadowColor = {1.f, 1.f, 1.f, 0.6f};
  pct->shadowOffset = {3, -4};

  // Shown instead when every award weapon is owned: a spinning coin, then the amount
  // (ResultScreen::kGoldAmount).
  GameObject* gold = PS_BIND(r, m_Gold_Obj, Group, card, {640, 300}, {0, -380}, kTop);
  Icon(gold, "Coin", "coin", {200, 200}, {0, 40})->gameObject()->AddComponent<Rotate>();  // a spinning coin
  eng::Text* amount = Text(gold, "Amount", "0", 80, palette::Gold, {600, 100}, {0, -110});
  Shadowed(amount);
  UIAnimation* pulse = UIAnimation::Add(amount->gameObject(), Anim::Bounce);
  pulse->bouncesize = 1.2f;
  pulse->bouncecount = 2;
  pulse->bouncespeed = 0.02f;
  gold->SetActive(false);
}

// A collect button: first its amount (ResultScreen::kCollectAmount, with a coin), then its caption, then
// (for the video one) the video line.
GameObject* CollectButton(GameObject* parent, const std::string& name, const std::string& key, Btn color, Vec2 size,
                          Vec2 pos, bool video) {
  eng::Button* b = StyleKit::MakeButton(parent, name, "", color, size, pos, kBottom);
  GameObject* o = b->gameObject();
  // The amount sits right of a coin on the top line, the caption below it.
  float row = video ? size.y * 0.2f : size.y * 0.16f;
  float coin = size.y * (video ? 0.36f : 0.4f);
  float coinX = -size.x * 0.2f;
  Shadowed(Text(o, "Amount", "0", size.y * (video ? 0.3f : 0.32f), palette::White, {size.x * 0.6f, size.y * 0.4f},
                {coinX + coin * 0.5f + 12 + size.x * 0.3f, row}, kCenter, eng::TextAnchor::MiddleLeft));
  Label(o, key, size.y * (video ? 0.2f : 0.24f), {1, 1, 1, 0.95f}, {size.x - 60, size.y * 0.26f},
        {0, video ? -size.y * 0.08f : -size.y * 0.2f}, kCenter, eng::TextAnchor::MiddleCenter, true)
      ->shadowColor = palette::TextShadow;
  Icon(o, "Coin", "coin", {coin, coin}, {coinX, row});
  if (video) {
    eng::Text* v = Text(o, "Video", "", 30, {1, 1, 1, 0.9f}, {size.x - 40, 36}, {0, -size.y * 0.3f}, kCenter,
                        eng::TextAnchor::MiddleCenter, false);
    v->shadowColor = palette::TextShadow;
    o->AddComponent<VideoBadge>();
  }
  return o;
}

void BuildButtons(GameObject* card, ResultScreen* r) {
  GameObject* list0 = PS_BIND(r, m_Btn_List_0, Group, card, {880, 360}, {0, 40}, kBottom);
  PS_BIND(r, m_Clam_Btn, VideoButton, list0, "txt_result_claim", Btn::Green, {540, 180}, {0, 150}, kBottom);
  PS_BIND(r, m_GlveUp_Btn, TextButton, list0, "txt_result_giveup", {420, 90}, {0, 30}, kBottom);
  list0->SetActive(false);
  RiseIn(list0);

  GameObject* list1 = PS_BIND(r, m_Btn_List_1, Group, card, {880, 470}, {0, 30}, kBottom);
  Label(list1, "txt_result_gold", 40, palette::Ink, {600, 50}, {0, -10}, kTop, eng::TextAnchor::MiddleCenter, true);
  PS_BIND(r, m_DoubleDraw_Btn, CollectButton, list1, "txt_result_triple", Btn::Orange, {560, 200}, {0, 160}, true);
  PS_BIND(r, m_DrawAward_Btn, CollectButton, list1, "txt_result_collect", Btn::Green, {420, 140}, {0, 10}, false);
  list1->SetActive(false);
  RiseIn(list1);

  GameObject* list2 = PS_BIND(r, m_Btn_List_2, Group, card, {880, 360}, {0, 40}, kBottom);
  PS_BIND(r, m_OpenGift_Btn, Button, list2, "txt_result_open_gift", Btn::Orange, {520, 170}, {0, 170}, kBottom);
  PS_BIND(r, m_Next_Btn, Button, list2, "txt_result_next", Btn::Green, {520, 170}, {0, 0}, kBottom);
  list2->SetActive(false);
  RiseIn(list2);
  // The back key takes the plain way on: give up the weapon, collect the gold, go to the next level.
  r->backButtons = {r->m_GlveUp_Btn, r->m_DrawAward_Btn, r->m_Next_Btn, r->m_OpenGift_Btn};
}

}  // namespace

GameObject* BuildResultScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Result");
  ResultScreen* r = root->AddComponent<ResultScreen>();
  Shade(root, 0.62f);
  GameObject* card = Panel(root, "Card", {920, 1360}, {0, -70});
  // The title ribbon drops onto the card, 50 past its place and back.
  UIAnimation::Add(Ribbon(card, "txt_result_title", 760, {0, 78}, kTop), Anim::MoveTopIn)->movespeed = 20;
  BuildChallengeStrip(card, r);
  BuildAward(card, r);
  BuildButtons(card, r);
  if (eng::Scene::Current()) r->m_FlyGold_Tmpl = eng::Scene::Current()->LoadTemplate(kFlyGold);
  return root;
}

}  // namespace content
