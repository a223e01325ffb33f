/*
 * Resolves every lookup to plain text, environment before store, so the switch test is one
 * lower-cased comparison whichever source answered.
 */
#include "platform/ads/service_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/store/settings_store.h"

namespace eng::ads {

std::string ServiceSetting(const char* storeKey, const char* envName) {
  if (envName)
    if (const char* v = std::getenv(envName); v && *v) return v;
  switch (Prefs::TypeOf(storeKey)) {
    case PrefType::Text: return Prefs::GetString(storeKey);
    // An integer 1 becomes "1", which ServiceSwitch takes as on; 2 becomes "2" and counts as off.
    case PrefType::Int: return std::to_string(Prefs::GetInt(storeKey));
    default: return "";
  }
}

bool ServiceSwitch(const char* storeKey, const char* envName) {
  std::string v = ServiceSetting(storeKey, envName);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return v == "1" || v == "true" || v == "yes" || v == "on";
}

}  // namespace eng::ads
