#pragma once
// The advertising back-end of the desktop and browser games: a sample provider that serves honest,
// clearly labelled placeholder adverts drawn in the game's own window (or canvas). No network, no
// real advert, nothing tracked.
//
// - Banner: a strip along the bottom of the screen. Tapping it "opens" it (a full-screen page that
//   says a real advert would open here) until the player goes back.
// - Interstitial: a full-screen placeholder with a close button.
// - Rewarded video: a full-screen placeholder with a countdown of `timing.videoSeconds`; it pays the
//   reward when the countdown reaches zero, and can be closed at any moment (early: no reward).
//
// Its mode decides what every following load and show does: fill, fail to load, fail to show, or be
// slow to load. Everything runs on unscaled time (the game's clock stops while an advert covers the
// screen) and stands still while the window's pause holds the game.
#include <memory>
#include <string>

#include "platform/ads/ads.h"

namespace eng {
class GameObject;
}

namespace eng::ads {

class SampleAdProvider : public AdsSdk {
 public:
  enum class Mode { Fill, FailLoad, FailShow, Slow };
  // "fill", "fail", "noshow", "slow".
  static const char* ModeName(Mode mode);
  static bool ParseMode(const std::string& text, Mode& out);

  struct Timing {
    float initSeconds = 0.1f;      // until Initialize reports completion
    float loadSeconds = 0.3f;      // a load that fills (or fails)
    float slowLoadSeconds = 6.f;   // a load in the slow mode
    float showFailSeconds = 0.1f;  // a show that fails
    float videoSeconds = 5.f;      // the rewarded video's countdown
    float autoCloseSeconds = 1.f;  // see SetAutoClose
  };

  // What the provider has done since it was made (tests and the driver read it).
  struct Counters {
    int loadsRequested = 0;
    int shows = 0;
    int rewardsPaid = 0;
  };

  SampleAdProvider();
  ~SampleAdProvider() override;
  SampleAdProvider(const SampleAdProvider&) = delete;
  SampleAdProvider& operator=(const SampleAdProvider&) = delete;

  Timing& timing();
  void SetMode(Mode mode);
  Mode mode() const;
  // Scripted runs: whatever covers the screen closes by itself, an interstitial or a tapped banner's
  // page after `timing.autoCloseSeconds`, a rewarded video that long after it has paid (it is always
  // watched to the end).
  void SetAutoClose(bool on);
  bool autoClose() const;

  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

  // Advances the provider by `seconds` and raises the events that are due. The provider's view
  // calls it every frame with the unscaled frame time; tests without a scene may call it directly.
  void Tick(float seconds);

  // What covers the screen now.
  enum class Showing { None, Interstitial, Rewarded, BannerPage };
  Showing showing() const;
  bool bannerVisible() const;
  // Seconds left of the rewarded video's countdown (0 once it has paid, or when none plays).
  float videoSecondsLeft() const;
  // The player's close (or "back to the game") button on what covers the screen.
  void CloseShowing();
  // The player taps the banner.
  void TapBanner();
  const Counters& counters() const;

  // The view: a canvas named "SampleAds" above every screen, built in the current scene on the first
  // request (and again should the scene have been cleared). Its children are "Banner",
  // "Interstitial" (with "Card/Close_Btn"), "Rewarded" (with "Card/Close_Btn", "Card/Countdown",
  // "Card/Progress") and "BannerPage" (with "Card/Back_Btn").
  GameObject* view() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace eng::ads
