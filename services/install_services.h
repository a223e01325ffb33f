#pragma once
// Puts the advertising and analytics services into the game: the desktop back-ends (the sample
// advertising provider, JSON-line files for analytics and attribution in the data folder), the
// analytics reporter and the advertising controller, and the driver's "ads" and "analytics" verbs.
// Called once at start-up, after the configuration service and before the screens open.
#include <string>

namespace eng {
class Driver;
}
namespace eng::ads {
class SampleAdProvider;
}

// `dataDir` is the folder the analytics and attribution files go to; the verbs go to `driver`.
void InstallServices(const std::string& dataDir, eng::Driver& driver);

// The driver verbs over a sample provider and the controller (docs in the .cpp); InstallServices
// adds them to the game's driver, tests to their own.
void AddServiceVerbs(eng::Driver& driver, eng::ads::SampleAdProvider& provider);
