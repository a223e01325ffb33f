/*
 * Loads the fonts and nine-slice edges that the interface shares, and builds panels, buttons,
 * texts and bars from them. The results sit in namespace globals: the font getters and SliceOf run
 * Load on first use, and a further call to Load rebuilds fonts, fallbacks and edges. The builders
 * place an object through Child, then add components that take their picture from a Slice or their
 * face from a font getter. The chosen CJK language outlives a reload: PreferCjkFor stores it, and
 * both Load and the arrival of a late font file apply it again.
 */
#include "platform/ui/style_kit.h"

#include "platform/core/process_state.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/resources/late_files.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"

namespace eng {
namespace {
std::shared_ptr<Font> g_display, g_text, g_bold;
// Keyed by the bare picture name ("panel_dark"), without the "Style/" prefix that the sprite path
// gets.
std::map<std::string, Image::Border> g_borders;
bool g_loaded = false;
std::string g_cjkLanguage;  // the language the CJK faces are ordered for ("": none chosen yet)

// Earlier paths win; the result is null when none of them loads, so the caller needs its own
// fallback.
std::shared_ptr<Font> FirstFont(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (auto f = Font::Load(p)) return f;
  return nullptr;
}

void EnsureLoaded() {
  if (!g_loaded) StyleKit::Load();
}

// The edges must be loaded before the lookup, or the first picture asked for would miss its
// border. A name without an entry keeps the default border.
StyleKit::Slice SliceOf(const std::string& name) {
  EnsureLoaded();
  StyleKit::Slice s;
  s.sprite = Resources::LoadSprite("Style/" + name);
  if (auto it = g_borders.find(name); it != g_borders.end()) s.border = it->second;
  return s;
}

const char* ColorName(StyleKit::ButtonColor c) {
  switch (c) {
    case StyleKit::ButtonColor::Green: return "green";
    case StyleKit::ButtonColor::Blue: return "blue";
    case StyleKit::ButtonColor::Orange: return "orange";
    case StyleKit::ButtonColor::Red: return "red";
    case StyleKit::ButtonColor::Purple: return "purple";
    case StyleKit::ButtonColor::Gray: return "gray";
  }
  return "green";
}

GameObject* Child(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor) {
  GameObject* o = CreateUIObject(name, parent);
  o->GetComponent<RectTransform>()->Place(anchor, anchor, size, pos);
  return o;
}
}  // namespace

void StyleKit::Load() {
  // Set before the work, so a getter reached from in here would not start Load again. It also
  // means that EnsureLoaded does not retry after missing fonts or a broken slices file.
  g_loaded = true;
  // The shipped display face (Debian's own file while the assets lack it); the text faces are
  // fonts-noto-core's (Font::TextFace).
  g_display = FirstFont({"Fonts/PixelShotRounded-Bold", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"});
  g_text = Font::TextFace(false);
  g_bold = Font::TextFace(true);
  // The order of these two fallbacks matters: with neither a bold nor a display face, bold becomes
  // the text face first and display then takes it too.
  if (!g_bold) g_bold = g_text;
  if (!g_display) g_display = g_bold;
  // A null face is not passed on: SetDefaultFont also marks the default as tried, which would keep
  // Text::DefaultFont from looking for one itself.
  if (g_text) Text::SetDefaultFont(g_text);
  // A CJK face that comes later (LateFiles: the browser fetches a face when its language is chosen)
  // joins the fallbacks when it is there.
  static const int listener = LateFiles::OnArrival([](const std::string& file) {
    // Reads the global when the file arrives, so the language is the one chosen by then, not the
    // one at registration. The static above keeps repeated Loads from adding more listeners.
    if (file.find("/Fonts/") != std::string::npos) PreferCjkFor(g_cjkLanguage);
  });
  (void)listener;
  PreferCjkFor(g_cjkLanguage);

  // Cleared first, so that edges from an earlier Load do not linger when the file has gone or lost
  // entries.
  g_borders.clear();
  if (auto text = Resources::LoadText("Style/slices")) {
    try {
      // Edges left out count as 0. A parse error leaves the map empty, while an edge of the wrong
      // type throws midway and the entries read before it stay.
      auto j = nlohmann::json::parse(*text);
      for (auto& [name, b] : j.items())
        g_borders[name] = {b.value("left", 0.f), b.value("bottom", 0.f), b.value("right", 0.f), b.value("top", 0.f)};
    } catch (const std::exception& e) {
      Log::Write(std::string("StyleKit: Style/slices.json is broken (") + e.what() + "); pictures stretch whole");
    }
  }
}

void StyleKit::PreferCjkFor(const std::string& language) {
  g_cjkLanguage = language;
  std::vector<std::string> order = {"Fonts/NotoSansCJKsc-Bold", "Fonts/NotoSansCJKtc-Bold", "Fonts/NotoSansCJKjp-Bold"};
  // From sc, tc, jp to tc, sc, jp: the faces share many characters, so the first in the list
  // decides which regional shapes show.
  if (language == "TraditionalChinese") std::swap(order[0], order[1]);
  if (language == "Japanese")
    order = {"Fonts/NotoSansCJKjp-Bold", "Fonts/NotoSansCJKsc-Bold", "Fonts/NotoSansCJKtc-Bold"};
  // Without this test a language such as English would also ask for the first face, since the
  // default order applies to it too.
  const bool cjk = language == "Chinese" || language == "TraditionalChinese" || language == "Japanese";
  std::vector<std::shared_ptr<Font>> faces;
  for (size_t i = 0; i < order.size(); ++i) {
    // A face that is present but fails to load is skipped without being asked for; only an
    // unresolved file reaches the branch below.
    if (!Resources::Resolve(order[i], {".otf", ".ttf"}).empty()) {
      if (auto f = Font::Load(order[i])) faces.push_back(f);
    } else if (i == 0 && cjk) {
      // The language's own face is still to come: it is asked for (the others are not wanted).
      LateFiles::Want(LateFiles::Find(order[i], {".otf", ".ttf"}));
    }
  }
  Font::SetGlobalFallbacks(std::move(faces));
}

std::shared_ptr<Font> StyleKit::DisplayFont() {
  EnsureLoaded();
  return g_display;
}
std::shared_ptr<Font> StyleKit::TextFont() {
  EnsureLoaded();
  return g_text;
}
std::shared_ptr<Font> StyleKit::BoldFont() {
  EnsureLoaded();
  return g_bold;
}

StyleKit::Slice StyleKit::Panel() { return SliceOf("panel"); }
StyleKit::Slice StyleKit::PanelDark() { return SliceOf("panel_dark"); }
// Blue and pressed gives "button_blue_pressed", which names both the sprite and its entry in the
// edges.
StyleKit::Slice StyleKit::ButtonPicture(ButtonColor c, bool pressed) {
  return SliceOf(std::string("button_") + ColorName(c) + (pressed ? "_pressed" : ""));
}
StyleKit::Slice StyleKit::BarTrack() { return SliceOf("bar_track"); }
StyleKit::Slice StyleKit::BarFill() { return SliceOf("bar_fill"); }
StyleKit::Slice StyleKit::Ribbon() { return SliceOf("ribbon"); }
StyleKit::Slice StyleKit::Frame() { return SliceOf("frame"); }
std::shared_ptr<Sprite> StyleKit::Circle() { return Resources::LoadSprite("Style/circle"); }
std::shared_ptr<Sprite> StyleKit::Dot() { return Resources::LoadSprite("Style/dot"); }
std::shared_ptr<Sprite> StyleKit::White() { return Resources::LoadSprite("Style/white"); }
std::shared_ptr<Sprite> StyleKit::Backdrop() { return Resources::LoadSprite("Style/backdrop"); }

std::shared_ptr<Sprite> StyleKit::Icon(const std::string& name) {
  // A .png under UI/Icons takes precedence over the style's own icon of the same name.
  if (!Resources::Resolve("UI/Icons/" + name, {".png"}).empty()) return Resources::LoadSprite("UI/Icons/" + name);
  return Resources::LoadSprite("Style/Icons/" + name);
}

Color StyleKit::ButtonTint(ButtonColor c) {
  switch (c) {
    case ButtonColor::Green: return palette::Green;
    case ButtonColor::Blue: return palette::Blue;
    case ButtonColor::Orange: return palette::Orange;
    case ButtonColor::Red: return palette::Red;
    case ButtonColor::Purple: return palette::Purple;
    case ButtonColor::Gray: return palette::Gray;
  }
  return palette::Green;
}

Image* StyleKit::AddSliced(GameObject* obj, const Slice& s, Color color) {
  auto* img = obj->AddComponent<Image>();
  img->sprite = s.sprite;
  img->border = s.border;
  img->type = s.sprite ? Image::Type::Sliced : Image::Type::Simple;
  img->color = color;
  return img;
}

GameObject* StyleKit::MakePanel(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor,
                                bool dark) {
  GameObject* o = Child(parent, name, size, pos, anchor);
  AddSliced(o, dark ? PanelDark() : Panel());
  return o;
}

Button* StyleKit::MakeButton(GameObject* parent, const std::string& name, const std::string& label, ButtonColor color,
                             Vec2 size, Vec2 pos, Vec2 anchor) {
  GameObject* o = Child(parent, name, size, pos, anchor);
  // Only the sprite of the pressed slice is used below; the image keeps the border of the normal
  // one.
  Slice normal = ButtonPicture(color), pressed = ButtonPicture(color, true);
  Image* img = AddSliced(o, normal);
  // White leaves a picture's own colours alone; without a picture the tint is what still tells the
  // button colours apart.
  if (!normal.sprite) img->color = ButtonTint(color);
  auto* b = o->AddComponent<Button>();
  b->targetGraphic = img;
  b->pressedSprite = pressed.sprite;
  if (b->pressedSprite) b->colors.pressed = {0.92f, 0.92f, 0.92f, 1.f};
  // For a 300 by 100 button the label starts at size 42 in a 260 by 76 box, raised by 4. From a
  // height of about 153 the size stays at 64.
  if (!label.empty()) {
    // The label sits on the key's face, above its lip.
    Text* t = MakeText(o, "Text", label, std::min(64.f, size.y * 0.42f), palette::White, {size.x - 40, size.y - 24},
                       {0, 4}, {0.5f, 0.5f}, TextAnchor::MiddleCenter, true);
    t->bestFit = true;
    t->minSize = 18;
    t->shadowColor = palette::TextShadow;
  }
  return b;
}

Text* StyleKit::MakeText(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
                         Vec2 box, Vec2 pos, Vec2 anchor, TextAnchor align, bool display) {
  GameObject* o = Child(parent, name, box, pos, anchor);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  // The face is fixed when the text is built. If it is null, Text::Settings uses the default font
  // instead.
  t->font = display ? DisplayFont() : TextFont();
  return t;
}

Image* StyleKit::MakeImage(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size,
                           Vec2 pos, Vec2 anchor) {
  GameObject* o = Child(parent, name, size, pos, anchor);
  auto* img = o->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  return img;
}

// The track object carries the Slider, the fill area insets it, and the fill lies inside that
// area: a 200 by 20 bar leaves 192 by 12 for the fill.
Slider* StyleKit::MakeBar(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor, Color fill) {
  GameObject* o = Child(parent, name, size, pos, anchor);
  Image* track = AddSliced(o, BarTrack());
  track->raycastTarget = false;
  GameObject* area = CreateUIObject("Fill Area", o);
  area->GetComponent<RectTransform>()->Stretch(kBarInset, kBarInset, kBarInset, kBarInset);
  GameObject* f = CreateUIObject("Fill", area);
  f->GetComponent<RectTransform>()->Stretch();
  Image* fi = AddSliced(f, BarFill(), fill);
  fi->raycastTarget = false;
  auto* s = o->AddComponent<Slider>();
  s->fillRect = f->GetComponent<RectTransform>();
  s->targetGraphic = track;
  s->colors.disabled = Color::White();  // a progress bar is not greyed out
  s->SetInteractable(false);
  s->SetValueWithoutNotify(0);
  return s;
}

}  // namespace eng

// Load deliberately keeps the language, so it has to be cleared here or the next Load would order
// the faces for the earlier choice.
ENG_RESETS("g_cjkLanguage", [] { eng::g_cjkLanguage.clear(); });
