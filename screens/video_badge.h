#pragma once
// Shows, on a rewarded-video button, whether a video can be watched: the caption in its child named
// "Video" says so, and the button looks switched off while none is ready.
#include "platform/scene/scene.h"

// What a rewarded button says when no video can be watched (advertising off, none loaded yet): the
// language key, and the text used while the language files lack it.
inline constexpr const char* kVideoUnavailableKey = "txt_video_unavailable";
inline constexpr const char* kVideoUnavailableText = "No video right now";
// A video's reward comes 0.5 s of game time after the video closes (game time stands still while it
// plays). A claim that started a video takes no second tap for a little longer, so a paid reward
// always lands before the next tap counts, and a video given up lets the player try again after it.
inline constexpr double kVideoClaimHold = 1.0;

class VideoBadge : public eng::Component {
  ENG_COMPONENT(VideoBadge)

 public:
  void OnEnable() override { Refresh(true); }
  void Update() override { Refresh(false); }
  void Refresh(bool force);

 private:
  int shown_ = -1;
};
