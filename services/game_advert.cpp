/*
 * Turns SDK events into the game's advert state. Awake reads the settings and asks the SDK to
 * initialize; once it is ready, OnStart requests the three kinds of advert, and callbacks hooked
 * onto them carry things on. Interstitials retry through a waiting coroutine, while rewarded
 * videos reload through a countdown that OnLoad_Reward arms and FixedUpdate runs. The static entry
 * points go to the provider override if one is set, else to the current instance. For rewarded
 * videos, reward_List, loading_, shownReward_ and rewardNum describe one state and have to change
 * together.
 */
#include "services/game_advert.h"

#include <algorithm>
#include <cmath>

#include "config/static_data.h"
#include "config/game_config.h"
#include "game/play_links.h"
#include "platform/ads/service_settings.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"
#include "progress/user_data.h"
#include "services/statistic_data.h"

namespace services {

namespace {
using eng::ads::AdRequest;
using eng::ads::AdsSdk;
using eng::ads::RewardedAd;

// Held apart from the controller, so a provider can be set before any controller exists and stays
// set after one is destroyed.
std::unique_ptr<GameAdvert::Provider>& Override() {
  static std::unique_ptr<GameAdvert::Provider> p;
  return p;
}
std::vector<std::string>& RequestLog() {
  static std::vector<std::string> log;
  return log;
}

// Null while no reporter exists, so each use tests the result first.
StatisticData* Stats() { return StatisticData::instance; }

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}
template <class T>
void Erase(std::vector<T>& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

GameAdvert::~GameAdvert() {
  *alive_ = false;
  // The static calls test instance for null, so a pointer left behind here would send them into a
  // destroyed controller. A newer controller that has taken the place is left alone.
  if (instance == this) instance = nullptr;
}

// --------------------------------------------------------------------------------- the screens

bool GameAdvert::IsRewardReady() {
  if (Override()) return Override()->IsRewardReady();
  return instance && instance->IsLookAD();
}

bool GameAdvert::ShowRequestRewardBasedVideo(const std::string& name, std::function<void()> onReward) {
  // Logged before readiness is checked, so Requests() also lists the requests that were refused.
  RequestLog().push_back(name);
  if (Override()) {
    if (!Override()->IsRewardReady()) return false;
    Override()->ShowRequestRewardBasedVideo(name, std::move(onReward));
    return true;
  }
  if (!instance) {
    eng::Log::Write("GameAdvert: no rewarded video ready for \"" + name + "\"");
    return false;
  }
  return instance->ShowRewardVideo(name, std::move(onReward));
}

void GameAdvert::IsShowInterstitial(int var) {
  if (Override())
    Override()->IsShowInterstitial(var);
  else if (instance)
    instance->DecideInterstitial(var);
}

const std::vector<std::string>& GameAdvert::Requests() { return RequestLog(); }
void GameAdvert::ClearRequests() { RequestLog().clear(); }
void GameAdvert::SetProvider(std::unique_ptr<Provider> provider) { Override() = std::move(provider); }
GameAdvert::Provider* GameAdvert::provider() { return Override().get(); }

// --------------------------------------------------------------------------------------- start

void GameAdvert::Awake() {
  instance = this;
  isRewardClose = false;
  isRewardShow = false;
  advertVar = 0;

  advert_And_1 = eng::ads::ServiceSetting("ads.unit.banner", "PIXELSHOT_AD_UNIT_BANNER");
  advert_And_2 = eng::ads::ServiceSetting("ads.unit.interstitial", "PIXELSHOT_AD_UNIT_INTERSTITIAL");
  advert_And_3 = eng::ads::ServiceSetting("ads.unit.rewarded", "PIXELSHOT_AD_UNIT_REWARDED");
  advert_IOS_1 = eng::ads::ServiceSetting("ads.unit.ios.banner", "PIXELSHOT_AD_UNIT_IOS_BANNER");
  advert_IOS_2 = eng::ads::ServiceSetting("ads.unit.ios.interstitial", "PIXELSHOT_AD_UNIT_IOS_INTERSTITIAL");
  advert_IOS_3 = eng::ads::ServiceSetting("ads.unit.ios.rewarded", "PIXELSHOT_AD_UNIT_IOS_REWARDED");
  off_ = eng::ads::ServiceSwitch(kPrefAdsOff, kEnvAdsOff);

  // Goes through the static call rather than capturing this, so that a provider override receives
  // these decisions too.
  PlayLinks::Get().IsShowInterstitial = [](int weight) { GameAdvert::IsShowInterstitial(weight); };

  // An SDK assigned before Awake is kept.
  if (!sdk) sdk = AdsSdk::Current();
  if (off_) {
    eng::Log::Write("GameAdvert: advertising is switched off");
    return;
  }
  InitSdk();
}

void GameAdvert::InitSdk() {
  if (!sdk) {
    eng::Log::Write("GameAdvert: no advertising SDK is installed; no adverts in this run");
    return;
  }
  // Initialization is requested once per controller. With no SDK the flag stays unset, so a later
  // switch-on can try again.
  if (initAsked_) return;
  initAsked_ = true;
  // The SDK may answer after this controller is gone. Only the controller owns alive_, so the weak
  // pointer expires with it and the callback stops before touching this.
  std::weak_ptr<bool> alive = alive_;
  sdk->Initialize([this, alive] {
    if (alive.expired()) return;
    sdkReady_ = true;
    // If adverts were switched off in the meantime, readiness is only recorded;
    // SetAdvertsOff(false) then calls OnStart itself.
    if (!off_) OnStart();
  });
}

void GameAdvert::OnStart() {
  RequestBanner();
  intersLoodNum = 0;
  RequestInterstitial();
  // The list and the counters are reset together: rewardNum counts loaded videos, and a stale
  // count would keep OnLoad_Reward from asking for more.
  reward_List.clear();
  closedReward_.reset();
  loading_.clear();
  shownReward_ = nullptr;
  rewardNum = 0;
  rewardLoodNum = 0;
  isRewardLoading = false;
  rewardLoadTime = 10.f;
  AddReward_List();
}

void GameAdvert::OnDestroy() {
  DropAll();
  // A controller that has already been replaced must not remove the hook its successor installed.
  if (instance == this) {
    instance = nullptr;
    PlayLinks::Get().IsShowInterstitial = nullptr;
  }
}

// Lets go of every advert (none of them reports anything more) and gives back time and sound.
void GameAdvert::DropAll() {
  // A retry coroutine still waiting holds the old number and will do nothing when it wakes.
  ++retryGeneration_;
  bannerView.reset();
  interstitial.reset();
  reward_List.clear();
  closedReward_.reset();
  loading_.clear();
  shownReward_ = nullptr;
  // A video dropped before it both paid and closed gives no reward. One whose reward coroutine has
  // already started is not affected by this flag.
  awardPending_ = false;
  rewardNum = 0;
  isRewardLoading = false;
  isLookAD = false;
  if (!covering_.empty()) {
    covering_.clear();
    GameSound::ResumeAfterAdvert();
  }
}

void GameAdvert::SetAdvertsOff(bool off) {
  eng::Prefs::SetInt(kPrefAdsOff, off ? 1 : 0);
  if (off == off_) return;
  // Set before the calls below, because every request function returns early while off_ is true.
  off_ = off;
  if (off) {
    eng::Log::Write("GameAdvert: advertising is switched off");
    DropAll();
  } else {
    eng::Log::Write("GameAdvert: advertising is switched on");
    // If initialization was requested but has not finished, InitSdk returns at once and the
    // pending callback runs OnStart.
    if (sdkReady_)
      OnStart();
    else
      InitSdk();
  }
}

// -------------------------------------------------------------------------- covering the screen

// The first advert to cover the screen stops game time and mutes the sound; the last to leave it
// gives both back.
void GameAdvert::Cover(const void* ad) {
  // Adverts are told apart by address, and a repeated opening event must not add a second entry:
  // one Uncover has to be enough to release it.
  if (Contains(covering_, ad)) return;
  covering_.push_back(ad);
  if (covering_.size() == 1) GameSound::PauseForAdvert();
}

void GameAdvert::Uncover(const void* ad) {
  // Does nothing for an advert that was not covering, so the cleanup paths can call it without
  // checking.
  if (!Contains(covering_, ad)) return;
  Erase(covering_, ad);
  if (covering_.empty()) GameSound::ResumeAfterAdvert();
}

// ---------------------------------------------------------------------------------------- banner

void GameAdvert::RequestBanner() {
  if (!sdk || off_) return;
  if (bannerView) {
    // Must come before the banner goes: an address left in covering_ would keep the game paused
    // with no advert on the screen.
    Uncover(bannerView.get());
    bannerView->Destroy();
  }
  bannerView = sdk->CreateBanner(advert_And_1, eng::ads::AdSize::FullWidthAdaptive(), eng::ads::AdPosition::Bottom);
  if (!bannerView) return;
  eng::ads::BannerView* b = bannerView.get();
  b->OnAdLoaded = [] {};
  b->OnAdFailedToLoad = [this, b](const std::string&) {
    if (bannerView.get() != b) return;
    Uncover(b);
    bannerView->Destroy();
    bannerView.reset();
    RequestBanner();
  };
  b->OnAdOpening = [this, b] { Cover(b); };
  b->OnAdClosed = [this, b] { Uncover(b); };
  b->LoadAd(AdRequest{});
}

void GameAdvert::DestroyBanner() {
  if (!bannerView) return;
  Uncover(bannerView.get());
  bannerView->Destroy();
}

// ---------------------------------------------------------------------------------- interstitial

float GameAdvert::RetryDelay(int failures) { return std::ldexp(1.f, std::clamp(failures, 0, 6)); }

std::string GameAdvert::Utf8Prefix(const std::string& text, size_t n) {
  size_t i = 0, chars = 0;
  while (i < text.size() && chars < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 0xE, so three;
    // 0xF0 >> 3 is 0x1E, so four. Any other byte counts as one character, and the min below stops
    // a cut-off sequence from running past the end.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i = std::min(text.size(), i + len);
    ++chars;
  }
  return text.substr(0, i);
}

void GameAdvert::RequestInterstitial() {
  ++retryGeneration_;  // a retry still waiting is no longer wanted
  if (!sdk || off_) return;
  if (interstitial) {
    Uncover(interstitial.get());
    interstitial->Destroy();
  }
  interstitial = sdk->CreateInterstitial(advert_And_2);
  if (!interstitial) return;
  HookInterstitial(interstitial.get());
  interstitial->LoadAd(AdRequest{});
}

void GameAdvert::HookInterstitial(eng::ads::InterstitialAd* ad) {
  auto failed = [this] {
    ++intersLoodNum;
    // The count is raised first, so the first failure waits 2 s, the second 4 s, and from the
    // sixth on 64 s. The generation passed along lets any newer request cancel this retry.
    StartCoroutine(IRequestInterstitial(RetryDelay(intersLoodNum), retryGeneration_));
  };
  ad->OnAdLoaded = [this, ad] {
    // The handlers compare addresses so that a late event from a replaced advert changes nothing.
    if (interstitial.get() == ad) intersLoodNum = 0;
  };
  ad->OnAdFailedToLoad = [this, ad, failed](const std::string& message) {
    if (interstitial.get() != ad) return;
    if (auto* s = Stats()) s->OnStatistic_Interstitial_FailLoad(Utf8Prefix(message, 12));
    failed();
  };
  ad->OnAdFailedToShow = [this, ad, failed](const std::string&) {
    if (interstitial.get() != ad) return;
    if (auto* s = Stats()) s->OnStatistic_Interstitial_FailShow("1");
    Uncover(ad);
    failed();
  };
  ad->OnAdOpening = [this, ad] {
    if (interstitial.get() == ad) Cover(ad);
  };
  ad->OnAdClosed = [this, ad] {
    if (interstitial.get() != ad) return;
    Uncover(ad);
    RequestInterstitial();
  };
}

eng::Co GameAdvert::IRequestInterstitial(double delay, int generation) {
  co_await eng::Wait(delay);
  if (generation == retryGeneration_) RequestInterstitial();
}

// Levels up to startRecord_AD_Level neither show an interstitial nor add to the score. Above them
// the weight is added, a threshold is drawn from a range set by the level band, and a score that
// reaches it tries to show.
void GameAdvert::DecideInterstitial(int var) {
  const int level = UserData::GetRecentLevel();
  if (level <= StaticData::startRecord_AD_Level) return;
  advertVar += var;
  // For a while after a rewarded video starts, weights still add up but no interstitial is
  // considered.
  if (isLookAD) return;
  if (advertVar < 0) advertVar = 0;
  if (level < StaticData::AdLevels[0])
    advertOdds = StaticData::AdLevelsShowOdds[0];
  else if (level < StaticData::AdLevels[1])
    advertOdds = StaticData::AdLevelsShowOdds[1];
  else
    advertOdds = StaticData::AdLevelsShowOdds[2];
  const int c = eng::Random::Range(0, advertOdds);
  // With a score of 3, a draw of 3 or less passes and a draw of 4 does not. A weight of 0 never
  // shows anything.
  if (var != 0 && advertVar >= c) ShowInterstitial();
}

void GameAdvert::ShowInterstitial() {
  // Returning here leaves the score untouched, so a later decision starts from the full amount.
  if (off_ || !interstitial || !interstitial->IsLoaded() || isIntersCool) return;
  advertVar = std::max(advertVar - StaticData::AD_ShowInterstitial, 0);
  if (auto* s = Stats()) s->OnStatistic_Interstitial();
  intersCoolTime = 0;
  isIntersCool = true;
  interstitial->Show();
}

// ---------------------------------------------------------------------------------------- counters

void GameAdvert::FixedUpdate() {
  const float dt = eng::Time::fixedDeltaTime();
  if (StaticData::AD_IntersCoolTime > 0 && isIntersCool) {
    intersCoolTime += dt;
    if (intersCoolTime >= StaticData::AD_IntersCoolTime) {
      intersCoolTime = 0;
      isIntersCool = false;
    }
  }
  // Runs only while OnLoad_Reward has armed it. The value -11 set below lies under the -10 limit,
  // which parks the countdown until it is armed again.
  if (isRewardLoading && rewardLoadTime >= -10.f) {
    rewardLoadTime -= dt;
    if (rewardLoadTime <= 0) {
      rewardLoadTime = -11.f;
      AddReward_List();
    }
  }
  // The isLookAD field marks the interval after a rewarded video was started; the method
  // IsLookAD() answers whether one can be shown now.
  if (isLookAD) {
    lookTime -= dt;
    if (lookTime <= 0) {
      lookTime = 0;
      isLookAD = false;
    }
  }
}

// ------------------------------------------------------------------------------- rewarded videos

int GameAdvert::IndexOf(const RewardedAd* ad) const {
  for (size_t i = 0; i < reward_List.size(); ++i)
    if (reward_List[i].get() == ad) return static_cast<int>(i);
  return -1;
}

void GameAdvert::DestroyReward(const RewardedAd* ad) {
  int i = IndexOf(ad);
  if (i < 0) return;
  Erase(loading_, ad);
  Uncover(ad);
  std::unique_ptr<RewardedAd> gone = std::move(reward_List[i]);
  reward_List.erase(reward_List.begin() + i);
  gone->Destroy();
}

void GameAdvert::AddReward_List() {
  // Cleared before any return, so the next load or close event can arm the countdown again.
  isRewardLoading = false;
  if (!sdk || off_) return;
  std::unique_ptr<RewardedAd> ad = sdk->CreateRewarded(advert_And_3);
  if (!ad) return;
  RewardedAd* raw = ad.get();
  HookReward(raw);
  // The new video takes the place of one that failed to load, else joins the end: a video that is
  // loaded or still loading keeps its entry.
  auto failed = std::find_if(reward_List.begin(), reward_List.end(), [&](const std::unique_ptr<RewardedAd>& r) {
    return !r->IsLoaded() && !Contains(loading_, static_cast<const RewardedAd*>(r.get())) && r.get() != shownReward_;
  });
  if (failed != reward_List.end()) {
    std::unique_ptr<RewardedAd> old = std::move(*failed);
    *failed = std::move(ad);
    old->Destroy();
  } else {
    reward_List.push_back(std::move(ad));
  }
  // Registered before LoadAd, because the load callbacks remove this entry and may arrive during
  // the call.
  loading_.push_back(raw);
  raw->LoadAd(AdRequest{});
}

// Every handler first checks that its video still counts: load events need an entry in
// reward_List, the others need the video to be on show, or, for a payout, kept in closedReward_.
// Payout and close may come in either order; each sets its own flag and calls OnGetAward, which
// acts on the second.
void GameAdvert::HookReward(RewardedAd* ad) {
  ad->OnAdLoaded = [this, ad] {
    if (IndexOf(ad) < 0) return;
    Erase(loading_, static_cast<const RewardedAd*>(ad));
    rewardNum = std::min(rewardNum + 1, rewardSum);
    rewardLoodNum = 0;
    OnLoad_Reward();
  };
  ad->OnAdFailedToLoad = [this, ad](const std::string&) {
    if (IndexOf(ad) < 0) return;
    Erase(loading_, static_cast<const RewardedAd*>(ad));
    ++rewardLoodNum;
    OnLoad_Reward();
  };
  ad->OnAdOpening = [this, ad] {
    if (ad == shownReward_) Cover(ad);
  };
  ad->OnUserEarnedReward = [this, ad](const eng::ads::Reward&) {
    // Paid, but the video may still cover the screen: time and sound come back when it closes.
    // The payout may also come after the close, from the video kept for it.
    bool afterClose = closedReward_ && ad == closedReward_.get();
    if (ad != shownReward_ && !afterClose) return;
    isRewardShow = true;
    OnGetAward();
    if (afterClose) closedReward_.reset();
  };
  ad->OnAdClosed = [this, ad] {
    if (ad != shownReward_) return;
    shownReward_ = nullptr;
    Uncover(ad);
    // Out of the list at once; the video itself is kept until it has paid, or the next is shown.
    int i = IndexOf(ad);
    if (i >= 0) {
      Erase(loading_, static_cast<const RewardedAd*>(ad));
      std::unique_ptr<RewardedAd> closed = std::move(reward_List[i]);
      reward_List.erase(reward_List.begin() + i);
      if (isRewardShow)
        closed->Destroy();
      else
        closedReward_ = std::move(closed);
    }
    rewardNum = std::max(rewardNum - 1, 0);
    OnLoad_Reward();
    isRewardClose = true;
    OnGetAward();
  };
  ad->OnAdFailedToShow = [this, ad](const std::string&) {
    if (ad != shownReward_) return;
    shownReward_ = nullptr;
    awardPending_ = false;
    if (auto* s = Stats()) s->OnStatistic_RewardAd_FailShow(awardName);
    Uncover(ad);
    DestroyReward(ad);
    rewardNum = std::max(rewardNum - 1, 0);
    ++rewardLoodNum;
    OnLoad_Reward();
  };
}

void GameAdvert::OnLoad_Reward() {
  if (rewardNum >= rewardSum) return;
  // Loaded videos to the front, in their order: entry 0 is the one shown next.
  if (reward_List.size() > 1 && !reward_List[0]->IsLoaded() && reward_List[0].get() != shownReward_)
    std::stable_partition(reward_List.begin(), reward_List.end(), [&](const std::unique_ptr<RewardedAd>& r) {
      return r->IsLoaded() || r.get() == shownReward_;
    });
  // A further load only while the videos loaded and loading do not reach rewardSum.
  if (rewardNum + static_cast<int>(loading_.size()) >= rewardSum) return;
  // A countdown already running is not restarted, so further events cannot push the load back.
  // With no failures the wait is 1 s; after three in a row it is 8 s.
  if (!isRewardLoading) {
    rewardLoadTime = RetryDelay(rewardLoodNum);
    isRewardLoading = true;
  }
}

bool GameAdvert::IsLookAD() const {
  // Looking at entry 0 is enough because OnLoad_Reward moves loaded videos to the front. A video
  // already on show blocks a second one.
  return !off_ && !reward_List.empty() && reward_List[0] && reward_List[0]->IsLoaded() && !shownReward_;
}

bool GameAdvert::ShowRewardVideo(const std::string& name, std::function<void()> onReward) {
  if (!IsLookAD()) {
    // Cuts short a wait that is already armed: the next FixedUpdate then requests the video. It
    // arms nothing by itself.
    rewardLoadTime = 0;
    eng::Log::Write("GameAdvert: no rewarded video ready for \"" + name + "\"");
    return false;
  }
  isLookAD = true;
  lookTime = StaticData::AD_ADTimeInterval;
  if (auto* s = Stats()) s->OnStatistic_RewardAd_Show(name);
  isRewardClose = false;
  isRewardShow = false;
  action = std::move(onReward);
  awardName = name;
  awardPending_ = true;
  closedReward_.reset();  // a video closed before paying out gives nothing any more
  // Set before Show, since the opening, payout and close handlers ignore a video that is not
  // shownReward_.
  shownReward_ = reward_List[0].get();
  reward_List[0]->Show();
  return true;
}

void GameAdvert::OnGetAward() {
  if (!isRewardClose || !isRewardShow || !awardPending_) return;
  awardPending_ = false;  // one reward per video, whatever events follow
  // Moved out so that another video started during the half-second wait can set its own action
  // without replacing this one.
  std::function<void()> onReward = std::move(action);
  action = nullptr;
  StartCoroutine(IOnGetAward(awardName, std::move(onReward)));
}

// The name and callback are taken by value because they must outlive the wait, during which
// awardName may change. The interstitial decision comes before the reward callback.
eng::Co GameAdvert::IOnGetAward(std::string name, std::function<void()> onReward) {
  co_await eng::Wait(0.5);
  DecideInterstitial(StaticData::AD_ShowAD);
  if (auto* s = Stats()) s->OnStatistic_RewardAd_PlayComplete(name);
  if (onReward) onReward();
}

}  // namespace services
