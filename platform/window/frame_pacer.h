#pragma once
// Keeps a windowed game from drawing faster than its display shows pictures.
//
// With vsync honoured, presenting a frame blocks until the display's next refresh and the pacer has
// nothing to do. Where vsync is not honoured (software GL under a virtual X server, some drivers and
// compositors), or when a frame showed nothing new and was not presented at all, the frame comes back
// at once and the loop would run the next one at once; then the pacer waits out the rest of the
// display's period, so the game runs 60 frames a second on a 60 Hz display, not as many as the
// processor allows.
#include <chrono>

namespace eng {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // A frame that took at least this share of the display period is taken as held back by vsync (or
  // as slow anyway) and is not made to wait.
  static constexpr double kVsyncShare = 0.9;
  static constexpr int kDefaultRefreshHz = 60;

  // How long to wait after a frame that ended `sinceLast` after the previous one, on a display that
  // refreshes every `period`: nothing when the frame took most of the period (vsync held it back).
  static Clock::duration WaitFor(Clock::duration sinceLast, Clock::duration period);
  static Clock::duration PeriodOf(int refreshHz);

  // Call at the end of every frame, presented or not: sleeps when the frame came too early.
  // `refreshHz` 0 or less means unknown (60 is assumed).
  void AfterFrame(int refreshHz);

 private:
  Clock::time_point last_{};
};

}  // namespace eng
