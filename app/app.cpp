#include "app/app.h"
#include "app/autoplay.h"
#include "app/display_check.h"
#include "app/instance_lock.h"
#include "app/options.h"
#include "app/save_notice.h"
#include "screens/dialogs.h"
#include "screens/newbie_guide.h"
#include "ui/ui_manager.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "platform/core/own_file.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/driver/line_reader.h"
#include "platform/resources/resources.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/window/app_events.h"
#include "platform/window/window.h"
#ifdef __EMSCRIPTEN__
#include "config/game_config.h"
#include "config/texts.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/web/browser.h"
#include "platform/window/app_events.h"
#include "platform/window/screen.h"
#include "progress/user_data.h"
#endif

namespace app {
namespace fs = std::filesystem;

namespace {
App* g_app = nullptr;
std::function<std::unique_ptr<Presenter>(App&)>& PresenterFactory() {
  static std::function<std::unique_ptr<Presenter>(App&)> f;
  return f;
}
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
// SIGINT and SIGTERM stop the run. Without SA_RESTART, so a script waiting for its next line on
// standard input is woken too.
void CatchStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}
constexpr float kHeadlessFrame = 1.f / 60;
}  // namespace

// The command line, --help and the manual page: app/options.cpp.

void App::SetPresenterFactory(std::function<std::unique_ptr<Presenter>(App&)> f) { PresenterFactory() = std::move(f); }
App* App::Current() { return g_app; }

App::App(Options opts) : opts_(std::move(opts)) { g_app = this; }

App::~App() {
  if (presenter_) presenter_->Close();
  presenter_.reset();
  scene_.reset();
  eng::Prefs::Close();
  eng::Log::CloseFile();
  folderLock_.reset();
  if (!throwaway_.empty()) {
    std::error_code ec;
    fs::remove_all(throwaway_, ec);
  }
  if (g_app == this) g_app = nullptr;
}

bool App::Start() {
  // The data folder: progress store and log.
  if (!opts_.dataDir.empty()) {
    dataDir_ = opts_.dataDir;
  } else if (char* p = SDL_GetPrefPath("PixelShot", "PixelShot")) {
    dataDir_ = p;
    SDL_free(p);
  } else {
    dataDir_ = ".";
  }
  while (dataDir_.size() > 1 && dataDir_.back() == '/') dataDir_.pop_back();
  if (!CheckDataFolder() || !TakeDataFolder()) return false;
  std::string logProblem;
  bool odd = false;
  if (!eng::Log::OpenFile(dataDir_ + "/pixelshot.log", &logProblem, &odd) && odd) {
    failStatus_ = kStatusOddFile;
    eng::Startup::Fail(logProblem);
    return false;
  }
  eng::Prefs::Open(dataDir_ + "/progress.db");
  if (!eng::Prefs::OddFile().empty()) {
    failStatus_ = kStatusOddFile;
    eng::Startup::Fail(eng::Prefs::OddFile());
    return false;
  }

  if (!opts_.assets.empty()) {
    if (!fs::is_directory(opts_.assets)) {
      eng::Startup::Fail("the assets folder " + opts_.assets + " does not exist");
      return false;
    }
    eng::Resources::SetRoot(opts_.assets);
  }
#ifdef __EMSCRIPTEN__
  eng::web::ExpectLateFiles();  // the sounds and faces the page brings when first wanted
#endif
  seed_ = opts_.seed ? *opts_.seed : std::random_device{}();
  eng::Random::Seed(seed_);
  eng::Log::Write("Pixel Shot " PIXELSHOT_VERSION ": seed " + std::to_string(seed_) + ", data " + dataDir_ +
                  ", assets " + eng::Resources::Root());
  eng::Time::Reset();

  scene_ = std::make_unique<eng::Scene>();
  // Tweens run in game time once per frame, after the sequences; the scene's end stops them all.
  scene_->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
  scene_->AddClearHook([] { eng::Tweens::KillAll(); });
  realTime_ = !opts_.headless && opts_.script.empty();
#ifdef __EMSCRIPTEN__
  realTime_ = !eng::web::Driven();
#endif
  if (!PresenterFactory() && !opts_.headless) {
    eng::Startup::Fail("this build has no window yet; run with --headless");
    return false;
  }
  QueueStart();
  return true;
}

void App::QueueStart() {
  // The window first, so that the player sees the start-up screen while the rest is made.
  start_.Add("window", [this] { OpenPresenter(); });
  start_.Add("style", [this] {
    if (presenter_) presenter_->PrepareStartScreen();
  });
  start_.Add("sound and input", [this] {
    if (presenter_) presenter_->Install();
    AddDriverVerbs();
    // The screen manager decides at its start whether the tutorial runs.
    NewbieGuide::EnableForThisRun(opts_.tutorial);
  });
  AddBootSlices(*this, start_);
  start_.Add("notice", [this] { InstallSaveNotice(*this); });
}

bool App::OpenPresenter() {
  if (!PresenterFactory()) return true;  // headless without a presentation layer
  presenter_ = PresenterFactory()(*this);
  if (presenter_ && !presenter_->Open(opts_.headless)) {
    presenter_.reset();
    // A headless run goes on without pictures; a windowed one stops and says why below.
    if (opts_.headless) {
      eng::Log::Write("the window could not be opened; running without a picture");
      return true;
    }
#ifdef __EMSCRIPTEN__
    eng::Startup::Fail("this browser gives the game no WebGL to draw with (it is switched off or refused here)");
#else
    auto why = MissingDisplay(CurrentDisplayEnv(nullptr));
    if (why) failStatus_ = kExitNoDisplay;
    eng::Startup::Fail(why ? *why : "no window could be opened (try --headless)");
#endif
    return false;
  }
  if (presenter_ && !opts_.headless) {
    // SDL opens its offscreen window when no display can be reached: nobody would see the game.
    if (auto why = MissingDisplay(CurrentDisplayEnv(SDL_GetCurrentVideoDriver()))) {
      failStatus_ = kExitNoDisplay;
      eng::Startup::Fail(*why);
      return false;
    }
  }
  return true;
}

bool App::RunStart() {
  while (!start_.Done() && !g_stop) {
    start_.RunNext();
    if (eng::Startup::Failed()) return false;
    if (!presenter_) continue;
    if (!opts_.headless && !presenter_->PumpEvents()) return false;  // the player closed the window
    ShowStartScreen(false);
  }
  if (g_stop) return false;
  EndStart();
  return true;
}

void App::ShowStartScreen(bool everyTime) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (startShown_ && !everyTime) {
    // At the display's pace: a slice that took less than a period is not followed by a picture.
    const float hz = eng::Window::refreshRate();
    const auto period = std::chrono::duration<double>(1.0 / (hz > 0 ? hz : 60.f));
    if (now - startLastShown_ < period) return;
  }
  const double seconds = startShown_ ? std::chrono::duration<double>(now - startShownAt_).count() : 0.0;
  const float fill =
      realTime_ ? std::min(1.f, float(seconds) * LoadingScreen::kLoadingSpeed / LoadingScreen::kMaxValue) : 0.f;
  if (!presenter_->ShowStartScreen(fill, seconds)) return;
  if (!startShown_) {
    startShown_ = true;
    startShownAt_ = now;
#ifdef __EMSCRIPTEN__
    eng::web::AnnounceShown();
#endif
  }
  startLastShown_ = now;
}

void App::EndStart() {
  if (presenter_) presenter_->EndStartScreen();
  if (realTime_ && startShown_)
    LoadingScreen::shownBefore =
        float(std::chrono::duration<double>(std::chrono::steady_clock::now() - startShownAt_).count());
  if (const StartSlices::Turn* longest = start_.Longest()) {
    char line[96];
    std::snprintf(line, sizeof line, "start-up: %zu slices, the longest %s %.1f ms", start_.Turns().size(),
                  longest->name.c_str(), longest->ms);
    eng::Log::Debug(std::string(line) + "; each in ms: " + start_.Profile());
  }
}

void App::WatchForHome() {
  // The home screen shows once the loading screen has made way for it.
  if (homeShown_) return;
  ScreenId cur = UIManager::CurUIID();
  if (cur == ScreenId::UI_Loading) loadingSeen_ = true;
  if (!loadingSeen_ || cur != ScreenId::UI_Main) return;
  homeShown_ = true;
  if (presenter_) presenter_->HomeShown();
#ifdef __EMSCRIPTEN__
  eng::web::AnnounceHome();
#endif
}

bool App::CheckDataFolder() {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  // A file where the folder should be, or on the way to it: not a folder another game uses.
  for (fs::path p = fs::absolute(dataDir_, ec); !p.empty(); p = p.parent_path()) {
    std::error_code e;
    fs::file_status st = fs::status(p, e);
    if (fs::exists(st) && !fs::is_directory(st)) {
      failStatus_ = kStatusFolderIsFile;
      eng::Startup::Fail(p == fs::absolute(dataDir_, e) ? "the data folder " + dataDir_ + " is a file, not a folder"
                                                        : "the data folder " + dataDir_ + " cannot be made: " +
                                                              p.string() + " is a file, not a folder");
      return false;
    }
    if (p == p.parent_path()) break;
  }
  if (ec) {
    // A folder that cannot be made: the game plays with its progress in memory and says so.
    std::fprintf(stderr, "cannot create the data folder %s: %s\n", dataDir_.c_str(), ec.message().c_str());
    return true;
  }
  // Reached through links, the folder is used by its own name: the store refuses a link on its way.
  if (fs::path real = fs::canonical(dataDir_, ec); !ec) dataDir_ = real.string();
  for (const char* name : {"pixelshot.lock", "pixelshot.log", "progress.db", "progress.db-wal", "progress.db-shm",
                           "progress.db-journal"}) {
    const std::string file = dataDir_ + "/" + name;
    eng::PathLook look = eng::LookAt(file);
    if (look.kind == eng::PathLook::Odd) {
      failStatus_ = kStatusOddFile;
      eng::Startup::Fail(eng::OddFileMessage(file, look.what));
      return false;
    }
  }
  return true;
}

bool App::TakeDataFolder() {
  std::string holder;
  int status = 0;
  folderLock_ = InstanceLock::Take(dataDir_, &holder, &status);
  if (folderLock_) return true;
  if (status != kStatusFolderInUse) {
    failStatus_ = status;
    eng::Startup::Fail(holder);
    return false;
  }
  if (!opts_.copyIfBusy) {
    eng::Startup::Fail("the data folder " + dataDir_ + " is in use by another game (" + holder +
                       "); close it first, or start with --copy-if-busy to play on a throw-away copy");
    failStatus_ = kStatusFolderInUse;
    return false;
  }
  std::string error;
  std::string copy = MakeThrowawayCopy(dataDir_, &error);
  if (copy.empty()) {
    eng::Startup::Fail("the data folder " + dataDir_ + " is in use (" + holder +
                       ") and no copy could be made: " + error);
    failStatus_ = kStatusFolderInUse;
    return false;
  }
  std::fprintf(stderr, "pixelshot: the data folder %s is in use (%s); playing on a throw-away copy in %s\n",
               dataDir_.c_str(), holder.c_str(), copy.c_str());
  throwaway_ = dataDir_ = copy;
  folderLock_ = InstanceLock::Take(dataDir_, &holder, &status);
  return true;
}

void App::Frame(float dt) {
#ifdef __EMSCRIPTEN__
  double t0 = eng::web::NowMs();
#endif
  scene_->Frame(dt);
  if (presenter_ && !deferRender_) presenter_->Render();
  WatchForHome();
  // The player chose to quit: a script or a headless run ends as the window's close ends a windowed one.
  if (eng::AppEvents::QuitRequested()) driver_.quitRequested = true;
#ifdef __EMSCRIPTEN__
  eng::web::RecordFrameTime(eng::web::NowMs() - t0);
#endif
}

void App::AddDriverVerbs() {
  using eng::DriverArgs;
  using eng::DriverError;
  using nlohmann::json;
  auto& d = driver_;
  d.AddVerb("frames", "frames N", [this](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one count expected");
    int n = eng::DriverInt(a[0]);
    if (n < 0) throw DriverError("a count cannot be negative");
    for (int i = 0; i < n && !driver_.quitRequested && !g_stop; ++i) Frame(kHeadlessFrame);
    if (g_stop) throw DriverError("stopped by a signal at frame " + std::to_string(eng::Time::frameCount()));
    return {{"frame", eng::Time::frameCount()}};
  });
  d.AddVerb("wait", "wait SECONDS", [this](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one duration expected");
    double s = eng::DriverNumber(a[0]);
    if (s < 0 || s > 24 * 3600) throw DriverError("a duration from 0 to 86400 seconds");
    double until = eng::Time::time() + s;
    // Game time can stand still (an advert covering the screen sets the time scale to 0): frames go on
    // while it does, and after ten seconds of frames without any game time the wait gives up with an
    // error instead of hanging.
    int still = 0;
    while (eng::Time::time() + 1e-6 < until && !driver_.quitRequested && !g_stop) {
      double before = eng::Time::time();
      Frame(kHeadlessFrame);
      still = eng::Time::time() > before ? 0 : still + 1;
      if (still >= 600)
        throw DriverError("game time stopped during the wait (time scale " + std::to_string(eng::Time::timeScale()) +
                          ")");
    }
    return {{"time", eng::Time::time()}};
  });
  d.AddVerb("seed", "seed N", [](const DriverArgs& a) -> json {
    if (a.size() != 1) throw DriverError("one seed expected");
    // The same range as --seed.
    eng::Random::Seed(static_cast<uint64_t>(eng::DriverInteger(a[0], 0, INT64_MAX)));
    return nullptr;
  });
  d.AddVerb("clock", "clock YYYY-MM-DD-HH:MM:SS", [](const DriverArgs& a) -> json {
    if (a.size() != 1 || !eng::WallClock::SetFromText(a[0].text))
      throw DriverError("a moment like 2026-12-22-09:30:00 expected");
    return nullptr;
  });
  d.AddVerb("state", "state", [this](const DriverArgs&) -> json { return {{"state", driver_.State()}}; });
  d.AddVerb("prefs", "prefs get KEY | prefs set KEY VALUE | prefs delete KEY | prefs clear",
            [](const DriverArgs& a) -> json {
              if (a.empty()) throw DriverError("get, set, delete or clear expected");
              const std::string& op = a[0].text;
              auto value = [](const std::string& key) -> json {
                switch (eng::Prefs::TypeOf(key)) {
                  case eng::PrefType::Int: return eng::Prefs::GetInt(key);
                  case eng::PrefType::Text: return eng::Prefs::GetString(key);
                  default: return nullptr;
                }
              };
              if (op == "get" && a.size() == 2) return {{"value", value(a[1].text)}};
              if (op == "set" && a.size() == 3) {
                const auto& v = a[2];
                bool isInt = false;
                int iv = 0;
                if (!v.quoted) {
                  try {
                    iv = eng::DriverInt(v);
                    isInt = true;
                  } catch (const DriverError&) {
                  }
                }
                if (isInt)
                  eng::Prefs::SetInt(a[1].text, iv);
                else
                  eng::Prefs::SetString(a[1].text, v.text);
                return {{"value", value(a[1].text)}};
              }
              if (op == "delete" && a.size() == 2) {
                eng::Prefs::DeleteKey(a[1].text);
                return nullptr;
              }
              if (op == "clear" && a.size() == 1) {
                eng::Prefs::DeleteAll();
                return nullptr;
              }
              throw DriverError("bad prefs command");
            });
  d.AddVerb("call", "call NAME ARG...", [](const DriverArgs& a) -> json {
    if (a.empty()) throw DriverError("an operation name expected");
    DriverArgs rest(a.begin() + 1, a.end());
    return {{"result", eng::CallRegistry::Call(a[0].text, rest)}};
  });
  d.AddVerb("quit", "quit", [this](const DriverArgs&) -> json {
    driver_.quitRequested = true;
    return nullptr;
  });
  d.AddVerb("help", "help", [](const DriverArgs&) -> json { return {{"calls", eng::CallRegistry::Names()}}; });
  d.AddStateField("frame", [] { return eng::Time::frameCount(); });
  d.AddStateField("time", [] { return eng::Time::time(); });
  d.AddStateField("time_scale", [] { return eng::Time::timeScale(); });
}

namespace {
// The next driver line of standard input. The wait wakes every 100 ms to see whether a signal asked
// the run to stop, so a signal that comes just before the read cannot leave it waiting for a line for
// ever.
bool ReadInputLine(eng::DriverLineReader& reader, eng::DriverLineReader::Line& line, bool& ended) {
  for (;;) {
    if (reader.Next(line)) return true;
    if (ended || g_stop) return false;
    pollfd p{0, POLLIN, 0};
    int r = poll(&p, 1, 100);
    if (r <= 0) continue;  // nothing yet, or a signal
    char buf[65536];
    ssize_t n = read(0, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // the end of the input
      reader.Finish();
      ended = true;
      continue;
    }
    reader.Feed({buf, static_cast<size_t>(n)});
  }
}

// The next driver line of a script file.
bool ReadFileLine(std::ifstream& file, eng::DriverLineReader& reader, eng::DriverLineReader::Line& line, bool& ended) {
  for (;;) {
    if (reader.Next(line)) return true;
    if (ended) return false;
    char buf[65536];
    file.read(buf, sizeof buf);
    if (std::streamsize n = file.gcount(); n > 0) reader.Feed({buf, static_cast<size_t>(n)});
    if (!file) {
      reader.Finish();
      ended = true;
    }
  }
}
}  // namespace

int App::RunScript() {
  std::ifstream file;
  const bool fromInput = opts_.script == "-";
  if (!fromInput) {
    file.open(opts_.script, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot open the script %s\n", opts_.script.c_str());
      return 2;
    }
  }
  eng::DriverLineReader reader;
  eng::DriverLineReader::Line line;
  bool ended = false;
  auto next = [&] { return fromInput ? ReadInputLine(reader, line, ended) : ReadFileLine(file, reader, line, ended); };
  while (!driver_.quitRequested && !g_stop && next()) {
    // A line too long for a command is answered with an error, and the script goes on.
    std::string reply = line.tooLong ? eng::DriverLineReader::TooLongReply(line.length) : driver_.RunLine(line.text);
    if (!reply.empty()) {
      std::fwrite(reply.data(), 1, reply.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
    if (presenter_ && !opts_.headless && !presenter_->PumpEvents()) break;
  }
  if (g_stop) {
    std::fprintf(stderr, "pixelshot: the script was stopped by a signal\n");
    return 1;
  }
  return 0;
}

bool App::WindowFrame(std::chrono::steady_clock::time_point& last) {
  // Real time, at the display's pace: the presenter waits for vsync, or paces itself where vsync is
  // not honoured (platform/window/frame_pacer.h).
  if (!presenter_ || !presenter_->PumpEvents()) return false;
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last).count();
  last = now;
  Frame(dt);
  return true;
}

int App::RunAutoplay() {
  Autoplay::Settings s;
  s.levels = opts_.levels;
  s.levelFrames = opts_.levelFrames;
  s.progressLines = opts_.progressLines;
  s.leaveEvery = opts_.leaveEvery;
  s.leaveLevels = opts_.leaveLevels;
  s.seed = seed_;
  Autoplay player(*this, s);
  std::string why;
  if (!player.CanPlay(why)) {
    std::fprintf(stderr, "pixelshot: %s\n", why.c_str());
    return 2;
  }
  auto emit = [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  player.SetOutput(emit);
  player.Begin();
  bool closed = false;
  auto last = std::chrono::steady_clock::now();
  // Uneven frames find what only shows when screens and timers do not line up frame for frame; their
  // lengths have a source of their own, so the game's own draws stay those of the seed.
  std::mt19937 jitter(static_cast<uint32_t>(seed_ ^ 0x5eedf00du));
  std::uniform_real_distribution<float> frameLength(1.f / 144, 1.f / 20);
  while (!player.Finished() && !g_stop && !eng::Startup::Failed()) {
    // The player's moves for this frame go in before it, as the device's own input would.
    player.BeforeFrame();
    if (opts_.headless) {
      Frame(opts_.frameJitter ? frameLength(jitter) : kHeadlessFrame);
    } else if (!WindowFrame(last)) {
      closed = true;
      break;
    }
    player.AfterFrame();
    if (driver_.quitRequested) {
      closed = true;  // the player quit the game: as closing the window
      break;
    }
  }
  if (g_stop || closed) player.Interrupt(closed ? "the window was closed" : "the run was stopped");
  emit(player.Summary());
  if (!player.Message().empty()) std::fprintf(stderr, "pixelshot: %s\n", player.Message().c_str());
  if (eng::Startup::Failed()) {
    std::fprintf(stderr, "pixelshot: %s\n", eng::Startup::Message().c_str());
    return 2;
  }
  return closed ? 0 : player.ExitStatus();
}

int App::Run() {
  CatchStopSignals();
  if (!Start()) {
    std::fprintf(stderr, "pixelshot: %s\n", eng::Startup::Message().c_str());
    return failStatus_;
  }
#ifdef __EMSCRIPTEN__
  RunInBrowser();  // does not return: the page's animation frames run the start and the game from here
#endif
  if (!RunStart()) {
    if (eng::Startup::Failed()) {
      std::fprintf(stderr, "pixelshot: %s\n", eng::Startup::Message().c_str());
      return failStatus_;
    }
    // Stopped by a signal, or the window closed, before the game began.
    if (g_stop && !opts_.script.empty()) {
      std::fprintf(stderr, "pixelshot: the script was stopped by a signal\n");
      return 1;
    }
    return 0;
  }
  if (!opts_.script.empty()) return RunScript();
  if (opts_.autoplay) return RunAutoplay();
  if (opts_.headless) {
    for (int i = 0;
         (opts_.frames < 0 || i < opts_.frames) && !g_stop && !driver_.quitRequested && !eng::Startup::Failed(); ++i)
      Frame(kHeadlessFrame);
  } else {
    auto last = std::chrono::steady_clock::now();
    while (!g_stop && !eng::Startup::Failed() && WindowFrame(last)) {
    }
  }
  if (eng::Startup::Failed()) {
    std::fprintf(stderr, "pixelshot: %s\n", eng::Startup::Message().c_str());
    return 2;
  }
  return 0;
}

#ifdef __EMSCRIPTEN__
void App::RunInBrowser() {
  // A hidden page (another tab, the phone's home button, a locked screen) pauses as leaving the
  // window does; a driven page, like a headless run, keeps its own clock.
  if (!eng::web::Driven()) {
    eng::web::OnPageHidden([] {
      eng::Input::CancelAll();
      eng::GamePause::Pause("page hidden");
    });
  }
  // Where a point of the game is on the page (CSS pixels from the canvas's top-left corner), for
  // drivers that touch the page as a finger would: a world point, or reference pixels with "ref".
  driver_.AddVerb("page_point", "page_point X Y | page_point ref X Y", [](const eng::DriverArgs& a) -> nlohmann::json {
    bool ref = !a.empty() && a[0].text == "ref";
    if (a.size() != (ref ? 3u : 2u)) throw eng::DriverError("X Y (world) or ref X Y (reference pixels) expected");
    float x = float(eng::DriverNumber(a[ref ? 1 : 0])), y = float(eng::DriverNumber(a[ref ? 2 : 1]));
    eng::Vec2 screen;
    if (ref) {
      screen = eng::UISpace::ReferenceToScreen({x, y});
    } else {
      eng::Camera* cam = eng::Camera::main();
      if (!cam) throw eng::DriverError("there is no camera to place world points with");
      screen = cam->WorldToScreenPoint({x, y, 0}).xy();
    }
    eng::Vec2 d = eng::Screen::ScreenToDrawable(screen);
    float density = eng::Screen::pixelDensity();
    return {{"x", d.x / density}, {"y", d.y / density}};
  });
  // The page's own messages (the game open in another tab) in the player's language.
  eng::web::SetLanguageSource([] {
    const char* name = Texts::LangName(UserData::GetLang());
    return std::string(name ? name : "English");
  });
  browserLast_ = eng::web::NowMs();
  eng::web::RunOnAnimationFrames([this] { BrowserFrame(); });
}

// An animation frame of the start: one slice, then the start-up screen.
void App::BrowserStartFrame() {
  if (presenter_) presenter_->PumpEvents();
  start_.RunNext();
  if (presenter_) eng::web::WatchPageVisibility();  // the window is made
  if (eng::Startup::Failed()) {
    std::fprintf(stderr, "pixelshot: %s\n", eng::Startup::Message().c_str());
    eng::web::StopFrames();
    eng::web::AnnounceFailure(eng::Startup::Message());
    return;
  }
  if (presenter_) ShowStartScreen(true);
  if (!start_.Done()) return;
  EndStart();
  browserLast_ = eng::web::NowMs();
  eng::web::AnnounceReady();
}

void App::BrowserFrame() {
  if (!start_.Done()) {
    BrowserStartFrame();
    return;
  }
  if (presenter_) presenter_->PumpEvents();  // a page is never closed from inside
  double now = eng::web::NowMs();
  bool driven = eng::web::Driven();
  if (!driven && !eng::Startup::Failed()) Frame(static_cast<float>((now - browserLast_) / 1000.0));
  browserLast_ = now;
  // Driver lines: those of a driven page run here, as many as fit in a frame or two, and draw
  // once at the end; a playing page runs them after its own frame.
  deferRender_ = true;
  std::string line;
  uint64_t frameBefore = eng::Time::frameCount();
  static bool drawnOnce = false;
  while (!driver_.quitRequested && eng::web::TakeDriverLine(line)) {
    eng::web::Reply(driver_.RunLine(line));
    if (eng::web::NowMs() - now > 25) break;
  }
  deferRender_ = false;
  if (presenter_ && driven && (eng::Time::frameCount() != frameBefore || !drawnOnce)) {
    presenter_->Render();
    drawnOnce = true;
  }
  eng::web::EndTick(dataDir_);
  if (driver_.quitRequested) eng::web::StopFrames();
}
#endif

}  // namespace app
