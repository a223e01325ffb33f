#pragma once
// The advertising SDK as the game sees it: an adaptive bottom banner, interstitials and rewarded
// videos, each created with an advertising unit identifier and reporting what happens to it through
// events.
//
// Contract every back-end keeps:
// - Events arrive on the main thread, later than the call that caused them (never from inside
//   LoadAd, Show or Destroy), so a handler may destroy the advert, create a new one or request again.
// - A destroyed advert (Destroy, or its handle released) reports nothing more.
// - Initialize reports completion once; adverts created before that simply wait for it.
// - Unit identifiers are opaque: back-ends never write them to a log or show them.
#include <functional>
#include <memory>
#include <string>

namespace eng::ads {

// A default request: the game asks for nothing beyond the SDK's defaults.
struct AdRequest {};

enum class AdPosition { Top, Bottom };

// A banner's size in reference pixels of the 1080 x 1920 screen. An adaptive size has the width the
// game asks for and the height the SDK picks for that width (height 0 until the SDK decides).
struct AdSize {
  float width = 0;
  float height = 0;
  bool adaptive = false;
  // Adaptive at the full width of the screen in its current (portrait) orientation.
  static AdSize FullWidthAdaptive();
};

struct Reward {
  std::string type;
  double amount = 0;
};

// The events every format reports. Back-ends raise them through the Emit functions, which call a
// copy of the handler, so that a handler destroying its own advert is safe.
class AdEvents {
 public:
  virtual ~AdEvents() = default;
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;

  void EmitLoaded() { Call(OnAdLoaded); }
  void EmitFailedToLoad(const std::string& message) { Call(OnAdFailedToLoad, message); }
  void EmitOpening() { Call(OnAdOpening); }
  void EmitClosed() { Call(OnAdClosed); }

 protected:
  template <class F, class... A>
  static void Call(const F& handler, A&&... args) {
    F copy = handler;  // the handler may destroy this advert, and with it `handler`
    if (copy) copy(std::forward<A>(args)...);
  }
};

class BannerView : public AdEvents {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  // Takes the banner off the screen; it reports nothing more. Safe to call more than once.
  virtual void Destroy() = 0;
};

// A full-screen format: loaded, asked whether it is ready, shown once.
class FullScreenAd : public AdEvents {
 public:
  std::function<void(const std::string& message)> OnAdFailedToShow;
  void EmitFailedToShow(const std::string& message) { Call(OnAdFailedToShow, message); }

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the advert when it is loaded (otherwise it fails to show); it is used up by showing.
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {};

class RewardedAd : public FullScreenAd {
 public:
  std::function<void(const Reward& reward)> OnUserEarnedReward;
  void EmitUserEarnedReward(const Reward& reward) { Call(OnUserEarnedReward, reward); }
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Starts the SDK; `onComplete` runs once it is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;

  // The game's advertising SDK (null until one is installed).
  static AdsSdk* Current();
  static void Install(std::shared_ptr<AdsSdk> sdk);
};

}  // namespace eng::ads
