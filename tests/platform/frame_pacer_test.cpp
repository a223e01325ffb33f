// The frame pacer: how long a frame that came back early waits, and that a frame held back by vsync
// (or slow anyway) is never made to wait on top.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/window/frame_pacer.h"

using eng::FramePacer;
using namespace std::chrono_literals;

namespace {

using Dur = FramePacer::Clock::duration;

TEST(FramePacerTest, PeriodFollowsTheRefreshRate) {
  struct Case {
    int hz;
    Dur want;
  } cases[] = {
      {60, 16666666ns},  {144, 6944444ns}, {30, 33333333ns}, {1, 1s}, {0, 16666666ns},  // unknown: 60 Hz assumed
      {-75, 16666666ns},  // nonsense from a driver: likewise
  };
  for (const Case& c : cases) {
    Dur got = FramePacer::PeriodOf(c.hz);
    EXPECT_LE(std::chrono::abs(got - c.want), 1us) << c.hz << " Hz gave " << got.count() << " ns";
  }
}

TEST(FramePacerTest, WaitForFillsOnlyWhatAnEarlyFrameLeftOfThePeriod) {
  const Dur p60 = FramePacer::PeriodOf(60);
  const Dur share = std::chrono::duration_cast<Dur>(p60 * FramePacer::kVsyncShare);
  struct Case {
    const char* what;
    Dur sinceLast, period, want;
  } cases[] = {
      {"back at once (frame not presented)", 0ns, p60, p60},
      {"a quick frame waits out the rest", 5ms, p60, p60 - 5ms},
      {"just under the vsync share still waits", share - 1us, p60, p60 - (share - 1us)},
      {"at the vsync share: held back by vsync", share, p60, 0ns},
      {"a full period", p60, p60, 0ns},
      {"a slow frame is not made slower", 40ms, p60, 0ns},
      {"a long stall (window hidden)", 3s, p60, 0ns},
      {"the clock went backwards", -2ms, p60, 0ns},
      {"a 144 Hz display", 2ms, FramePacer::PeriodOf(144), FramePacer::PeriodOf(144) - 2ms},
      {"a zero period never waits", 0ns, 0ns, 0ns},
  };
  for (const Case& c : cases) {
    Dur got = FramePacer::WaitFor(c.sinceLast, c.period);
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_GE(got, Dur::zero()) << c.what;
    EXPECT_LE(got, std::max(c.period, Dur::zero())) << c.what << ": never more than one period";
  }
}

// Real sleeps, checked from below only (a sleep is never shorter than asked): frames that come back
// at once are spread one period apart, and the very first frame has nothing to wait for.
TEST(FramePacerTest, AfterFrameSpacesFramesThatComeBackAtOnce) {
  using Clock = FramePacer::Clock;
  {
    FramePacer pacer;
    auto t0 = Clock::now();
    pacer.AfterFrame(1);  // a one-second period: waiting here would be plain to see
    EXPECT_LT(Clock::now() - t0, 500ms) << "the first frame has no previous one to keep pace with";
  }
  FramePacer pacer;
  auto t0 = Clock::now();
  for (int i = 0; i < 4; ++i) pacer.AfterFrame(200);  // 5 ms a frame
  EXPECT_GE(Clock::now() - t0, 3 * FramePacer::PeriodOf(200)) << "three waits of a period after the first frame";
}

}  // namespace
