#include "services/install_services.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads/sample_ads.h"
#include "platform/ads/telemetry.h"
#include "platform/core/process_state.h"
#include "platform/driver/driver.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"

namespace {
using eng::ads::SampleAdProvider;
using nlohmann::json;

// Rewards the driver's "ads reward" requests were given, by placement, oldest first.
std::vector<std::string>& DriverRewards() {
  static std::vector<std::string> v;
  return v;
}

const char* ShowingName(SampleAdProvider::Showing s) {
  switch (s) {
    case SampleAdProvider::Showing::None: return "none";
    case SampleAdProvider::Showing::Interstitial: return "interstitial";
    case SampleAdProvider::Showing::Rewarded: return "rewarded";
    case SampleAdProvider::Showing::BannerPage: return "banner_page";
  }
  return "";
}

json AdsState(SampleAdProvider& p) {
  services::GameAdvert* c = services::GameAdvert::instance;
  json j = {{"mode", SampleAdProvider::ModeName(p.mode())},
            {"auto_close", p.autoClose()},
            {"off", c ? c->advertsOff() : true},
            {"ready", services::GameAdvert::IsRewardReady()},
            {"showing", ShowingName(p.showing())},
            {"banner", p.bannerVisible()},
            {"video_left", p.videoSecondsLeft()},
            {"rewards_given", DriverRewards()}};
  if (c) {
    j["score"] = c->advertVar;
    j["loaded_videos"] = c->rewardNum;
    j["interstitial_loaded"] = c->interstitial && c->interstitial->IsLoaded();
    j["cooling"] = c->isIntersCool;
  }
  return j;
}
}  // namespace

void AddServiceVerbs(eng::Driver& driver, SampleAdProvider& provider) {
  SampleAdProvider* p = &provider;
  // ads                               the state of the advertising
  // ads fill|fail|noshow|slow         what the sample provider does with every following load/show
  // ads off|on                        advertising off entirely, or back on (kept in the settings)
  // ads close | ads tap_banner        the player's close button / a tap on the banner
  // ads auto on|off                   full-screen adverts close by themselves (scripted runs)
  // ads reward NAME                   asks for a rewarded video for placement NAME
  // ads interstitial WEIGHT           an interstitial decision with that weight
  const char* usage =
      "ads [fill|fail|noshow|slow|off|on|close|tap_banner|auto on|auto off|reward NAME|interstitial WEIGHT]";
  driver.AddVerb("ads", usage, [p](const eng::DriverArgs& a) -> json {
    services::GameAdvert* c = services::GameAdvert::instance;
    if (a.empty()) return {{"ads", AdsState(*p)}};
    const std::string& op = a[0].text;
    SampleAdProvider::Mode mode;
    if (a.size() == 1 && SampleAdProvider::ParseMode(op, mode)) {
      p->SetMode(mode);
    } else if (a.size() == 1 && (op == "off" || op == "on")) {
      if (!c) throw eng::DriverError("there is no advertising controller");
      c->SetAdvertsOff(op == "off");
    } else if (a.size() == 1 && op == "close") {
      if (p->showing() == SampleAdProvider::Showing::None) throw eng::DriverError("no advert covers the screen");
      p->CloseShowing();
    } else if (a.size() == 1 && op == "tap_banner") {
      if (!p->bannerVisible()) throw eng::DriverError("no banner is showing");
      p->TapBanner();
    } else if (a.size() == 2 && op == "auto" && (a[1].text == "on" || a[1].text == "off")) {
      p->SetAutoClose(a[1].text == "on");
    } else if (a.size() == 2 && op == "reward") {
      std::string name = a[1].text;
      bool shown = services::GameAdvert::ShowRequestRewardBasedVideo(name, [name] { DriverRewards().push_back(name); });
      json j = {{"ads", AdsState(*p)}};
      j["shown"] = shown;
      return j;
    } else if (a.size() == 2 && op == "interstitial") {
      services::GameAdvert::IsShowInterstitial(eng::DriverInt(a[1]));
    } else {
      throw eng::DriverError(
          "ads takes fill, fail, noshow, slow, off, on, close, tap_banner, "
          "auto on|off, reward NAME or interstitial WEIGHT");
    }
    return {{"ads", AdsState(*p)}};
  });
  // analytics                         whether usage events are sent
  // analytics off|on                  for this run
  driver.AddVerb("analytics", "analytics [off|on]", [](const eng::DriverArgs& a) -> json {
    StatisticData* s = StatisticData::instance;
    if (!s) throw eng::DriverError("there is no analytics reporter");
    if (a.size() == 1 && (a[0].text == "off" || a[0].text == "on"))
      s->SetAnalyticsOff(a[0].text == "off");
    else if (!a.empty())
      throw eng::DriverError("analytics takes off or on");
    return {{"analytics", {{"off", s->analyticsOff()}, {"attribution_started", s->attributionStarted()}}}};
  });
}

void InstallServices(const std::string& dataDir, eng::Driver& driver) {
  auto ads = std::make_shared<SampleAdProvider>();
  eng::ads::AdsSdk::Install(ads);
  eng::ads::AnalyticsSdk::Install(std::make_shared<eng::ads::JsonLinesAnalytics>(dataDir + "/analytics.jsonl"));
  eng::ads::AttributionSdk::Install(std::make_shared<eng::ads::JsonLinesAttribution>(dataDir + "/attribution.jsonl"));

  eng::GameObject::Create("StatisticData")->AddComponent<StatisticData>();
  eng::GameObject::Create("GameAdvert")->AddComponent<services::GameAdvert>();
  AddServiceVerbs(driver, *ads);
}

ENG_RESETS("v", [] { DriverRewards().clear(); });
