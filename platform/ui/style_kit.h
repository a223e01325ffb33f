#pragma once
// The game's look, shared by every screen: the palette, the two fonts (a rounded display face for
// titles, numbers and buttons; a text face for everything else), the panel, button and bar pictures
// drawn by tools/make_style.py (nine-sliced), the icons, the play field's backdrop, and small
// builders that put these together the same way everywhere.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/text.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"

namespace eng {

class Button;
class Slider;
class Text;

namespace palette {
inline constexpr Color Ink{0.227f, 0.180f, 0.165f, 1.f};    // dark text on light panels
inline constexpr Color Paper{1.f, 0.965f, 0.902f, 1.f};     // panel face
inline constexpr Color Night{0.118f, 0.165f, 0.267f, 1.f};  // dark panels, screen background
inline constexpr Color White{1.f, 1.f, 1.f, 1.f};
inline constexpr Color Gold{1.f, 0.788f, 0.235f, 1.f};
inline constexpr Color Green{0.298f, 0.780f, 0.392f, 1.f};
inline constexpr Color Blue{0.247f, 0.655f, 0.961f, 1.f};
inline constexpr Color Orange{1.f, 0.624f, 0.110f, 1.f};
inline constexpr Color Red{0.949f, 0.361f, 0.329f, 1.f};
inline constexpr Color Purple{0.608f, 0.420f, 0.949f, 1.f};
inline constexpr Color Gray{0.627f, 0.655f, 0.706f, 1.f};
inline constexpr Color Shade{0.f, 0.f, 0.f, 0.65f};  // dimming behind dialogs
inline constexpr Color TextShadow{0.f, 0.f, 0.f, 0.35f};
inline constexpr Color Backdrop{0.443f, 0.498f, 0.596f, 1.f};  // the play field's mid-tone
}  // namespace palette

class StyleKit {
 public:
  enum class ButtonColor { Green, Blue, Orange, Red, Purple, Gray };
  struct Slice {
    std::shared_ptr<Sprite> sprite;
    Image::Border border;
  };

  // Fonts and nine-slice edges; also makes the text face the default of every Text. Safe to call
  // more than once (after the assets folder changed, say).
  static void Load();

  static std::shared_ptr<Font> DisplayFont();
  static std::shared_ptr<Font> TextFont();
  static std::shared_ptr<Font> BoldFont();
  // Orders the CJK fallback faces for a language ("Chinese", "TraditionalChinese", "Japanese"; any
  // other, or none yet, keeps the Chinese order), and asks for a CJK language's own face when it is
  // still to come (LateFiles). Load keeps the order last asked for.
  static void PreferCjkFor(const std::string& language);

  static Slice Panel();
  static Slice PanelDark();
  static Slice ButtonPicture(ButtonColor c, bool pressed = false);
  static Slice BarTrack();
  static Slice BarFill();
  static Slice Ribbon();
  static Slice Frame();
  static std::shared_ptr<Sprite> Circle();
  static std::shared_ptr<Sprite> Dot();
  static std::shared_ptr<Sprite> White();
  static std::shared_ptr<Sprite> Backdrop();
  // "coin", "key", "chest", "trophy", "gear", "sound_on", "sound_off", "vibration_on",
  // "vibration_off", "lock", "star", "hand_pointer", ...: "UI/Icons/<name>", else "Style/Icons/<name>".
  static std::shared_ptr<Sprite> Icon(const std::string& name);
  static Color ButtonTint(ButtonColor c);

  // Builders. Sizes and positions are reference pixels; `anchor` is the point of the parent the
  // element hangs from (the pivot is the same point of the element).
  static Image* AddSliced(GameObject* obj, const Slice& s, Color color = palette::White);
  static GameObject* MakePanel(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {},
                               Vec2 anchor = {0.5f, 0.5f}, bool dark = false);
  static Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, ButtonColor color,
                            Vec2 size, Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f});
  static Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
                        Vec2 box, Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f},
                        TextAnchor align = TextAnchor::MiddleCenter, bool display = false);
  static Image* MakeImage(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size,
                          Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f});
  // How far a bar's fill lies inside its track, each side (reference pixels).
  static constexpr float kBarInset = 4;
  // A progress bar: a track with a tinted fill; the slider is not interactable.
  static Slider* MakeBar(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {},
                         Vec2 anchor = {0.5f, 0.5f}, Color fill = palette::Green);
};

}  // namespace eng
