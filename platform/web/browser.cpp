// Built into the WebAssembly game only; on the desktop this file is empty.
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"

#include <dirent.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/resources/late_files.h"

namespace eng::web {
namespace {
std::function<void()> g_tick;
std::function<void()> g_onHidden;
std::function<std::string()> g_language;
std::string g_lastProgress;
std::string g_lastOthers;
StorageState g_storage;
int g_storageVersion = 0;
unsigned g_fresh = 0;

void Loop() {
  if (g_tick) g_tick();
}

// Everything that tells whether the files of the data folder changed (names, sizes, modification
// times), for the progress store and for the other files apart.
struct Fingerprints {
  std::string progress;
  std::string others;
};
Fingerprints Fingerprint(const std::string& dir) {
  Fingerprints out;
  DIR* d = opendir(dir.c_str());
  if (!d) return out;
  const double nowMs = emscripten_date_now();
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (stat((dir + "/" + name).c_str(), &st) != 0) continue;
    std::string& to = name.rfind("progress.db", 0) == 0 ? out.progress : out.others;
    to += name + ':' + std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
          std::to_string(st.st_mtim.tv_nsec) + ';';
    // The page's file times are in milliseconds: a file written in this same millisecond may be
    // written again before the clock moves on, at the same size. Its print matches no other, so the
    // next frame looks again.
    double mtimeMs = double(st.st_mtim.tv_sec) * 1000 + double(st.st_mtim.tv_nsec) / 1e6;
    if (mtimeMs >= std::floor(nowMs)) to += "now" + std::to_string(++g_fresh) + ';';
  }
  closedir(d);
  return out;
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) {
    if (g_onHidden) g_onHidden();
    SyncNow();
  }
  return EM_FALSE;
}
}  // namespace

// The page's side, in JavaScript: the formatter would split its === and !==.
// clang-format off
EM_JS(int, js_driven, (), { return Module.pixelshotPage && Module.pixelshotPage.driven ? 1 : 0; });
EM_JS(char*, js_take_line, (), {
  var line = Module.pixelshotPage ? Module.pixelshotPage.takeLine() : null;
  return line === null ? 0 : stringToNewUTF8(line);
});
EM_JS(void, js_reply, (const char* reply), { Module.pixelshotPage.reply(UTF8ToString(reply)); });
EM_JS(void, js_end_tick, (int progress, int others), { Module.pixelshotPage.endTick(!!progress, !!others); });
EM_JS(int, js_storage_version, (), {
  var p = Module.pixelshotPage;
  return p && p.storageStatus ? p.storageStatus().version : 0;
});
EM_JS(char*, js_storage_text, (int which), {
  var p = Module.pixelshotPage;
  var s = p && p.storageStatus ? p.storageStatus() : {};
  return stringToNewUTF8(String((which === 0 ? s.problem : s.notice) || ""));
});
EM_JS(void, js_sync_now, (), { if (Module.pixelshotPage) Module.pixelshotPage.sync(); });
EM_JS(void, js_shown, (), { if (Module.pixelshotPage) Module.pixelshotPage.shown(); });
EM_JS(void, js_ready, (), { if (Module.pixelshotPage) Module.pixelshotPage.started(); });
EM_JS(void, js_failed, (const char* message), {
  if (Module.pixelshotPage) Module.pixelshotPage.failed(UTF8ToString(message));
});
EM_JS(void, js_home, (), { if (Module.pixelshotPage) Module.pixelshotPage.home(); });
EM_JS(char*, js_late_files, (), {
  var list = Module.pixelshotPage ? Module.pixelshotPage.lateFiles() : [];
  return stringToNewUTF8(list.join('\n'));
});
EM_JS(void, js_want_file, (const char* file), { Module.pixelshotPage.wantFile(UTF8ToString(file)); });
EM_JS(void, js_frame_time, (double ms), { if (Module.pixelshotPage) Module.pixelshotPage.frameTime(ms); });
EM_JS(int, js_vibrate, (int ms), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
  // Before the player's first tap the browser refuses (and says so in the console): not asked then.
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(int, js_online, (), { return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; });
EM_JS(void, js_open, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
// clang-format on

void RunOnAnimationFrames(std::function<void()> tick) {
  g_tick = std::move(tick);
  // 0 frames per second: the browser's animation frames set the pace.
  emscripten_set_main_loop(Loop, 0, 1);
  std::abort();  // not reached: the loop above unwinds the stack and the browser calls Loop
}

void StopFrames() { emscripten_cancel_main_loop(); }
bool Driven() { return js_driven() != 0; }

bool TakeDriverLine(std::string& line) {
  char* s = js_take_line();
  if (!s) return false;
  line = s;
  std::free(s);
  return true;
}

void Reply(const std::string& reply) { js_reply(reply.c_str()); }

void EndTick(const std::string& dataDir) {
  Fingerprints now = Fingerprint(dataDir);
  bool progress = now.progress != g_lastProgress, others = now.others != g_lastOthers;
  g_lastProgress = std::move(now.progress);
  g_lastOthers = std::move(now.others);
  js_end_tick(progress ? 1 : 0, others ? 1 : 0);
}

const StorageState& Storage() {
  int version = js_storage_version();
  if (version != g_storageVersion) {
    g_storageVersion = version;
    for (auto [which, field] : {std::pair{0, &g_storage.problem}, std::pair{1, &g_storage.noticeKey}}) {
      char* text = js_storage_text(which);
      *field = text ? text : "";
      std::free(text);
    }
  }
  return g_storage;
}

void SetLanguageSource(std::function<std::string()> language) { g_language = std::move(language); }

void SyncNow() { js_sync_now(); }
void AnnounceShown() { js_shown(); }
void AnnounceReady() { js_ready(); }
void AnnounceFailure(const std::string& message) { js_failed(message.c_str()); }
void AnnounceHome() { js_home(); }

void ExpectLateFiles() {
  char* s = js_late_files();
  std::vector<std::string> files;
  std::string all = s ? s : "";
  std::free(s);
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) files.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  LateFiles::Expect(files, [](const std::string& file) { js_want_file(file.c_str()); });
}
void OnPageHidden(std::function<void()> onHidden) { g_onHidden = std::move(onHidden); }
void WatchPageVisibility() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
}
double NowMs() { return emscripten_get_now(); }
void RecordFrameTime(double ms) { js_frame_time(ms); }
bool Vibrate(int ms) { return js_vibrate(ms) != 0; }
bool Online() { return js_online() != 0; }
void OpenAddress(const std::string& url) { js_open(url.c_str()); }

}  // namespace eng::web

// For the page (web/page.js): the game's language, for its own messages.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pixelshot_language() {
  static std::string name;
  name = eng::web::g_language ? eng::web::g_language() : std::string();
  return name.c_str();
}

// Called by the page (web/page.js).
extern "C" {
// A late file (a path under the assets folder) has been written into the assets folder.
EMSCRIPTEN_KEEPALIVE void pixelshot_file_arrived(const char* file) { eng::LateFiles::Arrived(file); }
// The browser's back button (Android's back): the back key, as SDL would give it.
EMSCRIPTEN_KEEPALIVE void pixelshot_back_key() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
  }
}
}
#endif
