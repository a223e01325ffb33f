#pragma once
// The game's page in a web browser (WebAssembly builds only): the frame loop on the browser's
// animation frames, the driver's lines from window.pixelshot.driver(), the data folder kept in
// IndexedDB, what a hidden page does, the files fetched late and the browser's back button (the
// page hands it to the game as the back key). The page's side is web/page.js.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

namespace eng::web {

// Calls `tick` on every animation frame of the page, from now on; does not return (the browser
// owns the loop from here).
[[noreturn]] void RunOnAnimationFrames(std::function<void()> tick);
void StopFrames();

// The page was opened with ?driven: the game advances only through driver commands, 1/60 s a
// frame, as a headless scripted run does.
bool Driven();

// The next line handed to window.pixelshot.driver(), false when none waits.
bool TakeDriverLine(std::string& line);
// The reply to the line taken last; the page's promise settles at EndTick.
void Reply(const std::string& reply);

// After the frame's work: when the progress store (progress.db and its side files) changed, starts
// copying it to IndexedDB, and the replies of the frame settle once that copy is over (so what a
// reply reported is stored); the page copies the folder's other files (log, analytics) only now
// and then (web/storage.js).
void EndTick(const std::string& dataDir);

// Copies the data folder to IndexedDB now (the page is being hidden or closed).
void SyncNow();

// Whether the page keeps the progress in the browser's storage: `problem` says why not ("" while it
// does: another tab has the game, the storage refused a write, was cleared or is full, or the save
// could not be read at the start), `noticeKey` the language text that tells the player.
struct StorageState {
  std::string problem;
  std::string noticeKey;
};
const StorageState& Storage();

// The game's language name ("English", ...), for the page's own messages.
void SetLanguageSource(std::function<std::string()> language);

// The game's first frame (its start-up screen) is on the canvas: the page's own loading screen goes.
void AnnounceShown();
// The game has started (its start-up slices are done): window.pixelshot.ready resolves.
void AnnounceReady();
// The start failed (a broken configuration file, say): the page shows why.
void AnnounceFailure(const std::string& message);
// The home screen shows for the first time: window.pixelshot.home resolves, and the page keeps
// what this visit fetched for offline play.
void AnnounceHome();

// The files the page fetches only when the game first wants them (its sounds and music, the CJK
// faces), as LateFiles: the game asks the page for one, and the page says when it has written it.
void ExpectLateFiles();

// Hidden page: `onHidden` runs when the page is hidden (another tab, the home button, a locked
// screen); the data folder is copied out at the same moment, once the page is watched.
void OnPageHidden(std::function<void()> onHidden);
// Starts watching for the page being hidden. Only once the game's window is made: SDL's window,
// when it is made again for its renderer, takes every listener of that kind off the page.
void WatchPageVisibility();

// The browser's clock, in milliseconds.
double NowMs();
// The time one game frame took (scene and drawing), for the page's frame timer.
void RecordFrameTime(double ms);

// Vibration through navigator.vibrate where the browser has it and the player has tapped the page
// (the browser refuses it before); false otherwise.
bool Vibrate(int ms);
// navigator.onLine.
bool Online();
// Opens an address in a new browsing context (the caller checks the scheme).
void OpenAddress(const std::string& url);

}  // namespace eng::web
#endif
