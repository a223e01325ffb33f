#pragma once
// Game time, the fixed physics step and the wall clock.
#include <cstdint>
#include <ctime>
#include <string>

namespace eng {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 0.1f;  // a long stall never runs more than 5 physics steps

  static float deltaTime() { return delta_; }  // scaled frame time
  static float unscaledDeltaTime() { return unscaledDelta_; }
  static float fixedDeltaTime() { return kFixedDeltaTime * (scale_ > 0 ? 1.f : 0.f); }
  static double time() { return time_; }  // scaled game time since start
  static double unscaledTime() { return unscaledTime_; }
  static double fixedTime() { return fixedTime_; }
  static float timeScale() { return scale_; }
  static void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
  static uint64_t frameCount() { return frame_; }
  static bool inFixedStep() { return inFixed_; }

  // Called by the scene's frame loop: advances by `unscaled` seconds of real (or simulated) time and
  // returns how many fixed steps are due.
  static int BeginFrame(float unscaled);
  static void BeginFixedStep();
  static void EndFixedStep();
  static void Reset();

 private:
  static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
  static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
  static inline uint64_t frame_ = 0;
  static inline bool inFixed_ = false;
};

// The local wall clock everything that reads the date goes through. It runs on the system clock
// unless set (tests, the driver's "clock" verb), in which case it runs on from the set moment with
// the game's unscaled time, or stays frozen when frozen.
class WallClock {
 public:
  // Local broken-down time now.
  static std::tm Now();
  // Seconds since the epoch as the clock reads them.
  static int64_t NowSeconds();
  static void Set(int year, int month, int day, int hour, int minute, int second);
  // "YYYY-MM-DD-HH:MM:SS"; false when the text is not such a moment.
  static bool SetFromText(const std::string& text);
  static void SetFrozen(bool frozen);
  static void UseSystemClock();
  static bool IsSet();
  // Advances a set clock (called with unscaled frame time by the frame loop).
  static void Advance(double seconds);

 private:
  static inline bool set_ = false, frozen_ = false;
  static inline int64_t base_ = 0;
  static inline double offset_ = 0;
};

}  // namespace eng
