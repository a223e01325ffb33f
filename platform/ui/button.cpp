/*
 * Turns press and enable state into the look of a graphic, and clicks into onClick calls. Pointer
 * events, SetInteractable, enabling, disabling and LateUpdate all end in ApplyLook, which works
 * out tint and sprite afresh from the current flags. Button adds only the click, which Press drops
 * while the component is inactive or not interactable.
 */
#include "platform/ui/button.h"

#include "platform/ui/image.h"

namespace eng {

// The copy starts unpressed: pressed_, swapped_ and normalSprite_ keep their defaults.
Selectable::Selectable(const Selectable& o)
    : Component(o),
      IPointerDownHandler(o),
      IPointerUpHandler(o),
      colors(o.colors),
      targetGraphic(o.targetGraphic),
      pressedSprite(o.pressedSprite),
      interactable_(o.interactable_) {}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyLook() {
  Graphic* g = Target();
  if (!g) return;
  bool down = pressed_ && interactable_ && isActiveAndEnabled();
  g->tint = !interactable_ ? colors.disabled : down ? colors.pressed : colors.normal;
  if (auto* img = dynamic_cast<Image*>(g); img && pressedSprite) {
    // swapped_ limits the save to once per press; saving again on the next LateUpdate would store
    // pressedSprite as the normal picture.
    if (down && !swapped_) {
      normalSprite_ = img->sprite;
      img->sprite = pressedSprite;
      swapped_ = true;
    } else if (!down && swapped_) {
      img->sprite = normalSprite_;
      normalSprite_.reset();
      swapped_ = false;
    }
  }
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  ApplyLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!interactable_) return;
  pressed_ = true;
  ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyLook();
}

void Selectable::OnEnable() { ApplyLook(); }

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyLook();
  // Overrides the tint ApplyLook has just set, so a disabled component leaves its graphic white.
  if (Graphic* g = Target()) g->tint = Color::White();
}

void Selectable::LateUpdate() { ApplyLook(); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!interactable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

}  // namespace eng
