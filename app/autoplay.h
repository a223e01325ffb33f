#pragma once
// The game playing itself, as a player would: it aims at the blocks still standing and fires
// through the pointer (the driver's press, move and release), and moves through the result screen,
// the chests and the dialogs by tapping their buttons (the driver's click), whatever is on top. It
// waits out adverts and closes them with their own buttons. Every choice comes from its own random
// source seeded with the run's seed, so a headless run with a seed plays the same game each time.
//
// It counts the levels played (a challenge counts as one), checks that each ended as the game's
// rules say (a normal level cleared, a challenge run out of time), and ends the run after a number
// of levels, or with status 3 when a level does not end within a frame limit. With progress lines on
// it also prints a line per level and one after every change to the stored gold, keys, weapons and
// level, read back from the store.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace app {
class App;

class Autoplay {
 public:
  struct Settings {
    int levels = -1;          // stop after this many levels; -1 plays on
    int levelFrames = 30000;  // a level not over after this many frames ends the run
    bool progressLines = false;
    int leaveEvery = 0;  // leave the window every this many frames (0: never)
    // Leave levels through Home at random moments (right after the last block, with a key in flight,
    // any time), at most twice a level, and check that nothing is lost for it.
    bool leaveLevels = false;
    uint64_t seed = 0;
  };
  // Exit statuses besides 0.
  static constexpr int kInterrupted = 1;
  static constexpr int kStuck = 3;      // a level did not end within the frame limit
  static constexpr int kBadEnding = 4;  // a level ended in a way the rules do not allow
  // RSS after warm-up is taken when this many levels have been played (or at the end of a shorter run).
  static constexpr int kWarmupLevels = 20;

  Autoplay(App& app, Settings settings);

  // False (and why) when the game lacks what a player needs: the pointer and interface verbs.
  bool CanPlay(std::string& why) const;
  // Where the progress and summary lines go (one call per line, without the newline).
  void SetOutput(std::function<void(const std::string&)> out) { out_ = std::move(out); }

  // Before the first frame: the stored progress as the run finds it.
  void Begin();
  // This frame's moves, given before it runs.
  void BeforeFrame();
  // What the frame did: a level's end, the frame limit, changes to the stored progress.
  void AfterFrame();

  bool Finished() const { return finished_; }
  void Interrupt(const std::string& why);
  int ExitStatus() const { return status_; }
  // Why the run ended early (empty after a run that did what it was asked).
  const std::string& Message() const { return message_; }
  // "autoplay levels=... won=... timed_out=... final_level=... gold=... keys=... weapons=...
  // frames=... rss_peak_mb=... rss_warm_mb=... rss_final_mb=... hash=..."
  std::string Summary() const;

  // Where the finger goes to aim a weapon at `weapon` at `target` with aiming style `style` (0 hold,
  // 1 release at a target point, 2 release straight): pulled back from the weapon, away from the
  // target, like a slingshot. Style 1 lands its shot at five times the pull, so the pull is a fifth
  // of the way; the others pull a fixed length, past the distance a held weapon needs to fire.
  static eng::Vec2 FingerFor(int style, eng::Vec2 weapon, eng::Vec2 target);
  // Where every touch that aims begins: on the aim line beside the weapon, clear of every button.
  static constexpr float kAimPressX = -1.05f, kAimPressY = -3.2f;

  // What a player keeps of the game, read from the store.
  struct Stored {
    std::string gold;
    int keys = 0;
    std::vector<int> weapons;  // owned weapon ids, ascending
    int level = 0;
    bool operator==(const Stored&) const = default;
  };
  static Stored ReadStored();
  // "stored gold=5935 keys=2 weapons=0,4 level=6"
  static std::string StoredLine(const Stored& s);

 private:
  enum class Hand { Up, Down };
  struct Element {
    std::string path;  // from the top level, as the driver's ui verb lists it
  };

  nlohmann::json Command(const std::string& line);
  uint64_t Draw(uint64_t n);  // 0 .. n-1 from the player's own random source
  bool Chance(double p);
  void Emit(const std::string& line);
  void Finish(int status, const std::string& message);

  // The pointer.
  void Press(eng::Vec2 world);
  void MoveTo(eng::Vec2 world);
  void Release();
  // The screens.
  static int TopScreen();
  void OnScreen(int screen);
  bool HandleAdvert();
  void HandleMain();
  void HandleDialog(int screen);
  void HandleUnknown(int screen);
  void Play();
  bool PickTarget(eng::Vec2& out);
  // Clickable elements of the top screen (refreshed every few frames).
  const std::vector<Element>& Elements(const std::string& screenName);
  const Element* Find(const std::string& name) const;
  std::vector<const Element*> FindAll(const std::string& namePart) const;
  // Taps the element once the player has seen it for a moment; true when the tap went out.
  bool ClickWhenSeen(const Element& e);
  bool ClickPath(const std::string& path);
  bool Decide(const std::string& what, double p);
  bool VideoReady();

  void CountLevel();
  // The leave mode: whether to leave now, and the checks of what each level paid.
  bool WantsToLeave();
  void CheckPayments(const Stored& before, const Stored& now);
  double RssMb() const;

  App& app_;
  Settings s_;
  uint64_t rng_;
  std::function<void(const std::string&)> out_;

  bool finished_ = false, draining_ = false;
  int status_ = 0;
  std::string message_;

  // Levels.
  int played_ = 0, won_ = 0, timedOut_ = 0;
  int countedLevel_ = -1;  // the last level counted in this run
  int relivedLevel_ = -1;  // the challenge level that took more time for a video
  bool wasSuccess_ = false;
  uint64_t levelStart_ = 0;  // frame the current level's count began
  uint64_t startFrame_ = 0;
  double warmRss_ = -1, finalRss_ = -1;

  Stored stored_;

  // The leave mode.
  bool leaving_ = false;  // the pause panel was asked for, to tap its Home
  uint64_t leaveAskedAt_ = 0;
  std::map<int, int> leaves_;  // level -> times left
  int leaveTry_ = -1;          // the level the moments below belong to
  bool clearedSeen_ = false, keySeen_ = false;
  std::map<int, int> keysPaid_;  // level -> keys its pickups stored
  double owedGold_ = 0;          // what the last won level took, still to be paid by its result
  int owedLevel_ = -1;
  double paidOnResult_ = 0;

  // The pointer and the aim.
  Hand hand_ = Hand::Up;
  int handFrames_ = 0;
  int holdStyle_ = -1;
  uint64_t nextShot_ = 0;

  // The screen on top and what was seen on it.
  int screen_ = -1;
  std::string adShowing_ = "none";
  uint64_t screenSince_ = 0;
  std::vector<Element> elements_;
  uint64_t elementsAt_ = 0;
  bool elementsFresh_ = false;
  std::map<std::string, uint64_t> seenAt_;    // element path -> frame the player may tap it
  std::map<std::string, bool> decisions_;     // taken on this screen, until the next tap
  std::map<std::string, std::string> picks_;  // the chest chosen among several, until the next tap
  uint64_t lastTap_ = 0;
  nlohmann::json ads_;
};

}  // namespace app
