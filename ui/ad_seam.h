#pragma once
// Where the screens ask for advertising: rewarded videos that pay a reward after they were watched,
// and the interstitial check between levels. Until an advertising provider is installed no video is
// ever ready (the screens then say videos are unavailable and grant nothing) and interstitial
// requests do nothing, so the level loop flows without adverts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a rewarded button says when no video can be watched (the language key, and the text used
// while the language files lack it).
inline constexpr const char* kVideoUnavailableKey = "txt_video_unavailable";
inline constexpr const char* kVideoUnavailableText = "No video right now";

class GameAdvert {
 public:
  // What an advertising controller offers the screens.
  class Provider {
   public:
    virtual ~Provider() = default;
    virtual bool IsRewardReady() const = 0;
    // Shows the rewarded video for `placement`; calls `onReward` once, only after the video paid and
    // closed, and never when it was not watched to the end.
    virtual void ShowRequestRewardBasedVideo(const std::string& placement, std::function<void()> onReward) = 0;
    // Asks whether an interstitial is due, with the caller's weight, and shows it when it is.
    virtual void IsShowInterstitial(int weight) = 0;
  };

  // Installs the provider (null removes it). The play field's interstitial link goes through here.
  static void SetProvider(std::unique_ptr<Provider> provider);
  static Provider* provider();

  static bool IsRewardReady();
  // False (and nothing happens) when no video is ready.
  static bool ShowRequestRewardBasedVideo(const std::string& placement, std::function<void()> onReward);
  static void IsShowInterstitial(int weight);

  // Every rewarded-video request by placement name, oldest first (tests and the driver read it).
  static const std::vector<std::string>& Requests();
  static void ClearRequests();
};
