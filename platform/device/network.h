#pragma once
// The device's internet reachability and opening an address in the browser or store.
#include <string>
#include <vector>

namespace eng {

class Network {
 public:
  // Settings-store key: 1 makes the game believe it is offline (for trying the no-connection notice).
  static constexpr const char* kPrefSimulateOffline = "device.offline";

  // False when offline is simulated (the setting or SetSimulatedOffline) or the machine has no
  // default route. Checked at most every two seconds; cheap to call every frame.
  static bool IsReachable();
  // Overrides the setting for this run (tests); Clear... goes back to the setting.
  static void SetSimulatedOffline(bool offline);
  static void ClearSimulation();
};

class Url {
 public:
  // Opens http, https, mailto and market addresses with the system's handler; other schemes are
  // refused with a log line. A headless run only records the address.
  static bool Open(const std::string& url);
  // Every address asked for, oldest first.
  static const std::vector<std::string>& Opened();
  static void ClearHistory();
};

}  // namespace eng
