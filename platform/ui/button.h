#pragma once
// Pressable elements. A Selectable tints its target graphic while pressed and when it cannot be used
// (or swaps to a pressed picture); a Button calls its listeners on a click.
#include <memory>

#include "platform/resources/resources.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Image;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& o);

  struct Colors {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  Colors colors;
  // The graphic that shows the state (the Image or other graphic on the same object when empty).
  Ref<Graphic> targetGraphic;
  // Shown by the target image while pressed, when set.
  std::shared_ptr<Sprite> pressedSprite;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  Graphic* Target() const;
  void ApplyLook();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  std::shared_ptr<Sprite> normalSprite_;
  bool swapped_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  ENG_COMPONENT(Button)
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  // What a click does, without a pointer (the driver and tests use the pointer instead).
  void Press();
};

}  // namespace eng
