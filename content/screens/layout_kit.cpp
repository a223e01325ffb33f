/*
 * Turns short layout lines into UI objects: each builder makes a child under a given parent,
 * places it, dresses it from StyleKit and hands back the object or component for the caller to
 * bind or adjust. Group and Fill are the base the composite builders stand on, one with a fixed
 * size and one stretched to its parent. Captions go through Label, which also enters them in the
 * shared Texts::textnodes list, while Text makes strings that stay outside that list. Decorative
 * images give up the pointer, so that presses land on the control that holds them.
 */
#include "content/screens/layout_kit.h"

#include "config/text_node.h"
#include "config/game_config.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/video_badge.h"
#include "ui/grid_layout.h"
#include "ui/widgets.h"

namespace content::kit {

using eng::StyleKit;
namespace palette = eng::palette;

// The anchor is passed twice, as the parent's point and as the element's own pivot, so pos
// measures between matching points. With kTop and {0, -24} the element's top edge sits 24 px below
// the parent's top edge.
GameObject* Group(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor) {
  GameObject* o = eng::CreateUIObject(name, parent);
  o->GetComponent<eng::RectTransform>()->Place(anchor, anchor, size, pos);
  return o;
}

GameObject* Fill(GameObject* parent, const std::string& name) {
  GameObject* o = eng::CreateUIObject(name, parent);
  o->GetComponent<eng::RectTransform>()->Stretch();
  return o;
}

GameObject* ScreenRoot(GameObject* canvas, const std::string& name) {
  GameObject* o = Fill(canvas, name);
  // Hidden before the caller adds its screen component and children, so the whole screen is put
  // together while inactive.
  o->SetActive(false);
  return o;
}

eng::Image* Shade(GameObject* parent, float alpha) {
  GameObject* o = Fill(parent, "Shade");
  // raycastTarget is left alone here, unlike in Icon and Picture; switching it off would let
  // presses through to what lies below the dialog.
  auto* img = o->AddComponent<eng::Image>();
  img->sprite = StyleKit::White();
  img->color = {0.f, 0.f, 0.f, alpha};
  return img;
}

GameObject* Backdrop(GameObject* parent, float alpha) {
  GameObject* o = Fill(parent, "Backdrop");
  auto* back = o->AddComponent<eng::Image>();
  back->sprite = StyleKit::White();
  back->color = palette::Night;
  auto* drift = o->AddComponent<BG_Anim>();
  // Three pieces side by side, centred at -1080, 0 and 1080, cover 3240 px, so there is picture on
  // both sides of the middle one while they drift. They enter the map from left to right.
  for (int i = 0; i < 3; ++i) {
    eng::Image* piece =
        Picture(o, "Piece_" + std::to_string(i), StyleKit::Backdrop(), {1080, 1920}, {-1080.f + 1080.f * i, 0});
    // Each piece must fill its whole 1080 x 1920 box; keeping the sprite's proportions could leave
    // gaps between neighbours.
    piece->preserveAspect = false;
    piece->color = {1, 1, 1, alpha};
    drift->map.emplace_back(piece->gameObject());
  }
  drift->speed_X = 40;
  // The same 1080 as a piece's width and spacing; keep the three in step when resizing.
  drift->endsenceX = 1080;
  return o;
}

eng::Text* Label(GameObject* parent, const std::string& key, float size, eng::Color color, Vec2 box, Vec2 pos,
                 Vec2 anchor, eng::TextAnchor align, bool display) {
  // The key is stored only as the object's name: the TextNode below is given no key of its own, so
  // don't rename the object.
  eng::Text* t = StyleKit::MakeText(parent, key, "", size, color, box, pos, anchor, align, display);
  t->bestFit = true;
  // The lower bound for shrinking never exceeds the asked size: 50 may shrink to 18, but a size of
  // 12 stays at 12.
  t->minSize = std::min(size, 18.f);
  auto* node = t->gameObject()->AddComponent<TextNode>();
  // The text was created empty, so the node is registered and then filled at once instead of
  // waiting for a language change.
  Texts::textnodes.emplace_back(node);
  node->UpdateText();
  return t;
}

eng::Text* Text(GameObject* parent, const std::string& name, const std::string& text, float size, eng::Color color,
                Vec2 box, Vec2 pos, Vec2 anchor, eng::TextAnchor align, bool display) {
  eng::Text* t = StyleKit::MakeText(parent, name, text, size, color, box, pos, anchor, align, display);
  t->bestFit = true;
  // Only a starting bound; callers may raise it afterwards, as the language offer does with 24.
  t->minSize = std::min(size, 18.f);
  return t;
}

void Shadowed(eng::Text* t) {
  if (!t) return;
  t->shadowColor = {0.f, 0.f, 0.f, 0.45f};
  t->shadowOffset = {4.f, -5.f};
}

void Fit(eng::Image* img) {
  if (img) img->preserveAspect = true;
}

eng::Image* Icon(GameObject* parent, const std::string& name, const std::string& icon, Vec2 size, Vec2 pos,
                 Vec2 anchor) {
  eng::Image* img = StyleKit::MakeImage(parent, name, StyleKit::Icon(icon), size, pos, anchor);
  // An icon usually lies on a button; it must not take the press meant for the button.
  img->raycastTarget = false;
  return img;
}

eng::Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite, Vec2 size,
                    Vec2 pos, Vec2 anchor) {
  // The sprite may be null: the main screen's map slots are built that way, without a picture.
  eng::Image* img = StyleKit::MakeImage(parent, name, std::move(sprite), size, pos, anchor);
  img->raycastTarget = false;
  return img;
}

GameObject* Panel(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor, bool dark) {
  return StyleKit::MakePanel(parent, name, size, pos, anchor, dark);
}

GameObject* Ribbon(GameObject* parent, const std::string& key, float width, Vec2 pos, Vec2 anchor) {
  GameObject* r = Group(parent, "Ribbon", {width, 150}, pos, anchor);
  eng::Image* img = StyleKit::AddSliced(r, StyleKit::Ribbon());
  img->raycastTarget = false;
  // The caption leaves 100 px free at each end of the ribbon, so a width of 680 gives it 480, and
  // longer translations shrink to fit.
  eng::Text* t =
      Label(r, key, 66, palette::White, {width - 200, 100}, {0, 14}, kCenter, eng::TextAnchor::MiddleCenter, true);
  Shadowed(t);
  return r;
}

eng::Button* Button(GameObject* parent, const std::string& name, const std::string& key, Btn color, Vec2 size, Vec2 pos,
                    Vec2 anchor) {
  eng::Button* b = StyleKit::MakeButton(parent, name, "", color, size, pos, anchor);
  if (!key.empty()) {
    // The caption size follows the button's height up to a cap: 150 px high gives 63, while 170
    // would give 71.4 and is held at 64. Its box keeps 24 px clear at each side.
    eng::Text* t = Label(b->gameObject(), key, std::min(64.f, size.y * 0.42f), palette::White,
                         {size.x - 48, size.y - 30}, {0, 5}, kCenter, eng::TextAnchor::MiddleCenter, true);
    t->shadowColor = palette::TextShadow;
  }
  return b;
}

eng::Button* IconButton(GameObject* parent, const std::string& name, const std::string& icon, Btn color, Vec2 size,
                        Vec2 pos, Vec2 anchor, const std::string& captionKey) {
  eng::Button* b = StyleKit::MakeButton(parent, name, "", color, size, pos, anchor);
  Icon(b->gameObject(), "Icon", icon, size * 0.68f, {0, 6});
  if (!captionKey.empty()) {
    // The caption hangs outside the button. For a 180 px button its centre is at -120, so its 50
    // px box starts 5 px under the button's edge, and it may reach 45 px past each side.
    eng::Text* t = Label(b->gameObject(), captionKey, 36, palette::White, {size.x + 90, 50}, {0, -size.y * 0.5f - 30},
                         kCenter, eng::TextAnchor::MiddleCenter, true);
    Shadowed(t);
  }
  return b;
}

eng::Button* VideoButton(GameObject* parent, const std::string& name, const std::string& key, Btn color, Vec2 size,
                         Vec2 pos, Vec2 anchor) {
  eng::Button* b = StyleKit::MakeButton(parent, name, "", color, size, pos, anchor);
  // The caption sits above the middle and the video line below it: at a height of 200 their
  // centres are at +24 and -44. The caption size is capped at 56.
  eng::Text* t = Label(b->gameObject(), key, std::min(56.f, size.y * 0.36f), palette::White,
                       {size.x - 48, size.y * 0.5f}, {0, size.y * 0.12f}, kCenter, eng::TextAnchor::MiddleCenter, true);
  t->shadowColor = palette::TextShadow;
  eng::Text* v = Text(b->gameObject(), "Video", "", 32, {1.f, 1.f, 1.f, 0.9f}, {size.x - 40, 40}, {0, -size.y * 0.22f},
                      kCenter, eng::TextAnchor::MiddleCenter, false);
  v->shadowColor = palette::TextShadow;
  // The "Video" line starts empty, and the badge is added once both texts are in place.
  b->gameObject()->AddComponent<VideoBadge>();
  return b;
}

eng::Button* TextButton(GameObject* parent, const std::string& name, const std::string& key, Vec2 size, Vec2 pos,
                        Vec2 anchor) {
  GameObject* o = Group(parent, name, size, pos, anchor);
  auto* hit = o->AddComponent<eng::Image>();
  hit->sprite = StyleKit::White();
  // Fully transparent, yet it gives the button an area of the full size to press, not just the
  // letters.
  hit->color = {1, 1, 1, 0};
  auto* b = o->AddComponent<eng::Button>();
  b->targetGraphic = hit;
  eng::Text* t = Label(o, key, 44, {1, 1, 1, 0.8f}, size, {}, kCenter, eng::TextAnchor::MiddleCenter, false);
  Shadowed(t);
  return b;
}

eng::Slider* Bar(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor, eng::Color fill) {
  return StyleKit::MakeBar(parent, name, size, pos, anchor, fill);
}

eng::Slider* DragSlider(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor) {
  GameObject* o = Group(parent, name, size, pos, anchor);
  eng::Image* track = StyleKit::AddSliced(o, StyleKit::BarTrack());
  GameObject* area = eng::CreateUIObject("Fill Area", o);
  area->GetComponent<eng::RectTransform>()->Stretch(4, 4, 4, 4);
  GameObject* f = eng::CreateUIObject("Fill", area);
  f->GetComponent<eng::RectTransform>()->Stretch();
  eng::Image* fi = StyleKit::AddSliced(f, StyleKit::BarFill(), palette::Blue);
  fi->raycastTarget = false;
  GameObject* handleArea = eng::CreateUIObject("Handle Slide Area", o);
  // Insetting both ends by half the height keeps the handle's travel short of the track's ends.
  // With a height of 44 the inset is 22 and the handle 66 across, so it overhangs an end by 11 px
  // at most.
  handleArea->GetComponent<eng::RectTransform>()->Stretch(size.y * 0.5f, 0, size.y * 0.5f, 0);
  GameObject* h = eng::CreateUIObject("Handle", handleArea);
  h->GetComponent<eng::RectTransform>()->Place(kCenter, kCenter, {size.y * 1.5f, size.y * 1.5f});
  auto* hi = h->AddComponent<eng::Image>();
  hi->sprite = StyleKit::Circle();
  hi->color = palette::White;
  auto* s = o->AddComponent<eng::Slider>();
  s->fillRect = f->GetComponent<eng::RectTransform>();
  s->handleRect = h->GetComponent<eng::RectTransform>();
  s->targetGraphic = track;
  s->SetMinValue(0);
  s->SetMaxValue(1);
  // Starts full without raising a change event; the range is set first so that 1 is its top.
  s->SetValueWithoutNotify(1);
  return s;
}

ScrollingGrid ScrollGrid(GameObject* parent, const std::string& contentName, Vec2 size, Vec2 pos, float tint,
                         Vec2 cellSize, Vec2 spacing, Vec2 padding, int columns) {
  GameObject* view = Group(parent, "View", size, pos, kTop);
  auto* viewImg = view->AddComponent<eng::Image>();
  viewImg->sprite = eng::StyleKit::White();
  viewImg->color = {1, 1, 1, tint};
  // The mask clips to the image on the same object, so the view needs that image even when the
  // tint is faint.
  view->AddComponent<eng::Mask>();
  // Hung from the top, so the first row starts at the view's upper edge. It begins at the view's
  // own size.
  GameObject* content = Group(view, contentName, size, {0, 0}, kTop);
  auto* grid = content->AddComponent<GridLayout>();
  grid->cellSize = cellSize;
  grid->spacing = spacing;
  grid->padding = padding;
  grid->columns = columns;
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = content->GetComponent<eng::RectTransform>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->inertia = true;
  return {content, grid, scroll};
}

}  // namespace content::kit
