#pragma once
// The builders the screen layouts are written with, on top of the style kit: groups, the dimming
// shade behind dialogs, labels bound to language keys, icons, buttons with a key-bound caption,
// rewarded-video buttons, bars and sliders. Sizes and positions are reference pixels of the
// 1080 x 1920 canvas; `anchor` is the point of the parent an element hangs from (and its pivot).
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/style_kit.h"

namespace eng {
class Button;
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace eng
class GridLayout;

namespace content::kit {

using eng::GameObject;
using eng::Vec2;
using Btn = eng::StyleKit::ButtonColor;

// The least a control measures both ways, in reference pixels: 44 CSS pixels on a phone 360 pixels wide,
// a fingertip's width. A control drawn smaller takes a touch area this large round its picture.
inline constexpr float kFingerSide = 132.f;

inline constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kLeft{0.f, 0.5f}, kRight{1.f, 0.5f},
    kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f};

// Binds what a layout line made to the screen's member of the same name:
//   PS_BIND(r, m_Next_Btn, Button, list, "txt_result_next", Btn::Green, {520, 170})
// is Button(list, "m_Next_Btn", "txt_result_next", Btn::Green, {520, 170}), kept in r->m_Next_Btn (the
// button's object, as that member holds objects), and gives the button back. The name is spelt
// once, by the member: screens, tutorial steps and driver paths find these objects by it. It is a
// macro because only the preprocessor can spell a member's name; the maker is any builder taking
// (parent, name, ...).
#define PS_BIND(owner, member, maker, parent, ...) \
  ::content::kit::Bind((owner)->member, maker(parent, #member __VA_OPT__(, ) __VA_ARGS__))

// Keeps `made` in `slot`, or its object when the slot holds objects and `made` is one of its
// components; gives `made` back.
template <class Slot, class Made>
Made* Bind(Slot& slot, Made* made) {
  if constexpr (std::is_convertible_v<Made*, decltype(slot.get())>)
    slot = made;
  else
    slot = made ? made->gameObject() : nullptr;
  return made;
}

// An empty element.
GameObject* Group(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = kCenter);
// An element filling its parent.
GameObject* Fill(GameObject* parent, const std::string& name);
// A screen: fills the canvas, starts hidden.
GameObject* ScreenRoot(GameObject* canvas, const std::string& name);
// The dimming layer behind a dialog, over the whole window; it catches the pointer so nothing below
// reacts.
eng::Image* Shade(GameObject* parent, float alpha = 0.65f);
// A whole-screen background for the screens that stand on their own: the night colour with the
// field's backdrop drifting slowly across it, both reaching to the window's edges beyond the play
// area. It catches the pointer too.
GameObject* Backdrop(GameObject* parent, float alpha = 0.3f);

// A text named by its language key, showing that key's text in every language.
eng::Text* Label(GameObject* parent, const std::string& key, float size, eng::Color color, Vec2 box, Vec2 pos = {},
                 Vec2 anchor = kCenter, eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool display = false);
// A text the code writes (a number, a name).
eng::Text* Text(GameObject* parent, const std::string& name, const std::string& text, float size, eng::Color color,
                Vec2 box, Vec2 pos = {}, Vec2 anchor = kCenter, eng::TextAnchor align = eng::TextAnchor::MiddleCenter,
                bool display = true);
// Titles and numbers on the dark play field read better with a soft shadow.
void Shadowed(eng::Text* t);

eng::Image* Icon(GameObject* parent, const std::string& name, const std::string& icon, Vec2 size, Vec2 pos = {},
                 Vec2 anchor = kCenter);
eng::Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<eng::Sprite> sprite, Vec2 size,
                    Vec2 pos = {}, Vec2 anchor = kCenter);
GameObject* Panel(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = kCenter,
                  bool dark = false);
// A ribbon with a title on it.
GameObject* Ribbon(GameObject* parent, const std::string& key, float width, Vec2 pos, Vec2 anchor = kTop);

// A button named `name` with the language text of `key` as its caption (no caption when empty).
eng::Button* Button(GameObject* parent, const std::string& name, const std::string& key, Btn color, Vec2 size,
                    Vec2 pos = {}, Vec2 anchor = kCenter);
// A square button with an icon and an optional caption below it.
eng::Button* IconButton(GameObject* parent, const std::string& name, const std::string& icon, Btn color, Vec2 size,
                        Vec2 pos = {}, Vec2 anchor = kCenter, const std::string& captionKey = "");
// A button that asks for a rewarded video: its caption, and a smaller line saying whether a video can
// be watched now.
eng::Button* VideoButton(GameObject* parent, const std::string& name, const std::string& key, Btn color, Vec2 size,
                         Vec2 pos = {}, Vec2 anchor = kCenter);
// A button the finger finds by an invisible area of `size` (at least kFingerSide both ways), for a
// control whose picture, a child, is smaller.
eng::Button* TouchArea(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = kCenter);
// A plain text button (the quiet "No thanks").
eng::Button* TextButton(GameObject* parent, const std::string& name, const std::string& key, Vec2 size, Vec2 pos = {},
                        Vec2 anchor = kCenter);

eng::Slider* Bar(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = kCenter,
                 eng::Color fill = eng::palette::Green);
// A slider the player drags (0 to 1), with a round handle; its touch area is at least a finger's height.
eng::Slider* DragSlider(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {}, Vec2 anchor = kCenter);

// Shows `picture` at `size` keeping its proportions.
void Fit(eng::Image* img);

// A list that scrolls up and down: a clipped view ("View", faintly white by `tint`) of `size` hanging
// from the parent's top at `pos`, holding the content `contentName` of the same size, whose active
// children a grid lays out in rows of `columns`.
struct ScrollingGrid {
  GameObject* content;
  GridLayout* grid;
  eng::ScrollRect* scroll;
};
ScrollingGrid ScrollGrid(GameObject* parent, const std::string& contentName, Vec2 size, Vec2 pos, float tint,
                         Vec2 cellSize, Vec2 spacing, Vec2 padding, int columns);

}  // namespace content::kit
