/*
 * Keeps the game's frame and physics times and a wall clock that can be set by hand. For each
 * frame BeginFrame moves the times on and returns the number of fixed steps due; BeginFixedStep
 * and EndFixedStep are meant to bracket each of them. WallClock reads the system clock until Set
 * gives it a base moment, after which Advance adds to an offset from that base.
 */
#include "platform/core/time.h"
#include "platform/core/process_state.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace eng {

int Time::BeginFrame(float unscaled) {
  unscaled = std::clamp(unscaled, 0.f, kMaxDeltaTime);
  unscaledDelta_ = unscaled;
  delta_ = unscaled * scale_;
  unscaledTime_ += unscaled;
  time_ += delta_;
  ++frame_;
  // The scaled time is what accumulates, so at scale 0 no new steps fall due. With 1/60 s frames
  // at scale 1, the first frame gives no step and the second reaches about 0.033, giving one step
  // and leaving 0.013.
  accumulator_ += delta_;
  int steps = 0;
  // A small tolerance keeps 50 steps in one second of 1/60 s frames despite rounding.
  while (accumulator_ + 1e-7 >= kFixedDeltaTime) {
    accumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  // The tolerance can let a step take slightly more than was there, leaving a tiny negative rest.
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

void Time::BeginFixedStep() { inFixed_ = true; }
void Time::EndFixedStep() {
  inFixed_ = false;
  // Moves on at the step's end, so code inside a step reads the time at which it began.
  fixedTime_ += kFixedDeltaTime;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  scale_ = 1;
  time_ = unscaledTime_ = fixedTime_ = accumulator_ = 0;
  frame_ = 0;
  inFixed_ = false;
}

std::tm WallClock::Now() {
  std::time_t t = static_cast<std::time_t>(NowSeconds());
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

int64_t WallClock::NowSeconds() {
  if (!set_) {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  return base_ + static_cast<int64_t>(offset_);
}

void WallClock::Set(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value makes mktime work out itself whether daylight saving time applies.
  tm.tm_isdst = -1;
  base_ = static_cast<int64_t>(std::mktime(&tm));
  offset_ = 0;
  set_ = true;
}

bool WallClock::SetFromText(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // The extra %c catches trailing text: exactly six conversions means that the text ended after
  // the seconds.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d-%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1971 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 60)
    return false;
  Set(y, mo, d, h, mi, s);
  return true;
}

void WallClock::SetFrozen(bool frozen) { frozen_ = frozen; }
void WallClock::UseSystemClock() {
  set_ = false;
  frozen_ = false;
  offset_ = 0;
}
bool WallClock::IsSet() { return set_; }
void WallClock::Advance(double seconds) {
  if (set_ && !frozen_) offset_ += seconds;
}

}  // namespace eng

ENG_RESETS(
    "delta_ unscaledDelta_ scale_ time_ unscaledTime_ fixedTime_ accumulator_ frame_ inFixed_ set_ base_ offset_ "
    "frozen_",
    [] {
      eng::Time::Reset();
      eng::Time::setTimeScale(1.f);
      eng::WallClock::UseSystemClock();
    });
