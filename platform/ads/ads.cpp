/*
 * Holds the one installed advertising SDK and shares its ownership; the plain pointer from Current
 * must not be kept across an Install, which may destroy its target.
 */
#include "platform/ads/ads.h"

#include "platform/core/process_state.h"
#include "platform/ui/canvas.h"

namespace eng::ads {

namespace {
std::shared_ptr<AdsSdk>& Installed() {
  static std::shared_ptr<AdsSdk> sdk;
  return sdk;
}
}  // namespace

AdSize AdSize::FullWidthAdaptive() { return {Canvas::kReferenceWidth, 0.f, true}; }

AdsSdk* AdsSdk::Current() { return Installed().get(); }
void AdsSdk::Install(std::shared_ptr<AdsSdk> sdk) { Installed() = std::move(sdk); }

}  // namespace eng::ads

ENG_RESETS("sdk", [] { eng::ads::AdsSdk::Install(nullptr); });
