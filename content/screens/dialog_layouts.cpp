// The small screens: loading, no connection, a weapon gained, the prompt toast, the rating request,
// the challenge-over dialog, the try-out offer and the map album.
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
#include "screens/dialogs.h"
#include "ui/ui_animation.h"
#include "ui/widgets.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

// A dialog: the shade and a paper card with a ribbon title; the card zooms in as it opens.
GameObject* Card(GameObject* root, const std::string& titleKey, Vec2 size, Vec2 pos = {0, -20}) {
  // The shade goes in first so that it lies behind the card, since later siblings draw over
  // earlier ones. Callers hang their contents on the returned card and not on the root, so that
  // they zoom in with it.
  Shade(root, 0.66f);
  GameObject* card = Panel(root, "Card", size, pos);
  UIAnimation::Add(card, Anim::ZoomIn)->scalespeed = 0.125f;
  // The ribbon stays 60 narrower than the card and stops at 780: a card 860 wide would allow 800
  // and gets 780. Its y of 76 lifts it above the card's top edge.
  Ribbon(card, titleKey, std::min(size.x - 60, 780.f), {0, 76}, kTop);
  return card;
}

// A prize that pulses a few times as it is shown.
void Pulse(GameObject* o, float size, int count, float speed) {
  UIAnimation* a = UIAnimation::Add(o, Anim::Bounce);
  a->bouncesize = size;
  a->bouncecount = count;
  a->bouncespeed = speed;
}

// A slowly turning glow behind a picture.
void Glow(GameObject* parent, Vec2 size, Vec2 pos = {}) {
  // Call this before adding the picture to the same parent, otherwise the glow is drawn over the
  // picture instead of behind it.
  eng::Image* g = Icon(parent, "Glow", "star_glow", size, pos);
  g->color = {1, 1, 1, 0.5f};
  g->gameObject()->AddComponent<Rotation_Anim>()->speed = 45;
}

}  // namespace

// Everything drawn hangs under the one panel handed to LoadingScreen, while the component sits on
// the root. The panel can therefore be switched off without switching off the component that
// controls it.
GameObject* BuildLoadingScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Loading");
  auto* l = root->AddComponent<LoadingScreen>();
  GameObject* panel = PS_BIND(l, m_Panel_Obj, Fill, root);
  // The backdrop's alpha and the places and sizes of the star and the bar come from LoadingLook,
  // so change them there and not here.
  Backdrop(panel, LoadingLook::kBackdropAlpha);

  eng::Text* title = Text(panel, "Title", "Pixel Shot", 168, palette::Gold, {1000, 240}, {0, -560}, kTop);
  title->shadowColor = {0.35f, 0.18f, 0.05f, 0.85f};
  title->shadowOffset = {6, -9};
  UIAnimation::Add(title->gameObject(), Anim::MoveTopIn)->movespeed = 24;
  GameObject* spinner =
      Icon(panel, "Spinner", "star_glow", LoadingLook::kStarSize, LoadingLook::kStarPos)->gameObject();
  spinner->AddComponent<LoadingImg_Anim>();

  // Left-aligned, so the dots type out without the word moving.
  eng::Text* loading = Label(panel, "txt_loading", 50, palette::White, {600, 70}, {150, 470}, kBottom,
                             eng::TextAnchor::MiddleLeft, true);
  auto* typing = loading->gameObject()->AddComponent<LoadText_Anim>();
  typing->speed = 1.f;
  typing->perCharSpeed = 3.f;
  typing->uiText = loading;
  PS_BIND(l, m_Loading_Slider, Bar, panel, LoadingLook::kBarSize, LoadingLook::kBarPos, kBottom, palette::Gold);
  // Aligned to the top of its box, so the first line keeps its height whether the info runs to one
  // line or several.
  PS_BIND(l, m_LoadingInfo_Text, Text, panel, "", 42, {1, 1, 1, 0.85f}, {880, 160}, {0, 170}, kBottom,
          eng::TextAnchor::UpperCenter, false);
  l->infoSum = 10;
  return root;
}

GameObject* BuildNetworkScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Network");
  auto* n = root->AddComponent<NetworkDialog>();
  GameObject* card = Card(root, "txt_network_title", {860, 700});
  Label(card, "txt_network_info", 48, palette::Ink, {740, 200}, {0, 20});
  PS_BIND(n, m_Refresh_Btn_Obj, Button, card, "txt_network_refresh", Btn::Blue, {420, 160}, {0, 70}, kBottom);
  return root;
}

GameObject* BuildGainScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Gain");
  auto* g = root->AddComponent<GainDialog>();
  GameObject* card = Card(root, "txt_gain_title", {860, 1040});
  // The glow, the weapon and its name share this group, so a single zoom carries all three, while
  // the info line and the button belong to the card.
  GameObject* award = PS_BIND(g, m_Award_Obj, Group, card, {700, 560}, {0, 110});
  Glow(award, {560, 560}, {0, 40});
  PS_BIND(g, m_Weapon_Img_Obj, Picture, award, nullptr, {330, 330}, {0, 40});
  // The prize appears half a second after the card: it grows in, then the weapon bounces.
  UIAnimation::Add(award, Anim::ZoomIn)->scalespeed = 0.08f;
  // Reads the field that PS_BIND filled above, so it has to come after the picture is bound. The
  // bounce is on the picture and the zoom on its parent, which keeps the two animations from
  // driving the same object.
  Pulse(g->m_Weapon_Img_Obj, 1.15f, 2, 0.015f);
  PS_BIND(g, m_WeaponName_Text_Obj, Text, award, "", 62, palette::Ink, {680, 80}, {0, -230});
  Label(card, "txt_gain_info", 42, palette::Ink, {760, 70}, {0, 250}, kBottom);
  PS_BIND(g, m_Return_Btn, Button, card, "txt_gain_return", Btn::Green, {460, 160}, {0, 60}, kBottom);
  return root;
}

GameObject* BuildPromptScreen(GameObject* canvas) {
  // A toast over the lower middle; it does not block the screen below.
  GameObject* root = ScreenRoot(canvas, "UI_Prompt");
  auto* p = root->AddComponent<PromptDialog>();
  GameObject* toast = Group(root, "Toast", {860, 150}, {0, -200});
  UIAnimation::Add(toast, Anim::MoveBottomIn)->movespeed = 15;
  // An image takes the pointer unless told otherwise; without this the plate would swallow presses
  // meant for the screen below.
  StyleKit::AddSliced(toast, StyleKit::PanelDark(), {1, 1, 1, 0.94f})->raycastTarget = false;
  PS_BIND(p, m_Prompt_Text, Text, toast, "", 46, palette::White, {800, 120}, {}, kCenter, eng::TextAnchor::MiddleCenter,
          false);
  return root;
}

GameObject* BuildRateScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Rate");
  auto* r = root->AddComponent<RateDialog>();
  // The stars sit right under the ribbon, the question under them, then the two choices.
  GameObject* card = Card(root, "txt_rate_title", {880, 800});
  // Five stars at x -260, -130, 0, 130 and 260: a pitch of 130 for stars 120 wide leaves gaps of
  // 10 and centres the row on the card.
  for (int i = 0; i < 5; ++i)
    Pulse(Icon(card, "Star_" + std::to_string(i), "star", {120, 120}, {-260.f + 130.f * i, 200})->gameObject(), 1.25f,
          1, 0.025f);
  Label(card, "txt_rate_info", 46, palette::Ink, {760, 150}, {0, 45});
  PS_BIND(r, m_Evaluate_Btn_Obj, Button, card, "txt_rate_now", Btn::Green, {460, 160}, {0, 180}, kBottom);
  // The text button starts 39 above the card's bottom and the green one 180, so kFingerSide has
  // 141 to fit in before the two touch.
  PS_BIND(r, m_Retrun_Btn_Obj, TextButton, card, "txt_rate_later", {400, kFingerSide}, {0, 39}, kBottom);
  // The button's words are a child object, so their colour is reached through the children. The
  // dark tone replaces the button's own so that it reads on the paper card; if no text is found,
  // nothing changes.
  if (auto* t = r->m_Retrun_Btn_Obj->GetComponentInChildren<eng::Text>()) t->color = {0.35f, 0.3f, 0.28f, 1};
  return root;
}

GameObject* BuildReliveScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Relive");
  auto* r = root->AddComponent<ReliveDialog>();
  GameObject* card = Card(root, "txt_relive_title", {880, 980});
  // Time is up: the clock spins round once.
  UIAnimation::Add(Icon(card, "Clock", "star_glow", {240, 240}, {0, -170}, kTop)->gameObject(), Anim::RotateZ)
      ->rotatespeed = 10;
  // Label takes a text key where PS_BIND would pass the object's name, so this field is set by
  // hand.
  r->m_Info_Text_Obj = Label(card, "txt_relive_info", 48, palette::Ink, {760, 140}, {0, 0})->gameObject();
  PS_BIND(r, m_MapProgress_List, Group, card, {700, 120}, {0, 60})->SetActive(false);
  PS_BIND(r, m_Relive_Btn_Obj, VideoButton, card, "txt_relive_btn", Btn::Orange, {520, 180}, {0, 190}, kBottom);
  eng::Button* no =
      PS_BIND(r, m_NoThanks_Btn_Obj, TextButton, card, "txt_relive_nothanks", {400, kFingerSide}, {0, 49}, kBottom);
  if (auto* t = no->gameObject()->GetComponentInChildren<eng::Text>()) t->color = {0.35f, 0.3f, 0.28f, 1};
  // Covers y 110 to 270 from the card's bottom, while the video button covers 190 to 370. They
  // overlap, so they are alternatives and not a pair to show together.
  PS_BIND(r, m_Skip_Btn_Obj, Button, card, "txt_relive_skip", Btn::Green, {460, 160}, {0, 110}, kBottom);
  // Copies the two pointers as they are now, so it must stay below both bindings.
  r->backButtons = {r->m_NoThanks_Btn_Obj, r->m_Skip_Btn_Obj};
  return root;
}

GameObject* BuildTryOutScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_TryOut");
  auto* t = root->AddComponent<TryOutDialog>();
  GameObject* card = Card(root, "txt_tryout_title", {860, 1080});
  // Built like the prize in BuildGainScreen: glow first, picture over it, the group zooming and
  // the picture bouncing.
  GameObject* award = PS_BIND(t, m_Award_Obj, Group, card, {600, 460}, {0, 150});
  Glow(award, {480, 480});
  PS_BIND(t, m_Weapon_Img_Obj, Picture, award, nullptr, {300, 300});
  UIAnimation::Add(award, Anim::ZoomIn)->scalespeed = 0.08f;
  Pulse(t->m_Weapon_Img_Obj, 1.15f, 2, 0.015f);
  Label(card, "txt_tryout_info", 42, palette::Ink, {760, 80}, {0, -130});
  PS_BIND(t, m_FreeGet_Btn, Button, card, "txt_tryout_get", Btn::Green, {460, 160}, {0, 150}, kBottom);
  // The tightest of the text button rows: from 17 up to the green button at 150 leaves 133 for
  // kFingerSide.
  eng::Button* back =
      PS_BIND(t, m_Return_Btn, TextButton, card, "txt_tryout_return", {400, kFingerSide}, {0, 17}, kBottom);
  if (auto* tx = back->gameObject()->GetComponentInChildren<eng::Text>()) tx->color = {0.35f, 0.3f, 0.28f, 1};
  return root;
}

GameObject* BuildHandbookScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Handbook");
  auto* h = root->AddComponent<HandbookScreen>();
  // An opaque ground on the root itself. It keeps taking the pointer, so presses between the cards
  // do not reach a screen underneath.
  auto* back = root->AddComponent<eng::Image>();
  back->sprite = StyleKit::White();
  back->color = palette::Night;

  UIAnimation::Add(Ribbon(root, "txt_handbook_title", 700, {0, -40}, kTop), Anim::MoveTopIn)->movespeed = 20;
  Shadowed(Label(root, "txt_handbook_info", 42, palette::White, {900, 60}, {0, -200}, kTop));

  // The player's own pictures in a strip (screens/own_picture_screen.h), then the maps' cards in a
  // scrolling list, three to a row.
  BuildPictureStrip(root, {1040, 330}, {0, -250});
  // Three cards of 310, two gaps of 25 and a margin of 25 on each side make 1030 of the 1040
  // width, so a wider card or gap needs a wider view or fewer columns.
  ScrollingGrid list =
      ScrollGrid(root, "m_Map_List", {1040, 1220}, {0, -620}, 0.04f, {310, 380}, {25, 28}, {25, 20}, 3);
  GameObject* content = list.content;

  // The pattern card: plate, picture, the whole-picture mask and the four quarter masks.
  GameObject* item = Group(content, "Item", {310, 380}, {}, kTopLeft);
  auto* plate = item->AddComponent<eng::Image>();
  // The cards are not buttons; leaving the pointer alone lets drags that start on a plate go to
  // the scrolling view.
  plate->raycastTarget = false;
  auto* card = item->AddComponent<HandbookCard>();
  Vec2 pic{250, 250};
  // Stretched to exactly 250 by 250, as are the masks over it. If one of them kept its aspect, a
  // picture that is not square would no longer line up with its mask.
  PS_BIND(card, m_Map_Img, Picture, item, nullptr, pic, {0, 30})->preserveAspect = false;
  eng::Image* whole = PS_BIND(card, m_Mask_Img_Obj, Picture, item, nullptr, pic, {0, 30});
  whole->preserveAspect = false;
  whole->color = {0.10f, 0.12f, 0.2f, 0.93f};
  GameObject* quarters = PS_BIND(card, m_Mask_List_Obj, Group, item, pic, {0, 30});
  for (int q = 0; q < 4; ++q) {
    // Quarter q, in reading order, shows its part of the picture darkened (the picture is the
    // mask's HandbookCard::kQuarterPicture).
    Vec2 at{q % 2 == 0 ? -pic.x * 0.25f : pic.x * 0.25f, q < 2 ? pic.y * 0.25f : -pic.y * 0.25f};
    // With a picture of 250 each quarter is 125 square: quarter 0 is centred at (-62.5, 62.5), the
    // top left, and quarter 3 at (62.5, -62.5), the bottom right.
    GameObject* mask = Group(quarters, "Mask_" + std::to_string(q), pic * 0.5f, at);
    mask->AddComponent<eng::Mask>();
    auto* holder = mask->AddComponent<eng::Image>();
    // The plain white sprite fills the whole quarter, so it gives the mask its square shape and
    // also serves as the dark ground behind the picture.
    holder->sprite = StyleKit::White();
    holder->color = {0.10f, 0.12f, 0.2f, 0.93f};
    holder->raycastTarget = false;
    // The full-size picture is moved back by the quarter's own offset, so all four copies lie
    // exactly over the card's picture and each mask cuts out its part. For quarter 0 the shift is
    // (62.5, -62.5).
    eng::Image* part = Picture(mask, "Picture", nullptr, pic, {-at.x, -at.y});
    part->preserveAspect = false;
    // Lighter than the holder's colour, so the darkened picture still stands out from its ground.
    part->color = {0.25f, 0.27f, 0.36f, 0.9f};
  }

  // The list is the scrolled content and not the clipping view, because the cards are children of
  // the content.
  h->m_Map_List = content;
  h->m_ItemUnlock_Sprite = eng::Resources::LoadSprite("UI/Plates/handbook_locked");
  // Pushed in order, so a plate's index in the list equals the number in its file name, 0 to 3.
  for (int i = 0; i < 4; ++i)
    h->m_ItemBG_Sprites.push_back(eng::Resources::LoadSprite("UI/Plates/handbook_" + std::to_string(i)));

  eng::Button* ret = PS_BIND(h, m_Return_Btn_Obj, StyleKit::MakeButton, root, "", Btn::Red, {kFingerSide, kFingerSide},
                             {29, -29}, kTopLeft);
  // The two escaped bytes are the UTF-8 form of the multiplication sign, used as the closing
  // cross; the button's own caption is left empty.
  Text(ret->gameObject(), "X", "\xC3\x97", 90, palette::White, {110, 110}, {0, 8});
  return root;
}

}  // namespace content
