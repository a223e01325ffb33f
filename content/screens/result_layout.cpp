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
#include "screens/zk_result.h"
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

void BuildChallengeStrip(GameObject* card, ZK_Result* r) {
  Label(card, "txt_result_challenge", 40, palette::Ink, {700, 56}, {0, -140}, kTop, eng::TextAnchor::MiddleCenter,
        true);
  GameObject* bars = Group(card, "m_ChallengeProgress_Slider_List", {800, 40}, {0, -240}, kTop);
  for (int i = 0; i < 4; ++i) {
    eng::Slider* s =
        Bar(bars, "Segment_" + std::to_string(i), {84, 26}, {-240.f + 160.f * i, 0}, kCenter, palette::Gold);
    s->SetValueWithoutNotify(0);
  }
  GameObject* marks = Group(card, "m_ChallengeProgress_Obj", {800, 120}, {0, -200}, kTop);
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
  r->m_ChallengeProgress_Obj = marks;
  r->m_ChallengeProgress_Slider_List = bars;
}

void BuildAward(GameObject* card, ZK_Result* r) {
  GameObject* award = Group(card, "m_AwardWeaponProgress_Obj", {640, 470}, {0, -300}, kTop);
  Label(award, "txt_result_award", 44, palette::Ink, {600, 60}, {0, -10}, kTop, eng::TextAnchor::MiddleCenter, true);
  GameObject* glow = Icon(award, "m_AwardWeaponProgress_Anim_obj", "star_glow", {420, 420}, {0, -20})->gameObject();
  glow->GetComponent<eng::Image>()->color = {1, 1, 1, 0.55f};
  glow->AddComponent<Rotation_Anim>()->speed = 60;
  r->m_AwardWeaponProgress_Anim_obj = glow;
  UIAnimation::Add(award, Anim::ZoomIn)->scalespeed = 0.1f;
  // The weapon as an outline, its empty part and the part filled so far.
  eng::Image* stroke = Picture(award, "m_Stroke_Img", nullptr, {300, 300}, {0, -10});
  stroke->color = {0.15f, 0.12f, 0.2f, 0.9f};
  eng::Image* mask = Picture(award, "m_AwardWeaponProgress_Mask", nullptr, {270, 270}, {0, -10});
  mask->color = {0.22f, 0.24f, 0.34f, 0.9f};
  eng::Image* fill = Picture(award, "m_AwardWeaponProgress_Img", nullptr, {270, 270}, {0, -10});
  fill->type = eng::Image::Type::Filled;
  fill->fillMethod = eng::Image::FillMethod::Vertical;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;
  // On the cream card: the ink colour with a light shadow (white vanished against it).
  eng::Text* pct = Text(award, "m_AwardWeaponProgress_Text", "0%", 60, palette::Purple, {300, 80}, {0, -10}, kBottom);
  pct->shadowColor = {1.f, 1.f, 1.f, 0.6f};
  pct->shadowOffset = {3, -4};
  r->m_AwardWeaponProgress_Obj = award;
  r->m_Stroke_Img = stroke;
  r->m_AwardWeaponProgress_Mask = mask;
  r->m_AwardWeaponProgress_Img = fill;
  r->m_AwardWeaponProgress_Text = pct;

  // Shown instead when every award weapon is owned: child 1 is the amount.
  GameObject* gold = Group(card, "m_Gold_Obj", {640, 300}, {0, -380}, kTop);
  Icon(gold, "Coin", "coin", {200, 200}, {0, 40})->gameObject()->AddComponent<Rotate>();  // a spinning coin
  eng::Text* amount = Text(gold, "Amount", "0", 80, palette::Gold, {600, 100}, {0, -110});
  Shadowed(amount);
  UIAnimation* pulse = UIAnimation::Add(amount->gameObject(), Anim::Bounce);
  pulse->bouncesize = 1.2f;
  pulse->bouncecount = 2;
  pulse->bouncespeed = 0.02f;
  gold->SetActive(false);
  r->m_Gold_Obj = gold;
}

// A collect button: child 0 its amount (with a coin), then its caption, then (for the video one)
// the video line.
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

void BuildButtons(GameObject* card, ZK_Result* r) {
  GameObject* list0 = Group(card, "m_Btn_List_0", {880, 360}, {0, 40}, kBottom);
  r->m_Clam_Btn =
      VideoButton(list0, "m_Clam_Btn", "txt_result_claim", Btn::Green, {540, 180}, {0, 150}, kBottom)->gameObject();
  r->m_GlveUp_Btn = TextButton(list0, "m_GlveUp_Btn", "txt_result_giveup", {420, 90}, {0, 30}, kBottom)->gameObject();
  list0->SetActive(false);
  RiseIn(list0);
  r->m_Btn_List_0 = list0;

  GameObject* list1 = Group(card, "m_Btn_List_1", {880, 470}, {0, 30}, kBottom);
  Label(list1, "txt_result_gold", 40, palette::Ink, {600, 50}, {0, -10}, kTop, eng::TextAnchor::MiddleCenter, true);
  r->m_DoubleDraw_Btn =
      CollectButton(list1, "m_DoubleDraw_Btn", "txt_result_triple", Btn::Orange, {560, 200}, {0, 160}, true);
  r->m_DrawAward_Btn =
      CollectButton(list1, "m_DrawAward_Btn", "txt_result_collect", Btn::Green, {420, 140}, {0, 10}, false);
  list1->SetActive(false);
  RiseIn(list1);
  r->m_Btn_List_1 = list1;

  GameObject* list2 = Group(card, "m_Btn_List_2", {880, 360}, {0, 40}, kBottom);
  r->m_OpenGift_Btn =
      Button(list2, "m_OpenGift_Btn", "txt_result_open_gift", Btn::Orange, {520, 170}, {0, 170}, kBottom)->gameObject();
  r->m_Next_Btn = Button(list2, "m_Next_Btn", "txt_result_next", Btn::Green, {520, 170}, {0, 0}, kBottom)->gameObject();
  list2->SetActive(false);
  RiseIn(list2);
  r->m_Btn_List_2 = list2;
  // The back key takes the plain way on: give up the weapon, collect the gold, go to the next level.
  r->backButtons = {r->m_GlveUp_Btn, r->m_DrawAward_Btn, r->m_Next_Btn, r->m_OpenGift_Btn};
}

}  // namespace

GameObject* BuildResultScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Result");
  ZK_Result* r = root->AddComponent<ZK_Result>();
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
