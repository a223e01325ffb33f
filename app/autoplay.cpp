#include "app/autoplay.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/app.h"
#include "app/state_hash.h"
#include "config/game_config.h"
#include "game/play_field.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/window/app_events.h"
#include "platform/window/window.h"
#include "progress/user_data.h"
#include "screens/main_screen.h"
#include "screens/chest_screens.h"
#include "ui/ui_manager.h"
#include "weapons/weapon_controller.h"

namespace app {
namespace {
using nlohmann::json;
// How a player takes it in, in frames of the run.
constexpr int kReactMin = 12, kReactSpread = 18;  // from a button showing up to the tap
constexpr int kTapGap = 6;                        // between two taps
constexpr int kRetapWait = 120;                   // before the same button is tapped again
constexpr int kRetargetFrames = 9;                // a held weapon swings to another block
constexpr int kHoldFrames = 240;                  // a held finger lifts now and then
constexpr int kAdvertGlance = 60;                 // an advert is looked at before it is closed
constexpr int kUnknownWait = 120;                 // a screen the player does not know, before leaving it
constexpr int kLongWait = 1200;                   // any screen on top this long is left as an unknown one
constexpr int kElementsEvery = 3;                 // the clickable elements are looked at again

// The chances a player takes a video for a reward.
constexpr double kClaimWeapon = 0.5, kTripleGold = 0.3, kMoreKeys = 0.3, kMoreChests = 0.3, kRelive = 0.3,
                 kTryOut = 0.5;

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint64_t Now() { return eng::Time::frameCount(); }

std::string Quote(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string LastName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

// A whole key of /proc/self/status in MB ("VmRSS", "VmHWM"); -1 when it cannot be read.
double StatusMb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line, want = std::string(field) + ":";
  while (std::getline(f, line))
    if (line.rfind(want, 0) == 0) return std::strtod(line.c_str() + want.size(), nullptr) / 1024.0;
  return -1;
}

std::string Mb(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}
}  // namespace

Autoplay::Autoplay(App& app, Settings settings) : app_(app), s_(settings), rng_(settings.seed ^ 0x5eed0fa11ull) {}

bool Autoplay::CanPlay(std::string& why) const {
  for (const char* verb : {"press", "move", "release", "click", "ui", "back"})
    if (!app_.driver().HasVerb(verb)) {
      why = "autoplay needs the game's pointer and interface (this run has no \"" + std::string(verb) + "\")";
      return false;
    }
  return true;
}

// ------------------------------------------------------------------------------------- the store

Autoplay::Stored Autoplay::ReadStored() {
  Stored s;
  s.gold = UserData::GetGold();
  s.keys = UserData::GetKey();
  s.weapons = ConfigTables::OwnedWeaponIds();
  s.level = UserData::GetRecentLevel();
  return s;
}

std::string Autoplay::StoredLine(const Stored& s) {
  std::string w;
  for (int id : s.weapons) w += (w.empty() ? "" : ",") + std::to_string(id);
  return "stored gold=" + s.gold + " keys=" + std::to_string(s.keys) + " weapons=" + (w.empty() ? "-" : w) +
         " level=" + std::to_string(s.level);
}

// ------------------------------------------------------------------------------------ plumbing

json Autoplay::Command(const std::string& line) {
  json r = json::parse(app_.driver().RunLine(line), nullptr, false);
  if (r.is_discarded() || !r.is_object()) return json::object();
  if (!r.value("ok", false))
    eng::Log::Write("autoplay: \"" + line + "\" refused: " + r.value("error", std::string("?")));
  return r;
}

uint64_t Autoplay::Draw(uint64_t n) { return n ? SplitMix(rng_) % n : 0; }
bool Autoplay::Chance(double p) { return static_cast<double>(Draw(1000000)) < p * 1000000.0; }

void Autoplay::Emit(const std::string& line) {
  if (out_) out_(line);
}

void Autoplay::Finish(int status, const std::string& message) {
  if (finished_) return;
  finished_ = true;
  status_ = status;
  message_ = message;
  finalRss_ = RssMb();
}

void Autoplay::Interrupt(const std::string& why) {
  Finish(kInterrupted, "autoplay: " + why + " during level " + std::to_string(UserData::GetRecentLevel()));
}

double Autoplay::RssMb() const { return StatusMb("VmRSS"); }

// ----------------------------------------------------------------------------------- the pointer

eng::Vec2 Autoplay::FingerFor(int style, eng::Vec2 weapon, eng::Vec2 target) {
  eng::Vec2 d = target - weapon;
  if (d.Length() < 1e-3f) d = {0, 1};
  if (style == 1) return weapon - d * 0.2f;
  return weapon - d.Normalized() * 1.2f;
}

void Autoplay::Press(eng::Vec2 p) {
  char b[64];
  std::snprintf(b, sizeof b, "press %.3f %.3f", p.x, p.y);
  Command(b);
  hand_ = Hand::Down;
  handFrames_ = 0;
}

void Autoplay::MoveTo(eng::Vec2 p) {
  char b[64];
  std::snprintf(b, sizeof b, "move %.3f %.3f", p.x, p.y);
  Command(b);
}

void Autoplay::Release() {
  if (hand_ != Hand::Down) return;
  Command("release");
  hand_ = Hand::Up;
  holdStyle_ = -1;
  // The lift is seen by the next frame; nothing is pressed in the same breath.
  lastTap_ = std::max(lastTap_, Now());
}

// ---------------------------------------------------------------------------------- the run

void Autoplay::Begin() {
  startFrame_ = levelStart_ = Now();
  stored_ = ReadStored();
  if (s_.progressLines) Emit(StoredLine(stored_));
}

void Autoplay::BeforeFrame() {
  if (finished_) return;
  if (eng::GamePause::ShowsOverlay()) {
    // The window lost the focus away from a level and the game waits for the player to come back
    // and tap it: so does this player, through the window's own handling of a click. (During a
    // level the pause panel shows instead, and is answered like any screen: HandleMain.)
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    eng::Window::HandleEvent(e);
    eng::Log::Write("autoplay: frame " + std::to_string(eng::Time::frameCount()) + " tap the paused window");
    return;
  }
  if (s_.leaveEvery > 0 && !eng::GamePause::IsPaused() && Now() > startFrame_ &&
      (Now() - startFrame_) % static_cast<uint64_t>(s_.leaveEvery) == 0) {
    // The player looks away (another window takes the focus) and comes back to whatever pause that
    // left: the window's overlay, or during a level the pause panel.
    Release();
    eng::Log::Write("autoplay: frame " + std::to_string(Now()) + " leave the window");
    eng::Window::SimulateFocusLost();
    return;
  }
  if (HandleAdvert()) return;
  int top = TopScreen();
  OnScreen(top);
  if (top == static_cast<int>(ScreenId::UI_Main))
    HandleMain();
  else {
    Release();
    HandleDialog(top);
  }
}

int Autoplay::TopScreen() {
  // The screen drawn above the others (each opening raises its screen to the last place), which is
  // what the player sees and taps; the wallet bar rides along with the screens and is not one of them.
  UIManager* ui = UIManager::Instance();
  int top = static_cast<int>(UIManager::CurUIID()), topIndex = -1;
  if (!ui) return top;
  for (int i = 0; i < UIManager::kScreenCount; ++i) {
    if (static_cast<ScreenId>(i) == ScreenId::UI_Gold) continue;
    eng::GameObject* o = ui->findUi(static_cast<ScreenId>(i));
    if (o && o->activeInHierarchy() && o->GetSiblingIndex() > topIndex) {
      top = i;
      topIndex = o->GetSiblingIndex();
    }
  }
  return top;
}

void Autoplay::OnScreen(int screen) {
  if (screen == screen_) return;
  screen_ = screen;
  screenSince_ = Now();
  seenAt_.clear();
  decisions_.clear();
  picks_.clear();
  elementsFresh_ = false;
}

void Autoplay::AfterFrame() {
  if (finished_) return;
  Stored now = ReadStored();
  if (!(now == stored_)) {
    stored_ = now;
    if (s_.progressLines) Emit(StoredLine(now));
  }
  PlayField* g = PlayField::instance;
  bool success = g && g->isSuccess;
  if (success && !wasSuccess_ && g->m_level_ID != countedLevel_) CountLevel();
  wasSuccess_ = success;
  if (finished_) return;

  if (draining_ && g && g->isStart && !g->isSuccess && g->m_level_ID != countedLevel_ &&
      TopScreen() == static_cast<int>(ScreenId::UI_Main) && adShowing_ == "none") {
    // The rewards of the last level are paid and the next one waits: the run is complete.
    Release();
    finalRss_ = RssMb();
    finished_ = true;
    return;
  }
  if (Now() - levelStart_ > static_cast<uint64_t>(s_.levelFrames)) {
    int level = UserData::GetRecentLevel();
    std::string open;
    if (UIManager* ui = UIManager::Instance())
      for (int i = 0; i < UIManager::kScreenCount; ++i)
        if (eng::GameObject* o = ui->findUi(static_cast<ScreenId>(i)); o && o->activeSelf())
          open += std::string(open.empty() ? "" : " ") + ScreenIdName(static_cast<ScreenId>(i));
    std::string where = std::string("on top ") + ScreenIdName(static_cast<ScreenId>(TopScreen())) + ", current " +
                        ScreenIdName(UIManager::CurUIID()) + ", open: " + open +
                        (adShowing_ != "none" ? ", advert " + adShowing_ : "") + ", " +
                        std::to_string(g ? g->LiveBlockCount() : 0) + " blocks left, weapon " +
                        std::to_string(UserData::GetRecentWeapon());
    if (draining_)
      Finish(kStuck, "autoplay: after level " + std::to_string(countedLevel_) +
                         " the game did not reach the next level within " + std::to_string(s_.levelFrames) +
                         " frames (" + where + ")");
    else
      Finish(kStuck, "autoplay: level " + std::to_string(level) + " did not end within " +
                         std::to_string(s_.levelFrames) + " frames (" + where + ")");
  }
}

void Autoplay::CountLevel() {
  PlayField* g = PlayField::instance;
  int level = g->m_level_ID;
  bool challenge = g->IsChallenge();
  int live = g->LiveBlockCount();
  const char* how;
  if (!challenge && live == 0) {
    ++won_;
    how = "won";
  } else if (challenge && g->challengeTime <= 0) {
    ++timedOut_;
    how = "timed_out";
  } else {
    char b[200];
    std::snprintf(b, sizeof b, "autoplay: level %d (%s) ended with %d blocks left and %.2f s on the clock", level,
                  challenge ? "challenge" : "normal", live, g->challengeTime);
    Finish(kBadEnding, b);
    return;
  }
  ++played_;
  countedLevel_ = level;
  uint64_t frames = Now() - levelStart_;
  levelStart_ = Now();
  double rss = RssMb();
  if (played_ == kWarmupLevels) warmRss_ = rss;
  if (s_.progressLines)
    Emit("level " + std::to_string(level) + (challenge ? " challenge " : " normal ") + how +
         " frames=" + std::to_string(frames) + " rss_mb=" + Mb(rss));
  if (s_.levels > 0 && played_ >= s_.levels) draining_ = true;
}

std::string Autoplay::Summary() const {
  Stored s = ReadStored();
  std::string w;
  for (int id : s.weapons) w += (w.empty() ? "" : ",") + std::to_string(id);
  double final = finalRss_ >= 0 ? finalRss_ : RssMb();
  double warm = warmRss_ >= 0 ? warmRss_ : final;
  StateDigest d = DigestState(app_.dataDir() + "/progress.db");
  return "autoplay levels=" + std::to_string(played_) + " won=" + std::to_string(won_) +
         " timed_out=" + std::to_string(timedOut_) + " final_level=" + std::to_string(s.level) + " gold=" + s.gold +
         " keys=" + std::to_string(s.keys) + " weapons=" + (w.empty() ? "-" : w) +
         " frames=" + std::to_string(Now() - startFrame_) + " rss_peak_mb=" + Mb(StatusMb("VmHWM")) +
         " rss_warm_mb=" + Mb(warm) + " rss_final_mb=" + Mb(final) + " hash=" + d.hash;
}

// ---------------------------------------------------------------------------------- the screens

const std::vector<Autoplay::Element>& Autoplay::Elements(const std::string& prefix) {
  if (elementsFresh_ && Now() - elementsAt_ < kElementsEvery) return elements_;
  elements_.clear();
  json r = Command("ui");
  for (const json& e : r.value("elements", json::array())) {
    std::string path = e.value("path", "");
    if (path.rfind(prefix, 0) != 0) continue;
    elements_.push_back({path});
  }
  elementsAt_ = Now();
  elementsFresh_ = true;
  return elements_;
}

const Autoplay::Element* Autoplay::Find(const std::string& name) const {
  for (const Element& e : elements_)
    if (LastName(e.path) == name) return &e;
  return nullptr;
}

std::vector<const Autoplay::Element*> Autoplay::FindAll(const std::string& namePart) const {
  std::vector<const Element*> out;
  for (const Element& e : elements_)
    if (LastName(e.path).rfind(namePart, 0) == 0) out.push_back(&e);
  return out;
}

bool Autoplay::ClickWhenSeen(const Element& e) {
  auto it = seenAt_.find(e.path);
  if (it == seenAt_.end()) {
    seenAt_[e.path] = Now() + kReactMin + Draw(kReactSpread);
    return false;
  }
  if (Now() < it->second) return false;
  return ClickPath(e.path);
}

bool Autoplay::ClickPath(const std::string& path) {
  if (hand_ == Hand::Down) {
    Release();
    return false;
  }
  if (Now() < lastTap_ + kTapGap) return false;
  json r = Command("click " + Quote(path));
  eng::Log::Write("autoplay: frame " + std::to_string(Now()) + " tap " + path);
  lastTap_ = Now();
  elementsFresh_ = false;
  decisions_.clear();
  seenAt_[path] = Now() + kRetapWait;  // the game is given a moment to answer before the same tap again
  picks_.clear();
  return r.value("ok", false);
}

bool Autoplay::Decide(const std::string& what, double p) {
  auto it = decisions_.find(what);
  if (it != decisions_.end()) return it->second;
  return decisions_[what] = Chance(p);
}

bool Autoplay::VideoReady() { return ads_.is_object() && ads_.value("ready", false); }

bool Autoplay::HandleAdvert() {
  ads_ = app_.driver().HasVerb("ads") ? Command("ads").value("ads", json::object()) : json::object();
  std::string showing = ads_.value("showing", std::string("none"));
  if (showing != adShowing_) {
    adShowing_ = showing;
    screen_ = -1;  // whatever is under it is looked at afresh afterwards
    OnScreen(-2);
  }
  if (showing == "none") return false;
  Release();
  // The player looks at it for a moment, and waits for a video to pay, then closes it.
  if (Now() - screenSince_ < kAdvertGlance) return true;
  if (showing == "rewarded" && ads_.value("video_left", 0.0) > 0) return true;
  const char* view = showing == "interstitial" ? "SampleAds/Interstitial/"
                     : showing == "rewarded"   ? "SampleAds/Rewarded/"
                                               : "SampleAds/BannerPage/";
  Elements(view);
  const Element* close = Find("Close_Btn");
  if (!close) close = Find("Back_Btn");
  if (close)
    ClickWhenSeen(*close);
  else if (Now() - screenSince_ > kLongWait && Now() >= lastTap_ + kUnknownWait) {
    Command("back");
    lastTap_ = Now();
  }
  return true;
}

void Autoplay::HandleMain() {
  MainScreen* m = MainScreen::instance;
  PlayField* g = PlayField::instance;
  if (m && Shown(m->m_Quit_Obj)) {
    // The back key on the home view asked whether to quit: this player stays.
    Release();
    Elements("Canvas/");
    if (const Element* e = Find("m_QuitNo_Btn")) ClickWhenSeen(*e);
    return;
  }
  if (m && m->isPaused) {
    // The level stands under the pause panel (the window was left): go on with it.
    Release();
    Elements("Canvas/");
    if (const Element* e = Find("m_Resume_Btn")) ClickWhenSeen(*e);
    return;
  }
  bool home = m && Shown(m->m_StartGame_Btn_Obj);
  bool challengeWaits = g && Shown(g->m_StartChallengeGame_Btn_Obj);
  if (home || challengeWaits) {
    Release();
    Elements("Canvas/");
    const Element* e = Find(home ? "m_StartGame_Btn_Obj" : "m_StartChallengeGame_Btn_Obj");
    if (e) ClickWhenSeen(*e);
    return;
  }
  Play();
}

bool Autoplay::PickTarget(eng::Vec2& out) {
  PlayField* g = PlayField::instance;
  if (!g || !g->m_Enemy_Tra) return false;
  std::vector<eng::Vec2> live, reachable;
  eng::Vec2 w = g->weaponObj ? g->weaponObj->transform().position().xy() : eng::Vec2{0, -3.2f};
  for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i) {
    eng::GameObject* b = g->m_Enemy_Tra->GetChild(i);
    if (b->destroyed() || !b->activeSelf()) continue;
    eng::Vec2 p = b->transform().position().xy();
    live.push_back(p);
    // Blocks the weapon cannot turn to are left for last.
    if (WeaponController::IsInAimCone(NumberForms::Angle360({0, 1, 0}, eng::Vec3(p - w)))) reachable.push_back(p);
  }
  const std::vector<eng::Vec2>& pool = reachable.empty() ? live : reachable;
  if (pool.empty()) return false;
  out = pool[Draw(pool.size())];
  return true;
}

void Autoplay::Play() {
  PlayField* g = PlayField::instance;
  WeaponController* w = g && g->weaponObj ? g->weaponObj->GetComponent<WeaponController>() : nullptr;
  if (!w || !w->gameObject()->activeInHierarchy() || WeaponController::IsInputBlocked()) {
    Release();
    return;
  }
  int style = static_cast<int>(WeaponController::AimStyle(w->weaponType));
  if (style < 0 || (hand_ == Hand::Down && holdStyle_ != style)) {
    Release();  // a weapon that takes no aim, or another weapon in the hand
    return;
  }
  eng::Vec2 at = w->transform().position().xy();
  if (hand_ == Hand::Up) {
    if (Now() < lastTap_ + 2) return;
    if (style != 0) {
      // Released shots wait for the reload bar: a shot into the cool-down fires nothing.
      if (Now() < nextShot_ || w->curBulletNum <= 0 || w->launch_interval > 0) return;
    }
    Press({kAimPressX, kAimPressY});
    holdStyle_ = style;
    return;
  }
  ++handFrames_;
  eng::Vec2 target;
  if (style == 0) {
    if ((handFrames_ == 1 || handFrames_ % kRetargetFrames == 0) && PickTarget(target))
      MoveTo(FingerFor(0, at, target));
    if (handFrames_ >= kHoldFrames) Release();
    return;
  }
  if (handFrames_ == 1) {
    if (!PickTarget(target)) {
      Release();
      return;
    }
    MoveTo(FingerFor(style, at, target));
  } else if (handFrames_ >= 3) {
    Release();
    nextShot_ = Now() + 2 + Draw(4);
  }
}

void Autoplay::HandleDialog(int screen) {
  ScreenId id = static_cast<ScreenId>(screen);
  const std::string name = ScreenIdName(id);
  Elements("Canvas/" + name + "/");
  auto click = [&](const char* n) {
    if (const Element* e = Find(n)) {
      ClickWhenSeen(*e);
      return true;
    }
    return false;
  };
  // One of several alike (chests): the same pick until it is tapped.
  auto clickOneOf = [&](const std::vector<const Element*>& all, const char* what) {
    if (all.empty()) return false;
    std::string& pick = picks_[what];
    const Element* chosen = nullptr;
    for (const Element* e : all)
      if (e->path == pick) chosen = e;
    if (!chosen) {
      chosen = all[Draw(all.size())];
      pick = chosen->path;
    }
    ClickWhenSeen(*chosen);
    return true;
  };
  bool ready = VideoReady();
  switch (id) {
    case ScreenId::UI_Loading:
    case ScreenId::UI_Prompt: break;  // they go by themselves
    case ScreenId::UI_Result:
      if (Find("m_Clam_Btn") && ready && Decide("claim", kClaimWeapon)) {
        click("m_Clam_Btn");
      } else if (!click("m_GlveUp_Btn") && !Find("m_Clam_Btn")) {
        if (Find("m_DoubleDraw_Btn") && ready && Decide("triple", kTripleGold))
          click("m_DoubleDraw_Btn");
        else if (!click("m_DrawAward_Btn") && !click("m_OpenGift_Btn"))
          click("m_Next_Btn");
      }
      break;
    case ScreenId::UI_OpenGift: {
      KeyChestScreen* gift = KeyChestScreen::instance;
      if (gift && Shown(gift->m_Bottom_Tra_0)) {
        // Keys in hand: open a chest.
        clickOneOf(FindAll("Gift_"), "chest");
      } else if (Find("m_FreeAddKey_Btn") && ready && Decide("keys", kMoreKeys)) {
        click("m_FreeAddKey_Btn");
      } else {
        click("m_Return_Btn");
      }
      break;
    }
    case ScreenId::UI_OpenGift_2: {
      std::vector<const Element*> free = FindAll("Gift_"), paid = FindAll("m_FreeOpen_Btn");
      if (!free.empty())
        clickOneOf(free, "chest");
      else if (!paid.empty() && ready && Decide("more", kMoreChests))
        clickOneOf(paid, "paid");
      else
        click("m_Return_Btn_Obj");
      break;
    }
    case ScreenId::UI_Relive: {
      int level = UserData::GetRecentLevel();
      const Element* relive = Find("m_Relive_Btn_Obj");
      if (relive && ready && relivedLevel_ != level && Decide("relive", kRelive)) {
        if (ClickWhenSeen(*relive)) relivedLevel_ = level;  // one more go per challenge at most
      } else if (!click("m_NoThanks_Btn_Obj")) {
        click("m_Skip_Btn_Obj");
      }
      break;
    }
    case ScreenId::UI_Gain: click("m_Return_Btn"); break;
    case ScreenId::UI_Rate:
      click("m_Retrun_Btn_Obj");  // later: the rating page is not for a run that plays itself
      break;
    case ScreenId::UI_TryOut:
      if (!(Find("m_FreeGet_Btn") && Decide("try", kTryOut) && click("m_FreeGet_Btn"))) click("m_Return_Btn");
      break;
    case ScreenId::UI_Network: click("m_Refresh_Btn_Obj"); break;
    default: HandleUnknown(screen); return;
  }
  if (Now() - screenSince_ > kLongWait) HandleUnknown(screen);
}

void Autoplay::HandleUnknown(int screen) {
  // A screen this player does not know: look at it, then leave by its own way back.
  if (Now() - screenSince_ < kUnknownWait) return;
  for (const Element& e : elements_) {
    std::string n = LastName(e.path);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* way : {"return", "retrun", "close", "back", "nothanks", "skip"})
      if (n.find(way) != std::string::npos) {
        ClickWhenSeen(e);
        return;
      }
  }
  if (Now() >= lastTap_ + kUnknownWait) {
    Command("back");
    lastTap_ = Now();
  }
  (void)screen;
}

}  // namespace app
