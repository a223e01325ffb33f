/*
 * Fixes the store address once during static initialisation; a non-empty environment variable wins
 * over the build define.
 */
#include "config/static_data.h"

#include <cstdlib>

std::string StaticData::ReadRateUrlSetting() {
  if (const char* env = std::getenv("PIXELSHOT_RATE_URL"); env && *env) return env;
#ifdef PIXELSHOT_RATE_URL
  return PIXELSHOT_RATE_URL;
#else
  return {};
#endif
}

const std::string StaticData::rateUrl = StaticData::ReadRateUrlSetting();
