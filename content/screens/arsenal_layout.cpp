// The arsenal: the title and the way back, a card with the equipped weapon, the group name of the
// page on show, the swipeable pages of nine slots with their dots, and below them either the two gold
// buttons (free gold for a video, a lucky draw for gold) or the keys held.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/video_badge.h"
#include "screens/arsenal_screen.h"
#include "ui/ui_animation.h"
#include "ui/widgets.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

constexpr Vec2 kPageSize{1080, 840};
constexpr Vec2 kSlotSize{250, 250};
constexpr float kSlotPitch = 280;

// A slot: the plate is its own image and it is a button. Its children in ArsenalSlot's order: the
// weapon in colour (kWeapon), the weapon as a locked silhouette with a padlock (kLocked), the equipped
// mark (kEquipped), the lending time (kTime).
GameObject* Slot(GameObject* page, int index, const std::shared_ptr<eng::Sprite>& lockedPlate) {
  Vec2 pos{-kSlotPitch + kSlotPitch * (index % 3), kSlotPitch - kSlotPitch * (index / 3)};
  GameObject* o = Group(page, "Item_" + std::to_string(index), kSlotSize, pos);
  auto* plate = o->AddComponent<eng::Image>();
  plate->sprite = lockedPlate;
  auto* b = o->AddComponent<eng::Button>();
  b->targetGraphic = plate;
  b->colors.disabled = {1, 1, 1, 1};  // a locked slot looks locked through its plate, not a grey veil

  Fit(Picture(o, "Weapon", nullptr, {190, 190}));
  eng::Image* locked = Picture(o, "Locked", nullptr, {190, 190});
  Fit(locked);
  locked->color = {0.10f, 0.12f, 0.20f, 0.55f};
  Icon(locked->gameObject(), "Lock", "lock", {72, 72}, {-6, 2}, kBottomRight);

  GameObject* mark = Fill(o, "Equipped");
  StyleKit::AddSliced(mark, StyleKit::Frame(), palette::Green)->raycastTarget = false;
  GameObject* tag = Group(mark, "Tag", {210, 54}, {0, 12}, kTop);
  StyleKit::AddSliced(tag, StyleKit::ButtonPicture(Btn::Green))->raycastTarget = false;
  Label(tag, "txt_arsenal_equipped", 30, palette::White, {190, 44}, {0, 3}, kCenter, eng::TextAnchor::MiddleCenter,
        true)
      ->shadowColor = palette::TextShadow;
  mark->SetActive(false);

  GameObject* time = Group(o, "Time", {196, 50}, {0, 12}, kBottom);
  StyleKit::AddSliced(time, StyleKit::PanelDark(), {1, 1, 1, 0.9f})->raycastTarget = false;
  Shadowed(Text(time, "Left", "00:00:00", 34, palette::Gold, {180, 44}));
  time->SetActive(false);

  o->AddComponent<ArsenalSlot>();
  o->SetActive(false);
  return o;
}

// A gold button: first the amount (ArsenalScreen::kGoldButtonAmount, right of a coin), then the caption below it.
eng::Button* GoldButton(GameObject* parent, const std::string& name, const std::string& key, Btn color, Vec2 pos,
                        bool video) {
  Vec2 size{470, 190};
  eng::Button* b = StyleKit::MakeButton(parent, name, "", color, size, pos);
  GameObject* o = b->gameObject();
  float row = video ? 42.f : 28.f;
  Shadowed(Text(o, "Amount", "0", 64, palette::White, {250, 80}, {85, row}, kCenter, eng::TextAnchor::MiddleLeft));
  Label(o, key, 40, {1, 1, 1, 0.95f}, {420, 52}, {0, video ? -14.f : -40.f}, kCenter, eng::TextAnchor::MiddleCenter,
        true)
      ->shadowColor = palette::TextShadow;
  Icon(o, "Coin", "coin", {78, 78}, {-90, row});
  if (video) {
    eng::Text* v =
        Text(o, "Video", "", 30, {1, 1, 1, 0.9f}, {420, 38}, {0, -54}, kCenter, eng::TextAnchor::MiddleCenter, false);
    v->shadowColor = palette::TextShadow;
    o->AddComponent<VideoBadge>();
  }
  return b;
}

void BuildCurrentWeapon(GameObject* root, ArsenalScreen* a) {
  GameObject* card = Group(root, "CurWeapon", {660, 220}, {0, -335}, kTop);
  UIAnimation::Add(card, Anim::ZoomIn)->scalespeed = 0.12f;
  StyleKit::AddSliced(card, StyleKit::PanelDark(), {1, 1, 1, 0.92f})->raycastTarget = false;
  eng::Image* glow = Icon(card, "Glow", "star_glow", {230, 230}, {-200, 0});
  glow->color = {1, 1, 1, 0.45f};
  Fit(PS_BIND(a, m_CurWeapon_Img_Obj, Picture, card, nullptr, {180, 180}, {-200, 0}));
  Label(card, "txt_arsenal_equipped", 40, palette::Gold, {360, 56}, {250, 40}, kLeft, eng::TextAnchor::MiddleLeft,
        true);
  Shadowed(PS_BIND(a, m_CurWeaponName_Text_Obj, Text, card, "", 56, palette::White, {380, 80}, {250, -30}, kLeft,
                   eng::TextAnchor::MiddleLeft));
}

void BuildPages(GameObject* root, ArsenalScreen* a) {
  Shadowed(PS_BIND(a, m_PageType_Text_Obj, Text, root, "", 50, palette::White, {900, 64}, {0, -585}, kTop));

  // The view: it clips the pages and takes the swipes (its clear image catches them between slots).
  GameObject* view = PS_BIND(a, m_Arsenal_ScrollView_Obj, Group, root, kPageSize, {0, -655}, kTop);
  auto* hit = view->AddComponent<eng::Image>();
  hit->sprite = StyleKit::White();
  hit->color = {1, 1, 1, 0};
  view->AddComponent<eng::Mask>();
  GameObject* content = PS_BIND(a, m_Arsenal_Content, Group, view, kPageSize, {0, 0}, kLeft);
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = content->GetComponent<eng::RectTransform>();
  scroll->horizontal = true;
  scroll->vertical = false;
  scroll->inertia = false;
  scroll->movementType = eng::ScrollRect::MovementType::Clamped;
  auto* pager = view->AddComponent<ScrollPageTool>();
  pager->uUIGrid = content;
  pager->m_Parent_Obj = root;

  // Page 0 is the pattern the screen copies for the further pages.
  GameObject* page = Group(content, "Page_0", kPageSize, {0, 0}, kLeft);
  page->AddComponent<ArsenalPage>();
  for (int i = 0; i < ArsenalScreen::kSlotsPerPage; ++i) Slot(page, i, a->m_Item_Sprites[ArsenalScreen::kPlateLocked]);

  GameObject* dots = PS_BIND(a, m_Page_List, Group, root, {900, 44}, {0, -1498}, kTop);
  auto* dot = Picture(dots, "Dot_0", StyleKit::Circle(), {28, 28});
  dot->color = {1, 1, 1, 0.35f};
  eng::Image* marker = PS_BIND(a, m_CurPage_Img_Obj, Picture, root, StyleKit::Circle(), {40, 40});
  marker->color = palette::Gold;
  marker->gameObject()->SetActive(false);
}

void BuildBottom(GameObject* root, ArsenalScreen* a) {
  GameObject* gold = PS_BIND(a, m_GoldBtn_List, Group, root, {1000, 190}, {0, -1552}, kTop);
  // The free-gold button first (ArsenalScreen::kFreeGoldButton).
  PS_BIND(a, m_AddGold_Btn_Obj, GoldButton, gold, "txt_arsenal_free_gold", Btn::Green, {-250, 0}, true);
  PS_BIND(a, m_Buy_Btn_obj, GoldButton, gold, "txt_arsenal_lotto", Btn::Orange, {250, 0}, false);
  // The buttons rise in each time a page offers them.
  UIAnimation::Add(gold, Anim::MoveBottomIn)->movespeed = 40;
  gold->SetActive(false);

  // The empty key places on a dark pill, the keys held, then where more are found (ArsenalScreen::kKeyInfo).
  GameObject* keys = PS_BIND(a, m_Key_Obj, Group, root, {900, 200}, {0, -1550}, kTop);
  GameObject* slots = Group(keys, "Slots", {480, 130}, {0, 0}, kTop);
  StyleKit::AddSliced(slots, StyleKit::PanelDark(), {1, 1, 1, 0.9f})->raycastTarget = false;
  GameObject* list = PS_BIND(a, m_Key_List, Group, keys, {480, 130}, {0, 0}, kTop);
  for (int i = 0; i < 3; ++i) {
    Icon(slots, "Slot_" + std::to_string(i), "key", {110, 110}, {-140.f + 140.f * i, 0})->color = {0, 0, 0, 0.35f};
    Icon(list, "Key_" + std::to_string(i), "key", {110, 110}, {-140.f + 140.f * i, 0});
  }
  Shadowed(Label(keys, "txt_arsenal_key_info", 44, palette::White, {900, 64}, {0, 10}, kBottom,
                 eng::TextAnchor::MiddleCenter, false));
  keys->SetActive(false);
}

}  // namespace

GameObject* BuildArsenalScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Arsenal");
  ArsenalScreen* a = root->AddComponent<ArsenalScreen>();
  a->m_Item_Sprites = {eng::Resources::LoadSprite("UI/Plates/slot_owned"),
                       eng::Resources::LoadSprite("UI/Plates/slot_locked"),
                       eng::Resources::LoadSprite("UI/Plates/slot_highlight")};
  Backdrop(root);
  // The title drops in; the equipped weapon's card grows in under it.
  UIAnimation::Add(Ribbon(root, "txt_arsenal_title", 700, {0, -170}, kTop), Anim::MoveTopIn)->movespeed = 20;

  eng::Button* back =
      PS_BIND(a, m_Retrun_Btn, StyleKit::MakeButton, root, "", Btn::Red, {130, 130}, {-28, -28}, kTopRight);
  Text(back->gameObject(), "X", "\xC3\x97", 90, palette::White, {110, 110}, {0, 8});

  BuildCurrentWeapon(root, a);
  BuildPages(root, a);
  BuildBottom(root, a);

  // Over everything while a draw animates, so nothing can be pressed until the prize is named.
  GameObject* cover = PS_BIND(a, m_Panle_Obj, Fill, root);
  auto* veil = cover->AddComponent<eng::Image>();
  veil->sprite = StyleKit::White();
  veil->color = {0, 0, 0, 0.12f};
  cover->SetActive(false);
  return root;
}

}  // namespace content
