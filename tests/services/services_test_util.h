#pragma once
// A scripted advertising SDK (the test says when each advert loads, fails, opens, pays and closes),
// sinks that record analytics and attribution events, and a fixture that puts the process-wide state
// these services touch back to a known start.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "config/engine_ports.h"
#include "config/game_config.h"
#include "game/play_links.h"
#include "platform/ads/ads.h"
#include "platform/ads/telemetry.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/window/app_events.h"
#include "progress/user_data.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"

namespace svctest {

// ------------------------------------------------------------------------------ scripted adverts

template <class Base>
class ScriptedAd : public Base {
 public:
  explicit ScriptedAd(std::string unit) : unit(std::move(unit)) {}
  ~ScriptedAd() override { *alive = false; }
  std::string unit;
  int loadRequests = 0;
  int shows = 0;
  bool destroyed = false;
  bool loaded = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  void LoadAd(const eng::ads::AdRequest&) override { ++loadRequests; }
  void Destroy() override { destroyed = true; }

  // What the test makes the SDK report.
  void Loaded() {
    loaded = true;
    this->EmitLoaded();
  }
  void FailLoad(const std::string& message = "No fill") {
    loaded = false;
    this->EmitFailedToLoad(message);
  }
};

template <class Base>
class ScriptedShowable : public ScriptedAd<Base> {
 public:
  using ScriptedAd<Base>::ScriptedAd;
  bool IsLoaded() const override { return this->loaded && !this->destroyed; }
  void Show() override {
    ++this->shows;
    this->loaded = false;  // used up by showing
  }
  void Open() { this->EmitOpening(); }
  void Close() { this->EmitClosed(); }
  void FailShow(const std::string& message = "Show failed") { this->EmitFailedToShow(message); }
};

using ScriptedBanner = ScriptedAd<eng::ads::BannerView>;
using ScriptedInterstitial = ScriptedShowable<eng::ads::InterstitialAd>;
class ScriptedRewarded : public ScriptedShowable<eng::ads::RewardedAd> {
 public:
  using ScriptedShowable<eng::ads::RewardedAd>::ScriptedShowable;
  void Pay() { EmitUserEarnedReward({"coins", 1}); }
};

// Every advert the SDK made, in order; entries stay (as dead pointers are never touched, the test
// checks `alive` before using one).
class ScriptedAds : public eng::ads::AdsSdk {
 public:
  std::function<void()> pendingInit;
  int initCalls = 0;
  std::vector<ScriptedBanner*> banners;
  std::vector<ScriptedInterstitial*> interstitials;
  std::vector<ScriptedRewarded*> rewarded;
  std::vector<std::shared_ptr<bool>> bannerAlive, interstitialAlive, rewardedAlive;

  void Initialize(std::function<void()> onComplete) override {
    ++initCalls;
    pendingInit = std::move(onComplete);
  }
  void CompleteInit() {
    auto f = std::move(pendingInit);
    pendingInit = nullptr;
    if (f) f();
  }
  std::unique_ptr<eng::ads::BannerView> CreateBanner(const std::string& unit, eng::ads::AdSize,
                                                     eng::ads::AdPosition) override {
    auto b = std::make_unique<ScriptedBanner>(unit);
    banners.push_back(b.get());
    bannerAlive.push_back(b->alive);
    return b;
  }
  std::unique_ptr<eng::ads::InterstitialAd> CreateInterstitial(const std::string& unit) override {
    auto i = std::make_unique<ScriptedInterstitial>(unit);
    interstitials.push_back(i.get());
    interstitialAlive.push_back(i->alive);
    return i;
  }
  std::unique_ptr<eng::ads::RewardedAd> CreateRewarded(const std::string& unit) override {
    auto r = std::make_unique<ScriptedRewarded>(unit);
    rewarded.push_back(r.get());
    rewardedAlive.push_back(r->alive);
    return r;
  }

  // The newest of each kind (it must still exist).
  ScriptedBanner& banner() { return Newest(banners, bannerAlive); }
  ScriptedInterstitial& interstitial() { return Newest(interstitials, interstitialAlive); }
  ScriptedRewarded& video(size_t i) {
    EXPECT_LT(i, rewarded.size());
    EXPECT_TRUE(*rewardedAlive.at(i)) << "rewarded video " << i << " was released";
    return *rewarded.at(i);
  }
  bool videoAlive(size_t i) const { return i < rewardedAlive.size() && *rewardedAlive[i]; }

 private:
  template <class T>
  static T& Newest(std::vector<T*>& v, std::vector<std::shared_ptr<bool>>& alive) {
    EXPECT_FALSE(v.empty());
    EXPECT_TRUE(*alive.back()) << "the newest advert was released";
    return *v.back();
  }
};

// ------------------------------------------------------------------------------ recording sinks

using Triple = std::tuple<std::string, std::string, std::string>;

class RecordingAnalytics : public eng::ads::AnalyticsSdk {
 public:
  std::vector<Triple> events;
  void LogEvent(const std::string& name, const std::string& p, const std::string& v) override {
    events.emplace_back(name, p, v);
  }
};

class RecordingAttribution : public eng::ads::AttributionSdk {
 public:
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
  std::string key, appId;
  int inits = 0, starts = 0;
  bool accept = true;
  bool Init(const std::string& k, const std::string& id) override {
    ++inits;
    key = k;
    appId = id;
    return accept;
  }
  void Start() override { ++starts; }
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
    events.emplace_back(name, values);
  }
  // Each attribution event as the triple it carries (a table of one entry).
  std::vector<Triple> Triples() const {
    std::vector<Triple> out;
    for (auto& [name, values] : events) {
      EXPECT_EQ(values.size(), 1u) << name;
      for (auto& [k, v] : values) out.emplace_back(name, k, v);
    }
    return out;
  }
};

// --------------------------------------------------------------------------------------- fixture

// The process-wide state the services touch, back to a known start.
inline void ResetServices() {
  eng::Prefs::DeleteAll();
  eng::Time::Reset();
  eng::Time::setTimeScale(1.f);
  eng::GamePause::Reset();
  eng::BackHandlers::Clear();
  eng::Random::Seed(12345);
  eng::WallClock::Set(2024, 3, 10, 12, 0, 0);
  eng::WallClock::SetFrozen(true);
  SoundPort::Install(nullptr);
  SoundPort::Current().SetMasterVolume(1.f);
  GameConfig::isNewPlayer = false;
  UserDataLinks::Get() = UserDataLinks{};
  PlayLinks::Get() = PlayLinks();
  eng::ads::AdsSdk::Install(nullptr);
  eng::ads::AnalyticsSdk::Install(nullptr);
  eng::ads::AttributionSdk::Install(nullptr);
  services::GameAdvert::SetProvider(nullptr);
  services::GameAdvert::ClearRequests();
}

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    scene = std::make_unique<eng::Scene>();
  }
  void TearDown() override {
    scene.reset();
    Reset();
    eng::WallClock::UseSystemClock();
  }
  static void Reset() { ResetServices(); }

  // The reporter on its own object, reporting to the recording sinks.
  StatisticData* MakeReporter() {
    eng::GameObject* o = eng::GameObject::Create("StatisticData");
    o->SetActive(false);
    auto* s = o->AddComponent<StatisticData>();
    s->analytics = &analytics;
    s->attribution = &attribution;
    o->SetActive(true);
    return s;
  }
  // The controller over the scripted SDK; `ready` completes the SDK's start.
  services::GameAdvert* MakeController(bool ready = true) {
    eng::GameObject* o = eng::GameObject::Create("GameAdvert");
    o->SetActive(false);
    auto* g = o->AddComponent<services::GameAdvert>();
    g->sdk = &ads;
    o->SetActive(true);
    if (ready) ads.CompleteInit();
    return g;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  // Runs frames until `seconds` of game time have passed (game time must be running).
  void Advance(double seconds) {
    double until = eng::Time::time() + seconds;
    int guard = 0;
    while (eng::Time::time() + 1e-9 < until) {
      scene->Frame(1.f / 60);
      ASSERT_LT(++guard, 10'000'000) << "game time does not advance";
    }
  }
  // Runs frames until `test` holds, at most `seconds` of game time; returns the game time then.
  double AdvanceUntil(const std::function<bool()>& test, double seconds) {
    double until = eng::Time::time() + seconds;
    while (!test() && eng::Time::time() < until) scene->Frame(1.f / 60);
    return eng::Time::time();
  }

  std::unique_ptr<eng::Scene> scene;
  ScriptedAds ads;
  RecordingAnalytics analytics;
  RecordingAttribution attribution;
};

}  // namespace svctest
