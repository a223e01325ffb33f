#pragma once
// What the application itself does to the game: the "back" key, pausing when the window is left, and
// resuming. Screens push back handlers; the daily rollover and anything else that must run when the
// player returns listens for "resumed".
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The back key (Esc on the desktop). Handlers form a stack: the newest is asked first; a handler
// returns true when it acted (closed its dialog), false to let the next one below try.
class BackHandlers {
 public:
  using Handler = std::function<bool()>;
  // Returns an id for Remove.
  static int Push(Handler handler);
  static void Remove(int id);
  // Asks the handlers from the top; true when one of them acted.
  static bool HandleBack();
  static size_t Count();
  static void Clear();
};

// Application-level notifications.
class AppEvents {
 public:
  using Callback = std::function<void()>;
  // Called each time the player resumes the game after it was paused (the application resumed).
  static int OnResumed(Callback cb);
  // Called each time the game pauses because the window lost focus or was minimised.
  static int OnPaused(Callback cb);
  static void Remove(int id);
  static void NotifyResumed();
  static void NotifyPaused();
  // Forgets the listeners and a quit asked for.
  static void Clear();
  // The game asks to end (the player said yes to quitting): the window then reports itself closed,
  // so the run ends exactly as when the player closes the window.
  static void RequestQuit();
  static bool QuitRequested();
};

// The pause the window puts the game in when the player leaves it: game time stops (time scale 0)
// and sound is muted until Resume. What was set before (an advert's time scale 0, say) is put back.
//
// A screen with a pause panel of its own (a level in flight) can take the pause instead: the panels
// are asked first, newest first. The one that opens stops game time itself; the window then shows
// no overlay of its own and its taps and keys reach the panel. Sound stays muted until the panel
// closes (PanelClosed) or Resume is called.
class GamePause {
 public:
  // `reason` goes to the log ("focus lost", "minimised").
  static void Pause(const std::string& reason);
  // Ends the pause, restores sound (and time, unless a panel holds it: the panel keeps the game
  // stopped until the player leaves it), and tells the "resumed" listeners. Nothing when not paused.
  static void Resume();
  static bool IsPaused();
  // Forgets a pause without restoring anything (tests, the end of a run).
  static void Reset();

  // `open` opens the screen's pause panel and returns true, or returns false when the screen has
  // nothing to pause (the window's overlay shows then). Returns an id for RemovePanel.
  static int AddPanel(std::function<bool()> open);
  // A panel that holds the pause when it goes leaves it to the window's overlay (time stopped).
  static void RemovePanel(int id);
  // The panel that took the pause was closed by the player: the pause ends as Resume ends it.
  // Nothing when there is no pause or the window's overlay holds it.
  static void PanelClosed();
  // A pause that shows the window's overlay (no panel took it): taps and keys resume the game.
  static bool ShowsOverlay();
};

}  // namespace eng
