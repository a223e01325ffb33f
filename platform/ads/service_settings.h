#pragma once
// Settings supplied with the build for the advertising and telemetry services: unit identifiers,
// keys, and the switches that turn the services off. Each is read from an environment variable
// when that is set and not empty, else from the settings store. Values are never logged.
#include <string>

namespace eng::ads {

// The text of a setting, or "" when neither the environment nor the store has it. A store entry
// holding an integer reads as its decimal text.
std::string ServiceSetting(const char* storeKey, const char* envName);

// A switch: "1", "true", "yes" or "on" (any case), or the integer 1, is on; anything else is off.
bool ServiceSwitch(const char* storeKey, const char* envName);

}  // namespace eng::ads
