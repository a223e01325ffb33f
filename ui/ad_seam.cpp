/*
 * Passes advert requests from the screens to one installed provider and keeps a log of
 * rewarded-video placements. Both live in function-local statics, built on first use. With no
 * provider, no reward is ready and interstitial calls do nothing.
 */
#include "ui/ad_seam.h"

#include "platform/core/log.h"

namespace {
std::unique_ptr<GameAdvert::Provider>& Current() {
  static std::unique_ptr<GameAdvert::Provider> p;
  return p;
}
std::vector<std::string>& RequestLog() {
  static std::vector<std::string> log;
  return log;
}
}  // namespace

void GameAdvert::SetProvider(std::unique_ptr<Provider> provider) { Current() = std::move(provider); }
GameAdvert::Provider* GameAdvert::provider() { return Current().get(); }

bool GameAdvert::IsRewardReady() { return Current() && Current()->IsRewardReady(); }

bool GameAdvert::ShowRequestRewardBasedVideo(const std::string& placement, std::function<void()> onReward) {
  // Logged before the readiness check, so refused requests are listed too; a refusal returns false
  // without calling onReward.
  RequestLog().push_back(placement);
  if (!IsRewardReady()) {
    eng::Log::Write("GameAdvert: no rewarded video ready for \"" + placement + "\"");
    return false;
  }
  Current()->ShowRequestRewardBasedVideo(placement, std::move(onReward));
  return true;
}

void GameAdvert::IsShowInterstitial(int weight) {
  if (Current()) Current()->IsShowInterstitial(weight);
}

const std::vector<std::string>& GameAdvert::Requests() { return RequestLog(); }
void GameAdvert::ClearRequests() { RequestLog().clear(); }
