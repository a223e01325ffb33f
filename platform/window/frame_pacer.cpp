/*
 * Measures the time between frame ends and sleeps away what is left of the display's period.
 */
#include "platform/window/frame_pacer.h"

#include <thread>

namespace eng {

FramePacer::Clock::duration FramePacer::PeriodOf(int refreshHz) {
  if (refreshHz <= 0) refreshHz = kDefaultRefreshHz;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz));
}

FramePacer::Clock::duration FramePacer::WaitFor(Clock::duration sinceLast, Clock::duration period) {
  if (sinceLast < Clock::duration::zero()) return Clock::duration::zero();
  if (sinceLast >= std::chrono::duration_cast<Clock::duration>(period * kVsyncShare)) return Clock::duration::zero();
  return period - sinceLast;
}

void FramePacer::AfterFrame(int refreshHz) {
#ifdef __EMSCRIPTEN__
  // In a browser the page's animation frames set the pace; waiting here would only stall the page.
  return;
#endif
  Clock::time_point now = Clock::now();
  if (last_ != Clock::time_point{}) {
    Clock::duration wait = WaitFor(now - last_, PeriodOf(refreshHz));
    if (wait > Clock::duration::zero()) {
      std::this_thread::sleep_for(wait);
      now = Clock::now();
    }
  }
  // Taken after the sleep; otherwise the wait would count as part of the next frame and that one
  // would run unpaced.
  last_ = now;
}

}  // namespace eng
