#pragma once
// The game's advertising controller: a banner along the bottom, interstitials that the game shows
// now and then by an accumulating score, and rewarded videos that the player chooses to watch for a
// reward. It drives the advertising SDK installed in the engine layer (eng::ads::AdsSdk), keeps up to
// two rewarded videos loaded, retries failed loads with growing delays, stops game time and sound
// while an advert covers the screen, and reports every step to the analytics reporter.
//
// The screens reach it through the static operations (IsRewardReady, ShowRequestRewardBasedVideo,
// IsShowInterstitial), which act on `instance`; the screens include this header and call them.
//
// Settings (environment variable first, then the settings store, read when the controller starts;
// never logged): the unit identifiers "ads.unit.banner" / PIXELSHOT_AD_UNIT_BANNER,
// "ads.unit.interstitial" / PIXELSHOT_AD_UNIT_INTERSTITIAL, "ads.unit.rewarded" /
// PIXELSHOT_AD_UNIT_REWARDED (and the same with ".ios" / _IOS_ for a second platform, unused), and
// the switch "ads.off" / PIXELSHOT_ADS_OFF: 1 turns advertising off entirely (no banner, no
// interstitial, no rewarded video is ever ready).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/scene/scene.h"

namespace services {

class GameAdvert : public eng::Component {
  ENG_COMPONENT(GameAdvert)

 public:
  static constexpr const char* kPrefAdsOff = "ads.off";
  static constexpr const char* kEnvAdsOff = "PIXELSHOT_ADS_OFF";

  // Advertising unit identifiers (banner, interstitial, rewarded video), from the settings.
  static inline std::string advert_And_1, advert_And_2, advert_And_3;
  // The same for a second mobile platform: read, never used.
  static inline std::string advert_IOS_1, advert_IOS_2, advert_IOS_3;
  static inline GameAdvert* instance = nullptr;

  // The SDK driven; when empty at start, the one installed in the engine layer.
  eng::ads::AdsSdk* sdk = nullptr;

  std::unique_ptr<eng::ads::BannerView> bannerView;
  std::unique_ptr<eng::ads::InterstitialAd> interstitial;
  int intersLoodNum = 0;
  float intersCoolTime = 0.f;
  bool isIntersCool = false;
  // The rewarded videos kept loaded; entry 0 is the one shown next. Entries are never empty.
  std::vector<std::unique_ptr<eng::ads::RewardedAd>> reward_List;
  bool isRewardClose = false;
  bool isRewardShow = false;
  int rewardSum = 2;
  int rewardNum = 0;
  int rewardLoodNum = 0;
  float rewardLoadTime = 10.f;
  bool isRewardLoading = false;
  std::string awardName;
  int advertVar = 0;
  int advertOdds = 0;
  std::function<void()> action;
  bool isLookAD = false;
  float lookTime = 10.f;

  GameAdvert() = default;
  // A copy starts with nothing loaded.
  GameAdvert(const GameAdvert& o) : Component(o), sdk(o.sdk) {}
  ~GameAdvert() override;

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // ------------------------------------------------------------------ what the screens call
  // True when a rewarded video can be shown now.
  static bool IsRewardReady();
  // Plays a rewarded video when one is ready and returns true; `action` then runs once, 0.5 s of
  // game time after the video has both paid out and closed, and never when it was closed early.
  // Returns false (and `action` never runs) when none is ready.
  static bool ShowRequestRewardBasedVideo(const std::string& name, std::function<void()> action);
  // Adds `var` to the interstitial score and may show an interstitial.
  static void IsShowInterstitial(int var);
  // Every rewarded-video request by placement name, oldest first (tests and the driver read it).
  static const std::vector<std::string>& Requests();
  static void ClearRequests();

  // What the static operations go to instead of the controller, when set (a screen's test double).
  class Provider {
   public:
    virtual ~Provider() = default;
    virtual bool IsRewardReady() const = 0;
    virtual void ShowRequestRewardBasedVideo(const std::string& placement, std::function<void()> onReward) = 0;
    virtual void IsShowInterstitial(int weight) = 0;
  };
  static void SetProvider(std::unique_ptr<Provider> provider);
  static Provider* provider();

  // ------------------------------------------------------------------- the controller itself
  bool IsLookAD() const;
  bool ShowRewardVideo(const std::string& name, std::function<void()> onReward);
  void DecideInterstitial(int var);
  void AddInterstitialWeight(int var) { advertVar += var; }
  void ShowInterstitial();
  // Destroys the banner held in bannerView (the member keeps it).
  void DestroyBanner();
  void ATT() {}

  // The SDK is ready: banner, interstitial and the first rewarded video.
  void OnStart();
  void RequestBanner();
  void RequestInterstitial();
  void AddReward_List();
  void OnLoad_Reward();
  void OnGetAward();

  // Advertising off (true) or back on, for this run and the next (the "ads.off" setting).
  void SetAdvertsOff(bool off);
  bool advertsOff() const { return off_; }
  bool sdkReady() const { return sdkReady_; }
  // True while an advert covers the screen and game time and sound are held.
  bool isCovering() const { return !covering_.empty(); }

  // The first `n` characters (not bytes) of a UTF-8 text.
  static std::string Utf8Prefix(const std::string& text, size_t n);
  // 2 to the power min(6, failures): the retry delay in seconds.
  static float RetryDelay(int failures);

 private:
  void InitSdk();
  void DropAll();
  eng::Co IRequestInterstitial(double delay, int generation);
  eng::Co IOnGetAward(std::string name, std::function<void()> onReward);
  void HookInterstitial(eng::ads::InterstitialAd* ad);
  void HookReward(eng::ads::RewardedAd* ad);
  int IndexOf(const eng::ads::RewardedAd* ad) const;
  void DestroyReward(const eng::ads::RewardedAd* ad);
  void Cover(const void* ad);
  void Uncover(const void* ad);

  bool off_ = false;
  bool sdkReady_ = false;
  bool initAsked_ = false;
  int retryGeneration_ = 0;
  // The rewarded video on the screen, and whether its reward is still to be given.
  const eng::ads::RewardedAd* shownReward_ = nullptr;
  bool awardPending_ = false;
  // The video that closed before its payout arrived, kept so the payout can still come.
  std::unique_ptr<eng::ads::RewardedAd> closedReward_;
  // Rewarded videos loading, and adverts covering the screen.
  std::vector<const eng::ads::RewardedAd*> loading_;
  std::vector<const void*> covering_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
