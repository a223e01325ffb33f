#pragma once
// The game's process: command line, data folder, the frame loop (windowed or headless) and the
// automation driver.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/start_slices.h"
#include "platform/driver/driver.h"
#include "platform/scene/scene.h"

namespace app {

struct Options {
  bool headless = false;
  std::string script;   // driver script file, or "-" for standard input
  std::string dataDir;  // progress store and log; default: the user's data folder
  std::string assets;   // assets folder; default: the shipped one
  std::optional<uint64_t> seed;
  int frames = -1;        // headless without a script: stop after this many frames
  bool tutorial = false;  // show the tutorial although the shipped tuning keeps it off
  // The game plays itself (app/autoplay.h).
  bool autoplay = false;
  int levels = -1;             // autoplay: stop after this many levels (-1: play on)
  int levelFrames = 30000;     // autoplay: a level not over after this many frames ends the run
  bool progressLines = false;  // autoplay: a line per level and per change to the stored progress
  bool frameJitter = false;    // autoplay, headless: frames of uneven length drawn from the seed
  int leaveEvery = 0;          // autoplay: the player leaves the window every this many frames (0: never)
  bool leaveLevels = false;    // autoplay: the player leaves levels through Home at random moments
  bool copyIfBusy = false;     // the data folder in use by another game: play on a throw-away copy
  std::string picture;         // a picture file to open as a level once the home view is up
  std::string pictureCode;     // a share code to open the same way
};

// Parses the command line. Returns -1 to go on, or the exit status (0 after --help/--version,
// 2 for a bad option, with the message in `out`).
int ParseOptions(int argc, char** argv, Options& opts, std::string& out);
std::string HelpText();

// What shows the game: a window, or an offscreen surface in a headless run. The presentation layer
// provides it; without one the game runs headless only. It is opened in three of the start's slices:
// the window, then the style kit with the start-up screen's pictures (from then on it can show the
// start-up screen), then sound and the interface's input, drawing and driver verbs.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual bool Open(bool headless) = 0;
  virtual void PrepareStartScreen() {}
  virtual void Install() {}
  // Shows the start-up screen with its bar `fill` full (0 to 1) and its star turned for `seconds` since
  // it first showed, once its pictures are there: drawn and presented in a window; in a headless run
  // only when its first frame is being timed. False when nothing was shown.
  virtual bool ShowStartScreen(float fill, double seconds) { return false; }
  // The start is over: the start-up screen makes way for the game's frames.
  virtual void EndStartScreen() {}
  // Handles window and input events; false when the player closed the window.
  virtual bool PumpEvents() = 0;
  virtual void Render() = 0;
  // The home screen has been presented for the first time (timed with the first frame).
  virtual void HomeShown() {}
  virtual void Close() {}
};

class App {
 public:
  explicit App(Options opts);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  int Run();
  // One frame of game: scene, then the picture.
  void Frame(float dt);

  eng::Scene& scene() { return *scene_; }
  eng::Driver& driver() { return driver_; }
  const Options& options() const { return opts_; }
  const std::string& dataDir() const { return dataDir_; }
  // The seed the random source started from (the --seed given, else a drawn one).
  uint64_t seed() const { return seed_; }

  // Set by the presentation layer.
  static void SetPresenterFactory(std::function<std::unique_ptr<Presenter>(App&)> f);
  static App* Current();

  // The start's slices (app/start_slices.h); the game's frames run once they are done.
  StartSlices& start() { return start_; }

 private:
  // The data folder, the log, the store and the scene, then the rest of the start queued as slices.
  bool Start();
  void QueueStart();
  // The window, or the offscreen surface of a headless run (a start slice); false, start-up failed,
  // when a windowed run has no window.
  bool OpenPresenter();
  // Runs the start's slices (not in a browser): headless one after the other, in a window with the
  // start-up screen shown between them. False when start-up failed, the player closed the window or
  // a signal stopped the run.
  bool RunStart();
  // After a slice, in a window or a page: the start-up screen, when a display period has passed since
  // it was last shown (every time in a browser, whose animation frames keep the pace).
  void ShowStartScreen(bool everyTime);
  // Once the last slice has run: the start-up screen makes way, and the loading screen carries on
  // from what the player has seen of its bar.
  void EndStart();
  // The first home screen after the loading screen: the presenter and the page are told.
  void WatchForHome();
  void AddDriverVerbs();
  int RunScript();
  int RunAutoplay();
  // One frame in a window at the display's pace; false when the player closed the window.
  bool WindowFrame(std::chrono::steady_clock::time_point& last);
  // In a browser (WebAssembly build): the page's animation frames run the game and the driver.
  void RunInBrowser();
  void BrowserFrame();
  void BrowserStartFrame();
  double browserLast_ = 0;    // the browser's clock at the last real-time frame, ms
  bool deferRender_ = false;  // frames run by driver lines draw once, at the end of the browser's frame

  StartSlices start_;
  // Whether the game's clock is the wall clock (a window or a page played as it comes, not driven
  // frame by frame): then the loading bar counts the time the start-up screen showed.
  bool realTime_ = false;
  bool startShown_ = false;  // the start-up screen has been shown
  std::chrono::steady_clock::time_point startShownAt_, startLastShown_;
  bool loadingSeen_ = false;  // the game's loading screen has shown
  bool homeShown_ = false;    // the home screen has shown after it

  // The data folder: locked for this game alone (app/instance_lock.h), or a throw-away copy.
  // The data folder made (when missing) and looked over: a file in its place, or something odd where
  // one of the game's files belongs, ends the start with its own status.
  bool CheckDataFolder();
  bool TakeDataFolder();

  Options opts_;
  std::string dataDir_;
  std::unique_ptr<class InstanceLock> folderLock_;
  std::string throwaway_;  // the copy's folder, removed at the end
  uint64_t seed_ = 0;
  int failStatus_ = 2;  // the exit status of a start that failed (kExitNoDisplay: no display)
  std::unique_ptr<eng::Scene> scene_;
  std::unique_ptr<Presenter> presenter_;
  eng::Driver driver_;
};

// The slices that build the game's scene once the window is up (content/ and the game's services),
// in the order they run: the calls and templates, the camera, the configuration (in parts), sound and
// pools, the services, the interface (in parts), the driver's state.
void AddBootSlices(App& app, StartSlices& slices);

}  // namespace app
