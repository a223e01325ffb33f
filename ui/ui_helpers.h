#pragma once
// Small null-safe helpers the screens use on their scene objects: showing and hiding, texts,
// pictures, buttons and bars, language texts with a fallback, and positions between the interface
// (screen pixels) and the world.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace eng {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng

namespace ui {

using eng::GameObject;

void Show(GameObject* o, bool on);
inline void Show(const eng::Ref<GameObject>& o, bool on) { Show(o.get(), on); }
// Active in itself (what the screens mean by "showing").
bool IsShown(const GameObject* o);
inline bool IsShown(const eng::Ref<GameObject>& o) { return IsShown(o.get()); }

// Child `index` of `o`, or null.
GameObject* Child(const GameObject* o, int index);
inline GameObject* Child(const eng::Ref<GameObject>& o, int index) { return Child(o.get(), index); }

// The first text component on `o` or below it (inactive ones included).
eng::Text* FindText(const GameObject* o);
void SetText(GameObject* o, const std::string& text);
inline void SetText(const eng::Ref<GameObject>& o, const std::string& text) { SetText(o.get(), text); }
std::string GetText(const GameObject* o);

// The picture of the image on `o` (nothing when it has none).
void SetSprite(GameObject* o, std::shared_ptr<eng::Sprite> sprite);
std::shared_ptr<eng::Sprite> GetSprite(const GameObject* o);
eng::Image* FindImage(const GameObject* o);

eng::Button* GetButton(const GameObject* o);
void SetInteractable(GameObject* o, bool on);
// Binds `fn` to the button on `o`; each click also plays the interface click sound. Returns false
// when `o` carries no button.
bool OnClick(GameObject* o, std::function<void()> fn);
inline bool OnClick(const eng::Ref<GameObject>& o, std::function<void()> fn) { return OnClick(o.get(), std::move(fn)); }
void PlayClick();

// A bar's maximum and value (the value is clamped by the bar).
void SetBar(eng::Slider* s, float max, float value);

// The language text of `key`, or `fallback` when the language files lack the key.
std::string Txt(const std::string& key, const std::string& fallback);

// Makes TextNode write into the interface's text components. Called once at start-up.
void InstallTextWriter();

// Interface world positions are screen pixels; these go through the main camera.
eng::Vec3 UIToWorld(eng::Vec3 ui);
eng::Vec3 WorldToUI(eng::Vec3 world);
// The middle of an interface element on screen (its pivot when it has no rectangle).
eng::Vec3 CenterOf(const GameObject* o);
// Reference pixels to screen pixels (lengths).
float RefToScreen(float referencePixels);

}  // namespace ui
