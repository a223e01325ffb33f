// A player's own pictures: the album's strip of cards, the preview and the result of a cleared own
// picture.
#include "content/screens/layout_kit.h"
#include "content/screens/screens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_text.h"
#include "screens/own_picture_screen.h"
#include "ui/grid_layout.h"
#include "ui/ui_animation.h"
#include "ui/widgets.h"

namespace content {
namespace {
using namespace kit;
using eng::StyleKit;
namespace palette = eng::palette;
using Anim = UIAnimation::AnimationType;

// A ribbon whose title the screen writes (the preview's says where its picture came from).
eng::Text* WrittenRibbon(GameObject* parent, float width, Vec2 pos) {
  GameObject* r = Group(parent, "Ribbon", {width, 150}, pos, kTop);
  StyleKit::AddSliced(r, StyleKit::Ribbon())->raycastTarget = false;
  eng::Text* t = Text(r, "m_Title_Text", "", 66, palette::White, {width - 200, 100}, {0, 14});
  Shadowed(t);
  return t;
}

// A card of the album's strip: a plate you tap, the picture (PictureStrip::kPicture) and a caption
// (PictureStrip::kCaption).
GameObject* StripCard(GameObject* parent, const std::string& name, const std::string& captionKey, Vec2 cell) {
  eng::Button* b = StyleKit::MakeButton(parent, name, "", Btn::Blue, cell, {}, kTopLeft);
  GameObject* card = b->gameObject();
  eng::Image* pic = Picture(card, "Picture", nullptr, {cell.x - 50, cell.x - 50}, {0, -22}, kTop);
  pic->preserveAspect = true;
  pic->color = {0, 0, 0, 0.18f};  // a dim square until the card's picture is set
  if (!captionKey.empty()) {
    eng::Text* caption = Label(card, captionKey, 36, palette::White, {cell.x - 24, 62}, {0, 24}, kBottom,
                               eng::TextAnchor::MiddleCenter, true);
    Shadowed(caption);
  }
  return card;
}

}  // namespace

void BuildPictureStrip(GameObject* album, Vec2 size, Vec2 pos) {
  // One row of cards that scrolls sideways, from the view's left edge.
  const Vec2 cell{240, size.y - 30};
  ScrollingGrid list = ScrollGrid(album, "m_Strip_Content", size, pos, 0.04f, cell, {20, 0}, {20, 15}, 2);
  GameObject* view = list.content->parent();
  view->SetName("PictureStrip");
  auto* strip = view->AddComponent<PictureStrip>();
  strip->m_Strip_Content = list.content;
  GameObject* content = list.content;
  content->GetComponent<eng::RectTransform>()->Place(kTopLeft, kTopLeft, size);
  list.grid->fitHeight = false;
  list.scroll->horizontal = true;
  list.scroll->vertical = false;

  // "Your picture": the picture chooser in a browser, a pasted code on the desktop.
  GameObject* yours = PS_BIND(strip, m_YourPicture_Btn, StripCard, content, "txt_picture_card", cell);
  Text(yours->GetChild(PictureStrip::kPicture), "Plus", "+", 180, palette::White, {cell.x - 50, cell.x - 50});
  PS_BIND(strip, m_Daily_Btn, StripCard, content, "txt_picture_daily", cell);
  GameObject* kept = PS_BIND(strip, m_KeptCard_Tmpl, StripCard, content, "", cell);
  kept->SetName("KeptCard");
  kept->SetActive(false);
}

GameObject* BuildPictureScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_Picture");
  auto* p = root->AddComponent<PictureScreen>();
  Shade(root, 0.66f);
  GameObject* card = Panel(root, "Card", {920, 1400}, {0, -40});
  UIAnimation::Add(card, Anim::ZoomIn)->scalespeed = 0.125f;
  p->m_Title_Text = WrittenRibbon(card, 780, {0, 76})->gameObject();
  // The picture as the blocks it becomes.
  PS_BIND(p, m_Picture_Img, Picture, card, nullptr, {660, 660}, {0, -170}, kTop)->preserveAspect = true;
  PS_BIND(p, m_Info_Text, Text, card, "", 44, palette::Ink, {800, 60}, {0, -850}, kTop, eng::TextAnchor::MiddleCenter,
          false);
  PS_BIND(p, m_Play_Btn, Button, card, "txt_picture_play", Btn::Green, {520, 170}, {0, 320}, kBottom);
  PS_BIND(p, m_Share_Btn, Button, card, "txt_picture_share", Btn::Blue, {420, 130}, {0, 170}, kBottom);
  eng::Button* back = PS_BIND(p, m_Back_Btn, TextButton, card, "txt_picture_back", {400, 90}, {0, 40}, kBottom);
  if (auto* t = back->gameObject()->GetComponentInChildren<eng::Text>()) t->color = {0.35f, 0.3f, 0.28f, 1};
  p->backButtons = {p->m_Back_Btn};
  return root;
}

GameObject* BuildPictureResultScreen(GameObject* canvas) {
  GameObject* root = ScreenRoot(canvas, "UI_PictureResult");
  auto* r = root->AddComponent<PictureResultScreen>();
  Shade(root, 0.62f);
  GameObject* card = Panel(root, "Card", {920, 1340}, {0, -70});
  UIAnimation::Add(Ribbon(card, "txt_picture_won", 760, {0, 78}, kTop), Anim::MoveTopIn)->movespeed = 20;
  PS_BIND(r, m_Picture_Img, Picture, card, nullptr, {520, 520}, {0, -180}, kTop)->preserveAspect = true;
  // The gold it took: a coin and the amount, then the rule that holds it.
  GameObject* gold = Group(card, "Gold", {640, 130}, {0, -740}, kTop);
  Icon(gold, "Coin", "coin", {110, 110}, {-130, 0});
  eng::Text* amount = PS_BIND(r, m_Gold_Text, Text, gold, "0", 84, palette::Gold, {400, 120}, {140, 0}, kCenter,
                              eng::TextAnchor::MiddleLeft);
  Shadowed(amount);
  Label(card, "txt_picture_cap", 36, palette::Ink, {800, 110}, {0, -855}, kTop);
  PS_BIND(r, m_Collect_Btn, Button, card, "txt_result_collect", Btn::Green, {520, 170}, {0, 200}, kBottom);
  PS_BIND(r, m_Share_Btn, Button, card, "txt_picture_share", Btn::Blue, {420, 130}, {0, 50}, kBottom);
  r->backButtons = {r->m_Collect_Btn};
  if (eng::Scene::Current()) r->m_FlyGold_Tmpl = eng::Scene::Current()->LoadTemplate(kFlyGold);
  PictureResultScreen::InstallLink();
  return root;
}

}  // namespace content
