/*
 * Compares the advert service's readiness with the state last drawn, so caption and tint are
 * rewritten only on a change or when forced.
 */
#include "screens/video_badge.h"

#include "platform/ui/image.h"
#include "services/game_advert.h"
#include "ui/ui_helpers.h"

using services::GameAdvert;

void VideoBadge::Refresh(bool force) {
  int ready = GameAdvert::IsRewardReady() ? 1 : 0;
  // shown_ starts at -1, which matches neither state, so the first refresh draws even unforced.
  if (!force && ready == shown_) return;
  shown_ = ready;
  eng::GameObject* caption = nullptr;
  for (int i = 0; i < gameObject()->childCount(); ++i)
    if (gameObject()->GetChild(i)->name() == "Video") caption = gameObject()->GetChild(i);
  ui::SetText(caption,
              ready ? ui::Txt("txt_video", "Watch a video") : ui::Txt(kVideoUnavailableKey, kVideoUnavailableText));
  if (auto* img = ui::FindImage(gameObject()))
    img->color = ready ? eng::Color::White() : eng::Color{0.6f, 0.6f, 0.6f, 1.f};
}
