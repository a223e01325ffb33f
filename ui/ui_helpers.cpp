/*
 * Gives the screens one-line access to the components on their objects. FindText, FindImage and
 * GetButton turn a missing object or component into null, and the functions built on them then do
 * nothing or return an empty result. Texts are also looked for below the object, pictures and
 * buttons only on the object itself. The position conversions share one choice of camera.
 */
#include "ui/ui_helpers.h"

#include <algorithm>

#include "config/text_node.h"
#include "config/game_config.h"
#include "config/music_player.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"

namespace ui {

// SetActive is called only when the state differs, so repeating a call does not switch the object
// again.
void Show(GameObject* o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

bool IsShown(const GameObject* o) { return o && o->activeSelf(); }

GameObject* Child(const GameObject* o, int index) {
  if (!o || index < 0 || index >= o->childCount()) return nullptr;
  return o->GetChild(index);
}

eng::Text* FindText(const GameObject* o) { return o ? o->GetComponentInChildren<eng::Text>(true) : nullptr; }

void SetText(GameObject* o, const std::string& text) {
  if (eng::Text* t = FindText(o)) t->text = text;
}

std::string GetText(const GameObject* o) {
  eng::Text* t = FindText(o);
  return t ? t->text : std::string();
}

eng::Image* FindImage(const GameObject* o) { return o ? o->GetComponent<eng::Image>() : nullptr; }

void SetSprite(GameObject* o, std::shared_ptr<eng::Sprite> sprite) {
  if (eng::Image* img = FindImage(o)) img->sprite = std::move(sprite);
}

std::shared_ptr<eng::Sprite> GetSprite(const GameObject* o) {
  eng::Image* img = FindImage(o);
  return img ? img->sprite : nullptr;
}

eng::Button* GetButton(const GameObject* o) { return o ? o->GetComponent<eng::Button>() : nullptr; }

void SetInteractable(GameObject* o, bool on) {
  if (eng::Button* b = GetButton(o)) b->SetInteractable(on);
}

void PlayClick() {
  if (MusicPlayer::instance) MusicPlayer::instance->OnPlay_UI_Click(1.f);
}

// Adds a listener and removes none, so bind a button once. The sound comes before fn, and an empty
// fn still leaves a button that clicks.
bool OnClick(GameObject* o, std::function<void()> fn) {
  eng::Button* b = GetButton(o);
  if (!b) return false;
  b->onClick.AddListener([fn = std::move(fn)] {
    PlayClick();
    if (fn) fn();
  });
  return true;
}

// The maximum goes first because the bar clamps the value: going from 10 to 20 with a value of 15
// would otherwise stop at 10. The value is set without notifying listeners.
void SetBar(eng::Slider* s, float max, float value) {
  if (!s) return;
  s->SetMaxValue(max);
  s->SetValueWithoutNotify(value);
  s->UpdateVisuals();
}

// A key whose text is empty also gets the fallback.
std::string Txt(const std::string& key, const std::string& fallback) {
  std::string s = Texts::GetTxt(key);
  return s.empty() ? fallback : s;
}

void InstallTextWriter() {
  // Looks only on the object itself, unlike SetText, and returns false when there is no text
  // component to write to.
  TextNode::SetWriter([](eng::GameObject* obj, const std::string& text) {
    eng::Text* t = obj ? obj->GetComponent<eng::Text>() : nullptr;
    if (!t) return false;
    t->text = text;
    return true;
  });
}

namespace {
// The camera set in GameConfig takes precedence over the engine's main camera. If both are
// missing, the conversions below return their point unchanged.
eng::Camera* MainCamera() {
  if (GameConfig::Instance && GameConfig::Instance->MainCamera) return GameConfig::Instance->MainCamera.get();
  return eng::Camera::main();
}
}  // namespace

eng::Vec3 UIToWorld(eng::Vec3 p) {
  eng::Camera* cam = MainCamera();
  return cam ? eng::UISpace::UIToWorld(*cam, p) : p;
}

eng::Vec3 WorldToUI(eng::Vec3 p) {
  eng::Camera* cam = MainCamera();
  return cam ? eng::UISpace::WorldToUI(*cam, p) : p;
}

eng::Vec3 CenterOf(const GameObject* o) {
  if (!o) return {};
  if (auto* rt = o->GetComponent<eng::RectTransform>()) return rt->ScreenRect().center();
  return o->transform().position();
}

// With a scale factor of 1.5, 100 reference pixels become 150 screen pixels.
float RefToScreen(float referencePixels) { return referencePixels * eng::Canvas::scaleFactor(); }

}  // namespace ui
