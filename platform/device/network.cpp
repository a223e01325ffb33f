/*
 * Answers whether the network looks reachable and hands addresses to the system to open.
 * IsReachable asks the simulation override first, then the stored setting, and only then the
 * routing check, whose result is kept for a while in shared state. Url::Open filters by scheme,
 * records the address and passes it to SDL, except when there is no window or the run is headless.
 */
#include "platform/device/network.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/store/settings_store.h"
#include "platform/window/window.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace eng {
namespace {
// Has three states: empty leaves the choice to the setting, true forces offline, and false skips
// the setting and forces online.
std::optional<bool> g_simulated;
std::vector<std::string> g_opened;
bool g_lastRoute = true;
std::chrono::steady_clock::time_point g_checkedAt;
bool g_checked = false;

// A default route on a real interface: the kernel's IPv4 and IPv6 routing tables.
bool HasDefaultRoute() {
#ifdef __EMSCRIPTEN__
  return web::Online();  // in a browser: whether it says it is online
#endif
  std::ifstream v4("/proc/net/route");
  if (v4) {
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
      std::istringstream ss(line);
      std::string iface, dest;
      // The second column is the destination in hexadecimal, all zeros for a default route.
      // Loopback does not count, since it leads nowhere outside the machine.
      if (ss >> iface >> dest && dest == "00000000" && iface != "lo") return true;
    }
  }
  std::ifstream v6("/proc/net/ipv6_route");
  if (v6) {
    std::string line;
    while (std::getline(v6, line)) {
      std::istringstream ss(line);
      std::string dest, plen;
      ss >> dest >> plen;
      // The interface name is the last column, so the loop reads through to the end of the line
      // and keeps the final word.
      std::string last, tok;
      while (ss >> tok) last = tok;
      if (dest == std::string(32, '0') && plen == "00" && last != "lo") return true;
    }
  }
  // No routing tables to read (not Linux): assume the best.
  return !v4 && !v6;
}
}  // namespace

bool Network::IsReachable() {
  if (g_simulated) return !*g_simulated;
  if (Prefs::GetInt(kPrefSimulateOffline, 0) == 1) return false;
  auto now = std::chrono::steady_clock::now();
  // g_checked forces the first check, as g_checkedAt holds no real moment until then.
  if (!g_checked || now - g_checkedAt > std::chrono::seconds(2)) {
    g_lastRoute = HasDefaultRoute();
    g_checkedAt = now;
    g_checked = true;
  }
  return g_lastRoute;
}

void Network::SetSimulatedOffline(bool offline) { g_simulated = offline; }
void Network::ClearSimulation() { g_simulated.reset(); }

bool Url::Open(const std::string& url) {
  auto scheme = url.substr(0, url.find(':'));
  // Without a colon, substr returns the whole text, so a bare "http" would pass as a scheme if the
  // colon were not tested too.
  bool allowed = url.find(':') != std::string::npos &&
                 (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market");
  if (!allowed) {
    Log::Write("Url: refused to open \"" + url + "\" (not a web, mail or store address)");
    return false;
  }
  // Recorded after the scheme test but before the open, so a refused address is absent while one
  // that SDL fails to open is present.
  g_opened.push_back(url);
  if (!Window::IsOpen() || Window::IsHeadless()) {
    Log::Write("Url: headless, not opening " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Write("Url: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

const std::vector<std::string>& Url::Opened() { return g_opened; }
void Url::ClearHistory() { g_opened.clear(); }

}  // namespace eng

// Clearing g_checked makes the next IsReachable that gets as far as the routes look afresh instead
// of reusing a result from before the reset.
ENG_RESETS("g_simulated g_opened g_lastRoute g_checkedAt g_checked", [] {
  eng::Network::ClearSimulation();
  eng::g_opened.clear();
  eng::g_lastRoute = true;
  eng::g_checkedAt = {};
  eng::g_checked = false;
});
