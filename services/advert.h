#pragma once
// The advertising controller under the name the screens use: with this header in place of the
// stand-in, GameAdvert::IsRewardReady(), GameAdvert::ShowRequestRewardBasedVideo(...),
// GameAdvert::IsShowInterstitial(...), GameAdvert::SetProvider(...) (a screen test's double) and
// GameAdvert::Requests() reach the real controller.
#include "services/game_advert.h"

using services::GameAdvert;

// What a rewarded button says when no video can be watched (advertising off, none loaded yet): the
// language key, and the text used while the language files lack it.
inline constexpr const char* kVideoUnavailableKey = "txt_video_unavailable";
inline constexpr const char* kVideoUnavailableText = "No video right now";
