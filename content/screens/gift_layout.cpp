// The two chest screens: a prize display, the chests (a closed gift that rocks, and the content that
// pops out when it opens: gold with its amount, or the prize weapon), and the bars below.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "screens/chest_screens.h"
#include "ui/ui_animation.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

// The title ribbon drops in from above and settles.
void DropIn(GameObject* ribbon) { UIAnimation::Add(ribbon, Anim::MoveTopIn)->movespeed = 20; }

// The prize on show pulses twice.
void Pulse(GameObject* prize) {
  UIAnimation* a = UIAnimation::Add(prize, Anim::Bounce);
  a->bouncesize = 1.2f;
  a->bouncecount = 2;
  a->bouncespeed = 0.02f;
}

// A chest, its children in GiftChest's order: the closed gift, then the opened content (the glow, the
// plate, the gold label with the amount first in it, the weapon picture). The chest itself is the
// button.
GameObject* Chest(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
  GameObject* o = Group(parent, name, size, pos);
  auto* hit = o->AddComponent<eng::Image>();
  hit->sprite = StyleKit::Circle();
  hit->color = {1.f, 0.95f, 0.75f, 0.16f};
  auto* b = o->AddComponent<eng::Button>();
  b->targetGraphic = hit;
  b->colors.disabled = {1, 1, 1, 0.6f};
  // The chests pop up quickly as the screen opens.
  UIAnimation::Add(o, Anim::ZoomIn)->scalespeed = 0.125f;

  GameObject* closed = Group(o, "Closed", size);
  Icon(closed, "Gift", "chest", size * 0.84f, {0, 4});

  GameObject* open = Group(o, "Open", size);
  eng::Image* glow = Icon(open, "Glow", "star_glow", size * 1.0f);
  glow->color = {1, 1, 1, 0.5f};
  eng::Image* plate = Picture(open, "Plate", StyleKit::Circle(), size * 0.8f);
  plate->color = {1.f, 0.97f, 0.88f, 0.9f};
  GameObject* gold = Group(open, "Gold", size);
  Shadowed(Text(gold, "Amount", "+ 0", size.y * 0.26f, palette::Orange, {size.x * 1.1f, size.y * 0.34f},
                {0, -size.y * 0.3f}));
  Icon(gold, "Coin", "coin", size * 0.46f, {0, size.y * 0.08f});
  Picture(open, "Weapon", nullptr, size * 0.7f);
  open->SetActive(false);
  return o;
}

GameObject* PrizeDisplay(GameObject* root, const std::string& name, Vec2 pos, float height = 190) {
  GameObject* award = Group(root, name, {600, height}, pos, kTop);
  StyleKit::AddSliced(award, StyleKit::PanelDark(), {1, 1, 1, 0.9f})->raycastTarget = false;
  Label(award, "txt_gift_prize", 46, palette::Gold, {330, 80}, {40, 0}, kLeft, eng::TextAnchor::MiddleLeft, true);
  return award;
}

}  // namespace

GameObject* BuildOpenGiftScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_OpenGift");
  KeyChestScreen* g = root->AddComponent<KeyChestScreen>();
  Backdrop(root);
  DropIn(Ribbon(root, "txt_gift_title", 760, {0, -180}, kTop));
  Shadowed(Label(root, "txt_gift_info", 46, palette::White, {900, 70}, {0, -340}, kTop));

  // From the top: the title, the line under it, the prize (to y 590), the three rows of chests
  // (y 610 to 1400), then one row of controls that ends above the advert banner (y 1760).
  GameObject* award = PS_BIND(g, m_Award_Obj, PrizeDisplay, root, {0, -420}, 170);
  Pulse(Picture(award, "Prize", nullptr, {140, 140}, {-40, 0}, kRight)->gameObject());  // KeyChestScreen::kPrize

  GameObject* list = PS_BIND(g, m_OpenGift_List_Obj, Group, root, {900, 790}, {0, -45});
  for (int i = 0; i < 9; ++i) {
    GameObject* c =
        Chest(list, "Gift_" + std::to_string(i), {250, 250}, {-290.f + 290.f * (i % 3), 270.f - 270.f * (i / 3)});
    auto* item = c->AddComponent<KeyChest>();
    item->m_Gift_Anim_Obj = c->GetChild(GiftChest::kClosed);
    item->m_Award_Obj = c->GetChild(GiftChest::kContent);
  }

  GameObject* keyBar = PS_BIND(g, m_Bottom_Tra_0, Group, root, {560, 150}, {0, 220}, kBottom);
  StyleKit::AddSliced(keyBar, StyleKit::PanelDark(), {1, 1, 1, 0.9f})->raycastTarget = false;
  GameObject* slots = Group(keyBar, "Slots", {500, 130});
  GameObject* keys = PS_BIND(g, m_Key_List, Group, keyBar, {500, 130});
  for (int i = 0; i < 3; ++i) {
    Icon(slots, "Slot_" + std::to_string(i), "key", {120, 120}, {-150.f + 150.f * i, 0})->color = {0, 0, 0, 0.35f};
    Icon(keys, "Key_" + std::to_string(i), "key", {120, 120}, {-150.f + 150.f * i, 0});
  }
  UIAnimation::Add(keyBar, Anim::MoveBottomIn)->movespeed = 15;

  // The free keys and the way out side by side, in the row the key bar leaves.
  GameObject* outBar = PS_BIND(g, m_Bottom_Tra_1, Group, root, {1000, 190}, {0, 200}, kBottom);
  PS_BIND(g, m_FreeAddKey_Btn, VideoButton, outBar, "txt_gift_free_keys", Btn::Orange, {520, 180}, {20, 0}, kLeft);
  PS_BIND(g, m_Return_Btn, Button, outBar, "txt_gift_return", Btn::Green, {400, 160}, {-20, 0}, kRight);
  outBar->SetActive(false);
  UIAnimation::Add(outBar, Anim::MoveBottomIn)->movespeed = 40;
  g->backButtons = {g->m_Return_Btn};

  if (eng::Scene::Current()) g->m_FlyGold_Tmpl = eng::Scene::Current()->LoadTemplate(kFlyGold);
  return root;
}

GameObject* BuildOpenGift2Screen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_OpenGift_2");
  ChallengeChestScreen* g = root->AddComponent<ChallengeChestScreen>();
  Backdrop(root);
  DropIn(Ribbon(root, "txt_gift2_title", 800, {0, -220}, kTop));
  Shadowed(Label(root, "txt_gift2_info", 50, palette::White, {900, 70}, {0, -390}, kTop));

  GameObject* award = PS_BIND(g, m_Award_Obj, PrizeDisplay, root, {0, -500});
  Pulse(PS_BIND(g, m_Award_Img_Obj, Picture, award, nullptr, {150, 150}, {-40, 0}, kRight)->gameObject());

  GameObject* list = PS_BIND(g, m_OpenGift_List_Obj, Group, root, {1000, 520}, {0, -40});
  for (int i = 0; i < 3; ++i) {
    GameObject* c = Chest(list, "Gift_" + std::to_string(i), {290, 290}, {-330.f + 330.f * i, 80});
    auto* item = c->AddComponent<ChallengeChest>();
    item->m_Gift_Anim_Obj = c->GetChild(GiftChest::kClosed);
    item->m_Award_Obj = c->GetChild(GiftChest::kContent);
    PS_BIND(item, m_FreeOpen_Btn, VideoButton, c, "txt_gift2_free_open", Btn::Orange, {280, 150}, {0, -250})
        ->gameObject()
        ->SetActive(false);
  }

  PS_BIND(g, m_Return_Btn_Obj, Button, root, "txt_gift2_return", Btn::Green, {460, 160}, {0, 210}, kBottom);
  g->backButtons = {g->m_Return_Btn_Obj};
  return root;
}

}  // namespace content
