/*
 * Keeps lists of callbacks for the back key, for pausing and resuming, and for pause panels,
 * together with the quit and pause flags. A pause is offered to the panels first; if none takes
 * it, game time is stopped here, and in both cases sound is muted and the pause listeners run.
 * Resuming reverses this and runs the resume listeners. The lists draw their ids from one counter,
 * so an id given out by one list does not match an entry of another.
 */
#include "platform/window/app_events.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"

namespace eng {
namespace {
struct Entry {
  int id;
  std::function<bool()> fn;
};
std::vector<Entry>& Backs() {
  static std::vector<Entry> v;
  return v;
}
struct Listener {
  int id;
  bool resumed;
  std::function<void()> fn;
};
std::vector<Listener>& Listeners() {
  static std::vector<Listener> v;
  return v;
}
int g_nextId = 1;
bool g_quit = false;

bool g_paused = false;
// Holds a meaningful value only while the overlay has the pause; a panel restores game time
// itself.
float g_savedScale = 1.f;
struct Panel {
  int id;
  std::function<bool()> open;
};
std::vector<Panel>& Panels() {
  static std::vector<Panel> v;
  return v;
}
int g_holder = 0;  // the panel that took the pause, 0 when the overlay holds it

void Notify(bool resumed) {
  // Copy first: a listener may add or remove listeners.
  std::vector<std::function<void()>> fns;
  for (auto& l : Listeners())
    if (l.resumed == resumed) fns.push_back(l.fn);
  for (auto& f : fns)
    if (f) f();
}
}  // namespace

int BackHandlers::Push(Handler handler) {
  int id = g_nextId++;
  Backs().push_back({id, std::move(handler)});
  return id;
}

void BackHandlers::Remove(int id) {
  auto& v = Backs();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Entry& e) { return e.id == id; }), v.end());
}

bool BackHandlers::HandleBack() {
  // Walk a copy from the top: a handler may push or remove handlers.
  std::vector<Entry> copy = Backs();
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    // A handler asked earlier in this walk may have removed this one, so the live list is searched
    // by id before the call. Handlers pushed during the walk are not in the copy and wait for the
    // next back key.
    bool stillThere = std::any_of(Backs().begin(), Backs().end(), [&](const Entry& e) { return e.id == it->id; });
    if (stillThere && it->fn && it->fn()) return true;
  }
  return false;
}

size_t BackHandlers::Count() { return Backs().size(); }
void BackHandlers::Clear() { Backs().clear(); }

int AppEvents::OnResumed(Callback cb) {
  int id = g_nextId++;
  Listeners().push_back({id, true, std::move(cb)});
  return id;
}
int AppEvents::OnPaused(Callback cb) {
  int id = g_nextId++;
  Listeners().push_back({id, false, std::move(cb)});
  return id;
}
void AppEvents::Remove(int id) {
  auto& v = Listeners();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Listener& l) { return l.id == id; }), v.end());
}
void AppEvents::NotifyResumed() { Notify(true); }
void AppEvents::NotifyPaused() { Notify(false); }
void AppEvents::Clear() {
  Listeners().clear();
  g_quit = false;
}
void AppEvents::RequestQuit() {
  if (!g_quit) Log::Write("App: quit asked for");
  g_quit = true;
}
bool AppEvents::QuitRequested() { return g_quit; }

void GamePause::Pause(const std::string& reason) {
  // Losing focus and then being minimised pauses twice. A second pass would save the time scale 0
  // that the first one set, and Resume would then put back 0.
  if (g_paused) return;
  // Set before the panels are asked, so that a Pause called while one opens returns at once.
  g_paused = true;
  g_holder = 0;
  // Ask a copy, newest first: opening a panel may add or remove panels.
  std::vector<Panel> panels = Panels();
  for (auto it = panels.rbegin(); it != panels.rend() && !g_holder; ++it)
    if (it->open && it->open()) g_holder = it->id;
  if (!g_holder) {
    g_savedScale = Time::timeScale();
    Time::setTimeScale(0.f);
  }
  Audio::SetMuted(true);
  Log::Write("Window: paused (" + reason + (g_holder ? "), the game's pause panel shows" : ")"));
  AppEvents::NotifyPaused();
}

void GamePause::Resume() {
  if (!g_paused) return;
  // Cleared before the listeners run, so they see the game as running and may pause it anew.
  g_paused = false;
  // Someone may have set the time scale meanwhile (an advert closing): only undo our own stop. A
  // panel's stop is the panel's to undo.
  if (!g_holder && Time::timeScale() == 0.f) Time::setTimeScale(g_savedScale);
  g_holder = 0;
  Audio::SetMuted(false);
  Log::Write("Window: resumed");
  AppEvents::NotifyResumed();
}

bool GamePause::IsPaused() { return g_paused; }

void GamePause::Reset() {
  g_paused = false;
  g_savedScale = 1.f;
  g_holder = 0;
}

int GamePause::AddPanel(std::function<bool()> open) {
  int id = g_nextId++;
  Panels().push_back({id, std::move(open)});
  return id;
}

void GamePause::RemovePanel(int id) {
  auto& v = Panels();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Panel& p) { return p.id == id; }), v.end());
  if (g_paused && g_holder == id) {
    g_holder = 0;
    // The departing panel has usually stopped time, so a scale of 0 is saved as 1; otherwise
    // Resume would leave the game frozen. A scale still above 0, say 0.5, is kept as it is.
    g_savedScale = Time::timeScale() > 0.f ? Time::timeScale() : 1.f;
    Time::setTimeScale(0.f);
  }
}

void GamePause::PanelClosed() {
  // Without a holder this does nothing, so closing a panel the player opened by hand ends no
  // pause.
  if (g_paused && g_holder) Resume();
}

bool GamePause::ShowsOverlay() { return g_paused && !g_holder; }

}  // namespace eng

ENG_RESETS("v g_nextId g_quit g_paused g_savedScale g_holder", [] {
  eng::BackHandlers::Clear();
  eng::GamePause::Reset();
  eng::Listeners().clear();
  eng::g_quit = false;
});
