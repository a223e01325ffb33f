/*
 * Runs small animations in two ways: spin and flicker step their own transform each frame by the
 * frame time, while pop and fly-by start tweens when enabled and let those carry on.
 */
#include "content/weapons/weapon_visuals.h"

#include <cmath>

#include "config/game_config.h"
#include "platform/core/time.h"
#include "platform/render/renderer2d.h"

namespace content {

void SpinAnim::Update() {
  eng::Transform& t = transform();
  eng::Vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({e.x, e.y, e.z + speed * eng::Time::deltaTime()});
}

void PopAnim::OnEnable() {
  seq_.Kill();
  eng::GameObject* obj = gameObject();
  // Filled once only: a finished fade leaves the pictures at alpha 0, and taking that as their
  // base would keep them invisible on later showings.
  if (colors_.empty()) {
    std::vector<eng::SpriteRenderer*> pictures;
    obj->GetComponentsInChildren(pictures, true);
    for (auto* r : pictures) colors_.emplace_back(eng::Ref<eng::Component>(r), r->color);
  }
  auto apply = [this](float alpha) {
    for (auto& [ref, base] : colors_)
      if (auto* r = static_cast<eng::SpriteRenderer*>(ref.get()))
        r->color = eng::Color{base.r, base.g, base.b, base.a * alpha};
  };
  apply(1);
  transform().SetLocalScale(fromScale);
  seq_ = eng::Tweens::Sequence();
  seq_.Append(eng::Tweens::DOScale(transform(), toScale, growTime).SetEase(eng::Ease::OutBack))
      .AppendInterval(holdTime)
      .Append(eng::Tweens::To([] { return 1.f; }, apply, 0.f, fadeTime))
      .SetLink(*obj);
}

void PopAnim::OnDisable() { seq_.Kill(); }

void PlaneFlyBy::OnEnable() {
  eng::GameObject* plane = gameObject()->GetChild(0);
  if (!plane) return;
  // Without a positive screen width 4.5 is used, so the flight runs from x = -6 to 6.
  const float w = GameConfig::ScreenWidth > 0 ? GameConfig::ScreenWidth : 4.5f;
  plane->transform().SetLocalPosition({-(w + 1.5f), y, 0});
  eng::Tweens::DOLocalMoveX(plane->transform(), w + 1.5f, duration).SetEase(eng::Ease::Linear);
}

void FlickerAnim::Update() {
  t_ += eng::Time::deltaTime();
  // Maps the sine onto 0..1: at the default rate of 8, t_ = 1/32 s gives f = 1 and scale 1.1.
  const float f = 0.5f + 0.5f * eng::det::Sin(t_ * rate * 2 * eng::kPi);
  transform().SetLocalScale(minScale + (maxScale - minScale) * f);
}

}  // namespace content
