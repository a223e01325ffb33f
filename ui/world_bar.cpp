/*
 * Draws a progress bar from two sprites made of one shared picture, a track and a fill above it.
 * Build creates both once, and the setters store their value and call Refresh, which rescales the
 * fill. Values set before Build are kept and appear when it runs.
 */
#include "ui/world_bar.h"

#include <algorithm>

#include "platform/render/renderer2d.h"

using eng::GameObject;

void WorldBar::Build(std::shared_ptr<eng::Sprite> picture) {
  if (fill_ || !picture || picture->w <= 0 || picture->h <= 0) return;
  // One picture unit square; each part is scaled to its size.
  auto unit = std::make_shared<eng::Sprite>(*picture);
  // Makes the picture one unit wide, so a scale in x is a width in world units. The pivot at the
  // left edge makes the fill grow to the right.
  unit->pixelsPerUnit = static_cast<float>(picture->w);
  unit->pivot = {0.f, 0.5f};
  GameObject* track = GameObject::Create("Track", gameObject());
  track->transform().SetLocalPosition({-size.x * 0.5f, 0, 0});
  // Cancels the picture's proportions: a 64 x 16 picture is 0.25 units high, so 0.14 * 4 = 0.56
  // brings it back to 0.14.
  track->transform().SetLocalScale({size.x, size.y * unit->w / unit->h, 1});
  auto* tr = track->AddComponent<eng::SpriteRenderer>();
  tr->sprite = unit;
  tr->color = trackColor;
  tr->sortingOrder = sortingOrder;
  GameObject* f = GameObject::Create("Fill", gameObject());
  f->transform().SetLocalPosition({-size.x * 0.5f, 0, 0});
  auto* fr = f->AddComponent<eng::SpriteRenderer>();
  fr->sprite = unit;
  fr->color = fillColor;
  fr->sortingOrder = sortingOrder + 1;
  fill_ = f;
  Refresh();
}

void WorldBar::SetMaxValue(float max) {
  max_ = max;
  Refresh();
}

void WorldBar::SetValue(float value) {
  value_ = value;
  Refresh();
}

float WorldBar::fill() const { return max_ > 0 ? std::clamp(value_ / max_, 0.f, 1.f) : 0.f; }

void WorldBar::Refresh() {
  if (!fill_) return;
  auto* r = fill_->GetComponent<eng::SpriteRenderer>();
  // The fill takes 70 percent of the height, leaving a rim of track above and below.
  float h = size.y * 0.7f;
  float aspect = r && r->sprite && r->sprite->h > 0 ? static_cast<float>(r->sprite->w) / r->sprite->h : 1.f;
  fill_->transform().SetLocalScale({size.x * fill(), h * aspect, 1});
}
