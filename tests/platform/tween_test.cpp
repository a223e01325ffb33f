/*
 * Drives a tween engine by hand and checks what it writes: a test builds tweens over local
 * variables or scene transforms, advances time with Tweens::Update, then compares values, flags
 * and callback counts with figures worked out from the ease curves. The early tests check the
 * curves alone, the middle ones single tweens and sequences, and the last ones transforms in a
 * live scene. The running tweens and the default ease are global, so tests must clear or restore
 * them between runs. Tweens hold references to test locals, which is why kills and the order of
 * steps matter throughout.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"

namespace eng {
namespace {

// Tolerance for interpolated values. Where a tween has finished, many checks use EXPECT_EQ
// instead, because the end value must be hit exactly and not just approached.
constexpr float kEps = 1e-5f;

// Clears the global tween list on both sides of a test. Several tests finish with tweens still
// running whose setters refer to locals that no longer exist by TearDown, so KillAll must drop
// them without completing or writing.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Tweens::KillAll(); }
  void TearDown() override {
    Tweens::KillAll();
    // The default ease outlives a test, so it is put back here. Tests that leave out SetEase
    // depend on OutQuad.
    Tweens::SetDefaultEase(Ease::OutQuad);
  }
  // A linear tween of a plain float.
  static Tween Lin(float& v, float end, float duration) {
    // The lambdas keep a reference to v, so v must outlive the tween or the tween must be killed
    // first. The explicit linear ease makes expected values simple fractions, whatever the default
    // ease is.
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
  }
};

// ---- eases ----

struct EaseCase {
  Ease ease;
  // The flash eases read overshoot as the number of passes and period as the decay, hence the n=
  // and d= labels in the failure text. OutBack uses overshoot as the strength of its swing past
  // the end.
  float overshoot, period, t, expected;
};

TEST(Eases, ValuesAtChosenTimes) {
  // For flash eases the shape applies to the progress within each pass, and returning passes are
  // then mirrored: OutFlash with 2 passes at t=0.75 is halfway through the second, eased to 0.75,
  // giving 1 - 0.75 = 0.25. The decay rows fit a swing scaled by 1 - decay * t: with 3 passes and
  // decay 0.5 at t=2/3 the distance from the final 1 shrinks to 2/3, giving 1/3.
  const EaseCase cases[] = {
      {Ease::Linear, 0, 0, 0.25f, 0.25f},
      {Ease::InQuad, 0, 0, 0.25f, 0.0625f},
      {Ease::InQuad, 0, 0, 0.5f, 0.25f},
      {Ease::OutQuad, 0, 0, 0.25f, 0.4375f},
      {Ease::OutQuad, 0, 0, 0.5f, 0.75f},
      {Ease::InOutQuad, 0, 0, 0.25f, 0.125f},
      {Ease::InOutQuad, 0, 0, 0.5f, 0.5f},
      {Ease::InOutQuad, 0, 0, 0.75f, 0.875f},
      {Ease::InCubic, 0, 0, 0.5f, 0.125f},
      {Ease::OutCubic, 0, 0, 0.5f, 0.875f},
      {Ease::InOutCubic, 0, 0, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0, 0, 0.75f, 0.9375f},
      {Ease::OutBack, kBackOvershoot, 0, 0.5f, 1.0876975f},
      {Ease::OutBack, 0, 0, 0.5f, 0.875f},  // no overshoot: the cubic out curve
      {Ease::InOutSine, 0, 0, 0.25f, 0.14644661f},
      {Ease::InOutSine, 0, 0, 0.5f, 0.5f},
      // One pass: the plain shapes.
      {Ease::Flash, 0, 0, 0.25f, 0.25f},
      {Ease::OutFlash, 0, 0, 0.5f, 0.75f},
      {Ease::InFlash, 0, 0, 0.5f, 0.25f},
      {Ease::InOutFlash, 1, 0, 0.25f, 0.125f},
      // Two passes: out to the end at half time, then back to the start.
      {Ease::Flash, 2, 0, 0.25f, 0.5f},
      {Ease::Flash, 2, 0, 0.5f, 1.f},
      {Ease::Flash, 2, 0, 0.75f, 0.5f},
      {Ease::Flash, 2, 0, 1.f, 0.f},
      {Ease::OutFlash, 2, 0, 0.25f, 0.75f},
      {Ease::OutFlash, 2, 0, 0.75f, 0.25f},
      {Ease::InFlash, 2, 0, 0.25f, 0.25f},
      {Ease::InFlash, 2, 0, 0.75f, 0.75f},
      {Ease::Flash, 2.9f, 0, 0.5f, 1.f},  // counts are whole numbers
      // Three passes end at the end value.
      {Ease::Flash, 3, 0, 1.f / 3, 1.f},
      {Ease::Flash, 3, 0, 2.f / 3, 0.f},
      {Ease::Flash, 3, 0, 1.f, 1.f},
      // Decay shrinks the later swings away from where the value settles.
      {Ease::Flash, 2, 0.5f, 0.5f, 0.75f},
      {Ease::Flash, 3, 0.5f, 2.f / 3, 1.f / 3},
      {Ease::Flash, 2, 7.f, 0.5f, 0.5f},  // decay above 1 counts as 1
      // Progress outside [0, 1] is clamped.
      {Ease::InQuad, 0, 0, -1.f, 0.f},
      {Ease::InQuad, 0, 0, 2.f, 1.f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t, c.overshoot, c.period), c.expected, kEps)
        << EaseName(c.ease) << " n=" << c.overshoot << " d=" << c.period << " t=" << c.t;
  }
}

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e :
       {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
        Ease::OutBack, Ease::InOutSine, Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
    // Both ends are compared exactly, with the default overshoot and period. For the flash eases
    // this also requires the defaults to finish on the end value, which an even number of passes
    // would not do.
    EXPECT_EQ(EaseValue(e, 0), 0.f) << EaseName(e);
    EXPECT_EQ(EaseValue(e, 1), 1.f) << EaseName(e);
  }
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.8f), 1.0464505f, kEps);  // overshoots with the default
}

TEST(Eases, UnsetFollowsTheDefaultEase) {
  EXPECT_EQ(DefaultEase(), Ease::OutQuad);
  // Unset is resolved when the value is computed, so the same call gives 0.75 under OutQuad and
  // 0.25 once the default becomes InQuad.
  EXPECT_NEAR(EaseValue(Ease::Unset, 0.5f), 0.75f, kEps);
  SetDefaultEase(Ease::InQuad);
  EXPECT_NEAR(EaseValue(Ease::Unset, 0.5f), 0.25f, kEps);
  {
    LogCapture log;
    // Unset cannot be its own default, as there would be no curve to resolve it to. The call logs
    // a line and the previous default, InQuad, stays.
    SetDefaultEase(Ease::Unset);
    EXPECT_TRUE(log.Contains("default ease"));
  }
  EXPECT_EQ(DefaultEase(), Ease::InQuad);
  // This test does not use the fixture, so it must restore the global default itself.
  SetDefaultEase(Ease::OutQuad);
}

// ---- value tweens ----

TEST_F(TweenTest, ValueTweenFollowsItsEaseAndReadsTheStartWhenItStarts) {
  float v = 2;
  Tween t = Lin(v, 10, 1);
  v = 6;  // changed before the first Update: the tween starts from here
  EXPECT_FALSE(t.IsStarted());
  // Starting from 6 the distance to 10 is 4, so a quarter of the way gives 7. A start of 2
  // captured at creation would have given 4.
  Tweens::Update(0.25f);
  EXPECT_NEAR(v, 7, kEps);
  Tweens::Update(0.25f);
  EXPECT_NEAR(v, 8, kEps);
  EXPECT_NEAR(t.Elapsed(), 0.5f, kEps);

  float u = 0;
  // The returned handle is discarded and the tween still runs, so handles do not own tweens.
  // OutQuad at half time is 0.75, and 0.75 * 4 = 3.
  Tweens::To([&u] { return u; }, [&u](float x) { u = x; }, 4, 1);  // default ease: OutQuad
  Tweens::Update(0.5f);
  EXPECT_NEAR(u, 3, kEps);
}

TEST_F(TweenTest, Vec3TweenAndRelativeEnd) {
  Vec3 p{1, 2, 3};
  Tweens::To([&p] { return p; }, [&p](Vec3 x) { p = x; }, Vec3{3, 6, 3}, 2).SetEase(Ease::Linear);
  Tweens::Update(1);
  EXPECT_NEAR(p.x, 2, kEps);
  EXPECT_NEAR(p.y, 4, kEps);
  EXPECT_NEAR(p.z, 3, kEps);

  float v = 5;
  // A relative end is added to the start value: 5 + (-2) = 3, which makes the halfway value 4.
  Lin(v, -2, 1).SetRelative();
  Tweens::Update(0.5f);
  EXPECT_NEAR(v, 4, kEps);
  Tweens::Update(0.5f);
  EXPECT_EQ(v, 3);
}

TEST_F(TweenTest, EndValueIsExact) {
  float v = 0.1f;
  Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 0.7f, 0.3f).SetEase(Ease::InOutSine);
  // Forty steps of 1/60 s go well past the 0.3 s duration, and the step size does not divide it
  // exactly in floating point. The last write must be the given end itself, since start plus
  // difference could round to a neighbour of 0.7.
  for (int i = 0; i < 40; ++i) Tweens::Update(1.f / 60);
  EXPECT_EQ(v, 0.7f);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Time steps passed to Update one after another, so a row can show both a single large jump and
  // several small ones.
  std::vector<float> steps;
  float value;
  // Compared only in rows where the tween is still active at the end.
  int completedLoops;
  bool active;
  int completions;
};

TEST_F(TweenTest, Loops) {
  // Each pass lasts 1 s from 0 to 10. For the endless yoyo, 999.25 s means 999 finished passes;
  // the next one runs backwards and is a quarter done, giving 7.5. When a yoyo finishes, an odd
  // count rests at 10 and an even count at 0.
  const LoopCase cases[] = {
      {"restart mid second pass", 3, LoopType::Restart, {0.5f, 1.f}, 5, 1, true, 0},
      {"restart third pass", 3, LoopType::Restart, {2.25f}, 2.5f, 2, true, 0},
      {"restart done", 3, LoopType::Restart, {2.5f, 0.5f}, 10, 3, false, 1},
      {"restart done long after", 3, LoopType::Restart, {2.5f, 0.5f, 9.f}, 10, 3, false, 1},
      {"yoyo going back", 2, LoopType::Yoyo, {1.25f}, 7.5f, 1, true, 0},
      {"yoyo back at start", 2, LoopType::Yoyo, {1.f, 0.75f, 0.25f}, 0, 2, false, 1},
      {"yoyo odd count ends at end", 3, LoopType::Yoyo, {3.f}, 10, 3, false, 1},
      {"yoyo forward again", 4, LoopType::Yoyo, {2.25f}, 2.5f, 2, true, 0},
      {"endless restart keeps running", -1, LoopType::Restart, {1000.25f}, 2.5f, 1000, true, 0},
      {"endless yoyo keeps running", -1, LoopType::Yoyo, {999.25f}, 7.5f, 999, true, 0},
      {"large dt over several passes", 5, LoopType::Restart, {3.5f}, 5, 3, true, 0},
      {"large dt past the end", 5, LoopType::Yoyo, {3.5f, 100.f}, 10, 5, false, 1},
      {"zero counts as one", 0, LoopType::Restart, {1.f}, 10, 1, false, 1},
  };
  for (const auto& c : cases) {
    // Endless rows leave a tween that refers to the v and done of the previous iteration. It must
    // go before the next Update, which would otherwise write to variables out of scope.
    Tweens::KillAll();
    float v = 0;
    int done = 0;
    Tween t = Lin(v, 10, 1).SetLoops(c.loops, c.type).OnComplete([&done] { ++done; });
    for (float dt : c.steps) Tweens::Update(dt);
    EXPECT_NEAR(v, c.value, 1e-3f) << c.name;
    EXPECT_EQ(t.IsActive(), c.active) << c.name;
    EXPECT_EQ(done, c.completions) << c.name;
    if (c.active) {
      EXPECT_EQ(t.CompletedLoops(), c.completedLoops) << c.name;
    }
  }
}

TEST_F(TweenTest, DelayHoldsTheStartAndIsWaitedOnce) {
  float v = 0;
  int starts = 0;
  Tween t = Lin(v, 10, 1).SetDelay(0.5f).SetLoops(2).OnStart([&starts] { ++starts; });
  Tweens::Update(0.25f);
  // The first step uses 0.25 s of the delay. The next uses the other 0.25 s and carries the
  // remaining 0.25 s into the pass, so the value is 4 + 6 * 0.25 = 5.5. The start read as 4 is
  // kept for the second pass, which gives 5.5 again.
  v = 4;  // still waiting: the start is read after the delay
  EXPECT_FALSE(t.IsStarted());
  Tweens::Update(0.5f);  // 0.25 s into the first pass
  EXPECT_TRUE(t.IsStarted());
  EXPECT_NEAR(v, 5.5f, kEps);
  Tweens::Update(1.f);  // 0.25 s into the second pass: no second delay
  EXPECT_NEAR(v, 5.5f, kEps);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, PauseAndPlay) {
  float v = 0;
  Tween t = Lin(v, 10, 1);
  Tweens::Update(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Time that passes during a pause is lost, not saved up: after Play the tween continues from
  // 0.25 s and reaches 5 at 0.5 s.
  Tweens::Update(5);
  EXPECT_NEAR(v, 2.5f, kEps);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  Tweens::Update(0.25f);
  EXPECT_NEAR(v, 5, kEps);

  // A paused delay does not run out either.
  float w = 0;
  Tween d = Lin(w, 1, 1).SetDelay(1).Pause();
  Tweens::Update(3);
  EXPECT_FALSE(d.IsStarted());
  d.Play();
  // The whole 1 s delay is still owed after the pause, so 1.5 s leaves 0.5 s of movement.
  Tweens::Update(1.5f);
  EXPECT_NEAR(w, 0.5f, kEps);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  float a = 0, b = 0, c = 3;
  int doneA = 0, doneB = 0, doneC = 0;
  Tween ta = Lin(a, 10, 1).OnComplete([&] { ++doneA; });
  Tween tb = Lin(b, 10, 1).SetLoops(4, LoopType::Yoyo).OnComplete([&] { ++doneB; });
  Tween tc = Lin(c, 10, 1).SetDelay(5).OnComplete([&] { ++doneC; });
  Tweens::Update(0.5f);
  EXPECT_EQ(Tweens::ActiveCount(), 3);

  ta.Kill();
  EXPECT_FALSE(ta.IsActive());
  EXPECT_NEAR(a, 5, kEps);  // stays where it was
  // A completing kill goes to the end of the last pass, not of the current one. With four yoyo
  // passes that is the start value, so b becomes 0 rather than 10.
  tb.Kill(true);
  EXPECT_EQ(b, 0);  // an even number of yoyo passes ends at the start
  tc.Kill(true);    // never started: reads its start, then jumps to the end
  EXPECT_EQ(c, 10);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneB, 1);
  EXPECT_EQ(doneC, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // A finished handle does nothing.
  tb.Kill(true);
  // Setters on a finished handle still return a handle, so chains keep working, but nothing is
  // stored or restarted. Had the new callback been kept and run, doneB would have jumped by 100.
  tb.Play().SetLoops(3).SetDelay(1).OnComplete([&] { doneB += 100; });
  Tweens::Update(1);
  EXPECT_EQ(doneB, 1);
  EXPECT_FALSE(tb.IsPlaying());
  // A default-constructed handle refers to no tween and accepts the same calls without effect.
  Tween empty;
  empty.SetEase(Ease::InQuad).Kill(true);
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargets) {
  int a = 0, b = 0;
  float v1 = 0, v2 = 0, v3 = 0;
  int done = 0;
  Lin(v1, 10, 1).SetTarget(&a).OnComplete([&] { ++done; });
  Lin(v2, 10, 1).SetTarget(&a).OnComplete([&] { ++done; });
  Tween other = Lin(v3, 10, 1).SetTarget(&b);
  Tweens::Update(0.5f);
  // The target is a tag compared by address; the tweens write to v1 and v2, never to a. Kill
  // returns how many tweens it ended, so a second call for the same target returns 0, and a null
  // target matches nothing here.
  EXPECT_EQ(Tweens::Kill(&a, true), 2);
  EXPECT_EQ(v1, 10);
  EXPECT_EQ(v2, 10);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Tweens::Kill(&a), 0);
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(other.target(), &b);
  Tweens::Update(0.25f);
  EXPECT_NEAR(v3, 7.5f, kEps);
  EXPECT_EQ(Tweens::Kill(&b), 1);
  EXPECT_NEAR(v3, 7.5f, kEps);
}

// An object that lives on the heap so that a write after its end is caught by the sanitizer.
struct Thing : Object {
  float v = 0;
};

TEST_F(TweenTest, ALinkedTweenIsDroppedWithoutTouchingItsGoneTarget) {
  auto thing = std::make_unique<Thing>();
  Thing* raw = thing.get();
  int done = 0, updates = 0;
  // The lambdas hold a raw pointer, so the link is what tells the engine that the pointer has gone
  // stale. It must be checked before the getter, the setter or a callback is used.
  Tween t = Tweens::To([raw] { return raw->v; }, [raw](float x) { raw->v = x; }, 10, 1)
                .SetLink(*thing)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++done; });
  Tweens::Update(0.5f);
  EXPECT_EQ(updates, 1);
  thing.reset();  // the object is gone: its token is dead and freed
  Tweens::Update(0.25f);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(done, 0);

  // A token marked dead while something still holds it.
  auto token = std::make_shared<LifeToken>();
  float w = 0;
  Tween u = Lin(w, 10, 1).SetLink(token);
  // The token is still held here, so a check for an expired weak pointer alone would see a living
  // owner. The alive flag has to be honoured as well.
  token->alive = false;
  Tweens::Update(0.5f);
  EXPECT_EQ(w, 0);
  EXPECT_FALSE(u.IsActive());

  // Any owner as a link, and a completing kill of a gone target.
  auto box = std::make_shared<float>(0.f);
  float* b = box.get();
  Tween k =
      Tweens::To([b] { return *b; }, [b](float x) { *b = x; }, 1, 1).SetLink(std::weak_ptr<void>(box)).OnComplete([&] {
        ++done;
      });
  box.reset();
  // No Update comes between the reset and this kill, so the completing kill must check the link
  // itself. Jumping to the end without that check would write through b to freed memory.
  k.Kill(true);
  EXPECT_FALSE(k.IsActive());
  EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
  float v = 1;
  int done = 0;
  Tween t = Lin(v, 5, 0).OnComplete([&] { ++done; });
  EXPECT_EQ(v, 1);
  // Creating a zero-length tween writes nothing; the value changes on the next Update, and a step
  // of 0 is enough.
  Tweens::Update(0);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());

  float w = 0;
  Tween d = Lin(w, 5, 0).SetDelay(0.5f);
  Tweens::Update(0.25f);
  EXPECT_EQ(w, 0);
  // The two steps use up the delay exactly, and the zero-length tween completes in that same
  // Update rather than one later.
  Tweens::Update(0.25f);
  EXPECT_EQ(w, 5);
  EXPECT_FALSE(d.IsActive());

  float e = 0;
  // Each pass takes no time, so a loop that consumes the step pass by pass would never finish. The
  // tween rests at its end value and stays active.
  Tween endless = Lin(e, 2, 0).SetLoops(-1);  // must not spin
  Tweens::Update(1);
  EXPECT_EQ(e, 2);
  EXPECT_TRUE(endless.IsActive());
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringUpdate) {
  float a = 0, b = 0, c = 0, d = 0, e = 0;
  // Declared ahead of the tweens because the callbacks capture these handles by reference and
  // assign or kill through them.
  Tween tb, te;
  Tween ta = Lin(a, 10, 1);
  tb = Lin(b, 10, 1);
  Tween tc = Lin(c, 10, 1);
  Tween td = Lin(d, 10, 1);
  // a runs first: it kills b before b's turn and creates e.
  ta.OnUpdate([&] {
    tb.Kill();
    // The check keeps a repeated callback from replacing the tween already running on e.
    if (!te.IsActive()) te = Lin(e, 10, 1);
  });
  // Tweens run in the order they were created, so a has reached 5 by the time c kills it. On the
  // second Update a stays at 5 while e, created during the first, gets its first 0.5 s.
  tc.OnUpdate([&] { ta.Kill(); });  // a already ran this Update
  Tweens::Update(0.5f);
  EXPECT_NEAR(a, 5, kEps);
  EXPECT_EQ(b, 0);          // killed before its turn
  EXPECT_NEAR(c, 5, kEps);  // nothing after b was skipped
  EXPECT_NEAR(d, 5, kEps);
  EXPECT_EQ(e, 0);  // created during the Update: starts on the next one
  EXPECT_TRUE(te.IsActive());
  Tweens::Update(0.5f);
  EXPECT_NEAR(e, 5, kEps);
  EXPECT_NEAR(a, 5, kEps);

  // KillAll and kills of oneself from callbacks, and a nested Update.
  Tweens::KillAll();
  float f = 0, g = 0, h = 0;
  int doneF = 0, doneH = 0;
  LogCapture log;
  Tween tf = Lin(f, 10, 1).OnComplete([&] {
    ++doneF;
    // An Update from inside a callback is refused with a log line. Running it would advance the
    // other tweens a second time within the same step.
    Tweens::Update(1);
    Tweens::KillAll();
  });
  Tween tg = Lin(g, 10, 2);
  Tween th = Lin(h, 10, 1);
  // This callback never runs here, because f's KillAll removes h before its turn. The same
  // self-completing kill is exercised on its own with tk below.
  th.OnUpdate([&] { th.Kill(true); }).OnComplete([&] { ++doneH; });
  Tweens::Update(1);
  EXPECT_EQ(doneF, 1);
  EXPECT_TRUE(log.Contains("inside a tween callback"));
  EXPECT_EQ(g, 0);  // killed by f's callback before its turn
  EXPECT_FALSE(tg.IsActive());
  EXPECT_EQ(h, 0);  // so was h
  EXPECT_EQ(doneH, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  float k = 0;
  int doneK = 0;
  Tween tk = Lin(k, 10, 1);
  // The kill comes from the tween's own update callback at 0.25 s. The value must jump to 10 and
  // the completion callback must run once, although the tween is in the middle of being processed.
  tk.OnUpdate([&] { tk.Kill(true); }).OnComplete([&] { ++doneK; });
  Tweens::Update(0.25f);
  EXPECT_EQ(k, 10);
  EXPECT_EQ(doneK, 1);

  // Completing by target, with a callback that kills everything and starts something new.
  int target = 0;
  float m1 = 0, m2 = 0, m3 = 0;
  Tween fresh;
  Lin(m1, 10, 1).SetTarget(&target).OnComplete([&] {
    Tweens::KillAll();
    fresh = Lin(m3, 10, 1);
  });
  Lin(m2, 10, 1).SetTarget(&target);
  // Completing the first match runs its callback, which kills the second match before the loop
  // reaches it, so the count is 1 and m2 keeps its start value. The tween created in that callback
  // has no such target and survives.
  EXPECT_EQ(Tweens::Kill(&target, true), 1);  // the second went with KillAll
  EXPECT_EQ(m1, 10);
  EXPECT_EQ(m2, 0);
  Tweens::Update(0.5f);
  EXPECT_NEAR(m3, 5, kEps);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, BadInputIsRefusedWithALogLine) {
  LogCapture log;
  float v = 0;
  // Refused settings leave the earlier ones in force: one pass and no delay, as the getters below
  // confirm.
  Tween t = Lin(v, 10, 1).SetLoops(-5).SetDelay(-1);
  EXPECT_TRUE(log.Contains("SetLoops(-5) refused"));
  EXPECT_TRUE(log.Contains("SetDelay"));
  EXPECT_EQ(t.Loops(), 1);
  EXPECT_EQ(t.Delay(), 0);

  Tween n = Tweens::To(
      nullptr, [&v](float x) { v = x; }, 1, 1);
  EXPECT_TRUE(log.Contains("missing getter or setter"));
  EXPECT_FALSE(n.IsActive());

  float w = 0;
  // A negative duration is taken as 0, so the tween is still created and lands on 3 at the first
  // valid Update.
  Tween neg = Lin(w, 3, -2);
  EXPECT_TRUE(log.Contains("duration"));
  EXPECT_EQ(neg.Duration(), 0);

  // Negative and NaN steps must leave the clock untouched. One NaN added to an elapsed time would
  // spoil each later sum, yet the next 0.5 s step brings v to exactly half way.
  Tweens::Update(-1);
  Tweens::Update(std::nanf(""));
  EXPECT_EQ(log.Count("refused"), 5);
  EXPECT_EQ(v, 0);
  Tweens::Update(0.5f);
  EXPECT_NEAR(v, 5, kEps);
  EXPECT_EQ(w, 3);
}

// ---- sequences ----

TEST_F(TweenTest, SequenceTimingOfAppendJoinInsertIntervalAndCallbacks) {
  float x = 0, y = 0, z = 0, w = 0;
  int cb1 = 0, cb2 = 0, done = 0;
  // Append places an item at the current end, Join at the start of the last appended item, and
  // Insert at a given time. So x runs 0 to 1, the first callback sits at 1.5, y runs 1.5 to 2.5, z
  // 1.5 to 2, w 0.25 to 0.75, and the last callback sits at 2.5.
  Sequence s = Tweens::Sequence();
  s.Append(Lin(x, 1, 1))
      .AppendInterval(0.5f)
      .AppendCallback([&] { ++cb1; })
      .Append(Lin(y, 1, 1))
      .Join(Lin(z, 1, 0.5f))
      .Insert(0.25f, Lin(w, 1, 0.5f))
      .AppendCallback([&] { ++cb2; })
      .OnComplete([&] { ++done; });
  EXPECT_NEAR(s.Duration(), 2.5f, kEps);
  // Tweens placed in a sequence leave the global list, so only the sequence is counted. If they
  // stayed, they would be advanced twice per step.
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  // Expected state after each quarter second. The time t only labels failures; the loop itself
  // steps by a fixed 0.25.
  struct Row {
    float t, x, y, z, w;
    int cb1, cb2;
  };
  const Row rows[] = {
      {0.25f, 0.25f, 0, 0, 0, 0, 0},    {0.5f, 0.5f, 0, 0, 0.5f, 0, 0}, {0.75f, 0.75f, 0, 0, 1, 0, 0},
      {1.f, 1, 0, 0, 1, 0, 0},          {1.25f, 1, 0, 0, 1, 0, 0},      {1.5f, 1, 0, 0, 1, 1, 0},
      {1.75f, 1, 0.25f, 0.5f, 1, 1, 0}, {2.f, 1, 0.5f, 1, 1, 1, 0},     {2.25f, 1, 0.75f, 1, 1, 1, 0},
      {2.5f, 1, 1, 1, 1, 1, 1},
  };
  for (const Row& r : rows) {
    Tweens::Update(0.25f);
    EXPECT_NEAR(x, r.x, kEps) << "t=" << r.t;
    EXPECT_NEAR(y, r.y, kEps) << "t=" << r.t;
    EXPECT_NEAR(z, r.z, kEps) << "t=" << r.t;
    EXPECT_NEAR(w, r.w, kEps) << "t=" << r.t;
    EXPECT_EQ(cb1, r.cb1) << "t=" << r.t;
    EXPECT_EQ(cb2, r.cb2) << "t=" << r.t;
  }
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.IsActive());
  Tweens::Update(1);
  EXPECT_EQ(cb2, 1);
}

TEST_F(TweenTest, SequenceChildrenReadTheirStartWhenReached) {
  // Like a coin that hops sideways, then down, then flies off: each move starts where the
  // previous one left the value, and a callback before a move runs before it reads its start.
  float v = 100;
  Sequence s = Tweens::Sequence();
  s.Append(Lin(v, 25, 1).SetRelative()).AppendCallback([&] { v += 1000; }).Append(Lin(v, 0, 1));
  Tweens::Update(0.5f);
  EXPECT_NEAR(v, 112.5f, kEps);
  // One step crosses three items and must handle them in time order: finish the first move at 125,
  // run the callback to reach 1125, then let the second move read its start. Half of the way from
  // 1125 to 0 is 562.5.
  Tweens::Update(1.f);  // 0.5 s into the second move, which started from 1125
  EXPECT_NEAR(v, 562.5f, kEps);
}

TEST_F(TweenTest, SequenceRestartLoopsRewindEveryChild) {
  // Two tweens of the same value one after the other; each pass starts again from the first's start.
  float v = 0;
  int atStart = 0, atEnd = 0, done = 0;
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] { ++atStart; })
      .Append(Lin(v, 10, 1))
      .Append(Lin(v, 20, 1))
      .AppendCallback([&] { ++atEnd; })
      .SetLoops(3)
      .OnComplete([&] { ++done; });
  // One pass lasts 2 s. At 1.5 s the second tween is halfway from the 10 left by the first to 20,
  // giving 15.
  Tweens::Update(1.5f);
  EXPECT_NEAR(v, 15, kEps);
  Tweens::Update(1.f);  // 0.5 s into the second pass
  EXPECT_NEAR(v, 5, kEps);
  EXPECT_EQ(s.CompletedLoops(), 1);
  Tweens::Update(1.f);  // the second tween keeps the start it read on the first pass
  EXPECT_NEAR(v, 15, kEps);
  EXPECT_EQ(atStart, 2);
  EXPECT_EQ(atEnd, 1);
  // Total time is now 6 s, the exact end of the third pass. A callback placed at the very end of
  // the timeline must still fire in the final pass, before the sequence completes.
  Tweens::Update(2.5f);  // through the third pass and past its end
  EXPECT_EQ(v, 20);
  EXPECT_EQ(atStart, 3);
  EXPECT_EQ(atEnd, 3);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, EndlessSequenceKeepsRestarting) {
  // The hand prompt: picture 0, wait, picture 1, wait, move, wait; forever.
  float y = 0;
  std::vector<int> pictures;
  // A pass lasts 0.25 + 0.25 + 1.5 + 1 = 3 s. After 33.125 s in total, 11 passes are complete and
  // the twelfth has shown only its first picture, hence 2 * 11 + 1 entries.
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] { pictures.push_back(0); })
      .AppendInterval(0.25f)
      .AppendCallback([&] { pictures.push_back(1); })
      .AppendInterval(0.25f)
      .Append(Lin(y, -150, 1.5f))
      .AppendInterval(1)
      .SetLoops(-1);
  Tweens::Update(1.25f);
  EXPECT_NEAR(y, -75, kEps);
  EXPECT_EQ(pictures, (std::vector<int>{0, 1}));
  Tweens::Update(1.875f);  // 0.125 s into the second pass: the hand is back at the start
  EXPECT_EQ(y, 0);
  EXPECT_EQ(pictures, (std::vector<int>{0, 1, 0}));
  Tweens::Update(30.f);  // ten more passes
  EXPECT_TRUE(s.IsActive());
  EXPECT_EQ(s.CompletedLoops(), 11);
  EXPECT_EQ(pictures.size(), 2u * 11 + 1);
  EXPECT_NEAR(y, 0, kEps);
}

TEST_F(TweenTest, SequenceYoyoPlaysTheTimelineBackwards) {
  // A pulsing, tilting button: scale and turn together, back and forth forever.
  float scale = 1, angle = 0;
  int turnCalls = 0, startCalls = 0;
  Sequence s = Tweens::Sequence();
  s.AppendCallback([&] { ++startCalls; })
      .Append(Tweens::To([&] { return scale; }, [&](float v) { scale = v; }, 1.2f, 0.5f).SetEase(Ease::InOutQuad))
      .Join(Tweens::To([&] { return angle; }, [&](float v) { angle = v; }, 40, 0.5f).SetEase(Ease::InOutQuad))
      .AppendCallback([&] { ++turnCalls; })
      .SetLoops(-1, LoopType::Yoyo);
  // A quarter of the 0.5 s pass gives an InOutQuad value of 0.125, so scale is 1 + 0.2 * 0.125 =
  // 1.025 and angle is 40 * 0.125 = 5.
  Tweens::Update(0.125f);
  EXPECT_NEAR(scale, 1.025f, kEps);
  EXPECT_NEAR(angle, 5, kEps);
  Tweens::Update(0.625f);  // 0.75 s: halfway back
  EXPECT_NEAR(scale, 1.1f, kEps);
  EXPECT_NEAR(angle, 20, kEps);
  Tweens::Update(0.25f);  // 1 s: back at rest
  EXPECT_NEAR(scale, 1, kEps);
  EXPECT_NEAR(angle, 0, kEps);
  Tweens::Update(0.125f);  // forwards again
  EXPECT_NEAR(angle, 5, kEps);
  // Each turn point's callbacks fire once per crossing.
  EXPECT_EQ(turnCalls, 1);
  // The start callback fires at 0 s and again when the timeline returns there at 1 s. Arriving
  // backwards and leaving forwards count as one crossing, not two.
  EXPECT_EQ(startCalls, 2);

  s.Pause();
  Tweens::Update(0.25f);
  EXPECT_NEAR(angle, 5, kEps);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  Tweens::Update(0.125f);
  EXPECT_NEAR(angle, 20, kEps);
}

TEST_F(TweenTest, SequenceLargeDtRunsEveryPassAndCompletesOnce) {
  float v = 0;
  int calls = 0, done = 0;
  Sequence s = Tweens::Sequence();
  s.Append(Lin(v, 1, 1)).InsertCallback(0.5f, [&] { ++calls; }).SetLoops(4).OnComplete([&] { ++done; });
  // The callback sits at 0.5 s of each 1 s pass. The step covers three full passes and 0.75 s of
  // the fourth, so it fires four times within one Update.
  Tweens::Update(3.75f);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(s.CompletedLoops(), 3);
  EXPECT_NEAR(v, 0.75f, kEps);
  Tweens::Update(100);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, SequenceDelayEmptySequenceAndZeroLengthChildren) {
  int done = 0;
  // An empty sequence has zero length and completes on the next Update, even with a step of 0,
  // like a zero-length tween.
  Sequence empty = Tweens::Sequence().OnComplete([&] { ++done; });
  Tweens::Update(0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(empty.IsActive());

  float v = 0, mark = 0;
  Sequence s = Tweens::Sequence();
  // The delay shifts the whole timeline: the zero-length child at 0.5 is reached after 1.5 s in
  // total, and it lands in the Update that reaches it.
  s.Append(Lin(v, 1, 1)).Insert(0.5f, Lin(mark, 7, 0)).SetDelay(1);
  Tweens::Update(1.25f);
  EXPECT_NEAR(v, 0.25f, kEps);
  EXPECT_EQ(mark, 0);
  Tweens::Update(0.25f);
  EXPECT_EQ(mark, 7);
}

TEST_F(TweenTest, SequenceKill) {
  float a = 0, b = 0;
  int calls = 0, done = 0, childDone = 0;
  Tween ta = Lin(a, 10, 1);
  Sequence s = Tweens::Sequence();
  s.Append(ta)
      .AppendCallback([&] { ++calls; })
      .Append(Lin(b, 10, 1).OnComplete([&] { ++childDone; }))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  Tweens::Update(0.5f);
  // Starting at 0.5 s, the rest of the forward pass and the whole backward pass are played in one
  // go. The middle callback is crossed once each way, giving 2, and both values return to 0. The
  // child's own completion callback fires once, although the timeline crosses its end region
  // twice.
  s.Kill(true);  // plays on through both passes at once
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(childDone, 1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(ta.IsActive());

  float c = 0;
  done = 0;
  Sequence q = Tweens::Sequence().Append(Lin(c, 10, 1)).OnComplete([&] { ++done; });
  Tweens::Update(0.5f);
  q.Kill();
  Tweens::Update(1);
  EXPECT_NEAR(c, 5, kEps);
  EXPECT_EQ(done, 0);

  // A callback that completes its own sequence, and one that kills it.
  float d = 0;
  int after = 0;
  done = 0;
  Sequence r = Tweens::Sequence();
  // The callback sits at time 0 and completes the sequence that is running it. The remaining items
  // must play out from there, and the replay must not reach this callback again or it would
  // recurse.
  r.AppendCallback([&] { r.Kill(true); }).Append(Lin(d, 10, 1)).AppendCallback([&] { ++after; });
  r.OnComplete([&] { ++done; });
  Tweens::Update(0.25f);
  EXPECT_EQ(d, 10);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(done, 1);

  float e = 0;
  after = 0;
  Sequence k = Tweens::Sequence();
  // Two callbacks at the same time run in the order they were added, and the kill stops the
  // second. The value still shows 0.75, the time the step reached, not the 0.5 at which the kill
  // happened.
  k.Append(Lin(e, 1, 1)).InsertCallback(0.5f, [&] { k.Kill(); }).InsertCallback(0.5f, [&] { ++after; });
  Tweens::Update(0.75f);
  EXPECT_EQ(after, 0);  // stopped at the killing callback
  EXPECT_FALSE(k.IsActive());
  EXPECT_NEAR(e, 0.75f, kEps);
  Tweens::Update(0.25f);
  EXPECT_NEAR(e, 0.75f, kEps);
}

TEST_F(TweenTest, ChildrenAreDrivenByTheirSequenceOnly) {
  float a = 0, b = 0, c = 0;
  int target = 0;
  Tween ta = Lin(a, 10, 1).SetTarget(&target);
  Tween tb = Lin(b, 10, 1);
  Tween tc = Lin(c, 10, 1);
  Sequence s = Tweens::Sequence().Append(ta).Join(tb).Join(tc);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  LogCapture log;
  // The sequence controls the timing of its children, so pausing or looping one directly is
  // refused with a log line. Killing a child is allowed: it freezes that value while its siblings
  // carry on.
  ta.Pause();
  tb.SetLoops(5);
  EXPECT_TRUE(log.Contains("inside a sequence"));
  Tweens::Update(0.25f);
  EXPECT_NEAR(a, 2.5f, kEps);
  EXPECT_TRUE(ta.IsPlaying());
  EXPECT_EQ(Tweens::Kill(&target), 1);  // silences the child, the sequence goes on
  EXPECT_FALSE(ta.IsActive());
  tb.Kill();
  Tweens::Update(0.25f);
  EXPECT_NEAR(a, 2.5f, kEps);
  EXPECT_NEAR(b, 2.5f, kEps);
  EXPECT_NEAR(c, 5, kEps);
  EXPECT_TRUE(s.IsActive());
  EXPECT_TRUE(tc.IsPlaying());
  s.Pause();
  // A child's playing state follows its sequence, while its active state does not change on a
  // pause.
  EXPECT_FALSE(tc.IsPlaying());
  EXPECT_TRUE(tc.IsActive());
}

TEST_F(TweenTest, SequenceChildWhoseTargetIsGoneIsSkipped) {
  auto thing = std::make_unique<Thing>();
  Thing* raw = thing.get();
  float other = 0;
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::To([raw] { return raw->v; }, [raw](float x) { raw->v = x; }, 10, 1)
               .SetEase(Ease::Linear)
               .SetLink(*thing))
      .Join(Lin(other, 10, 1));
  Tweens::Update(0.25f);
  EXPECT_NEAR(raw->v, 2.5f, kEps);
  // Only the child carries the link, so it is skipped while the sequence and the joined tween go
  // on. In the second half the sequence itself is linked, and losing the token drops all of it.
  thing.reset();
  Tweens::Update(0.25f);
  EXPECT_NEAR(other, 5, kEps);
  EXPECT_TRUE(s.IsActive());

  // A linked sequence stops with its owner.
  auto token = std::make_shared<LifeToken>();
  float v = 0;
  Sequence t = Tweens::Sequence().Append(Lin(v, 10, 1)).SetLink(token);
  Tweens::Update(0.25f);
  token.reset();
  Tweens::Update(0.25f);
  EXPECT_NEAR(v, 2.5f, kEps);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PlacingIntoSequencesIsCheckedWithLogLines) {
  LogCapture log;
  float a = 0, b = 0, c = 0;
  Tween running = Lin(a, 1, 1);
  Tweens::Update(0.5f);
  // A tween that has already started is refused and keeps running on its own, which leaves the
  // sequence with zero length.
  Sequence s = Tweens::Sequence().Append(running);
  EXPECT_TRUE(log.Contains("already running"));
  EXPECT_NEAR(s.Duration(), 0, kEps);

  Tween endless = Lin(b, 1, 1).SetLoops(-1);
  // An endless child would give the sequence no finite end, so it is logged and placed as a single
  // 1 s pass.
  s.Append(endless);
  EXPECT_TRUE(log.Contains("endless"));
  EXPECT_NEAR(s.Duration(), 1, kEps);
  // A tween can belong to one sequence only; two owners would both advance it.
  Sequence other = Tweens::Sequence().Append(endless);
  EXPECT_TRUE(log.Contains("already in a sequence"));

  s.Insert(-1, Lin(c, 1, 1));
  EXPECT_TRUE(log.Contains("time -1"));
  Tweens::Update(0.25f);
  EXPECT_NEAR(c, 0.25f, kEps);  // refused, so it runs on its own
  Tween late = Lin(c, 5, 1);
  // Once a sequence has started its timeline is fixed. The tween, the interval and the callback
  // are all refused, the duration stays 1, and the tween remains independent.
  s.Append(late).AppendInterval(3).AppendCallback([] {});
  EXPECT_TRUE(log.Contains("the sequence has started"));
  EXPECT_NEAR(s.Duration(), 1, kEps);
  EXPECT_TRUE(late.IsActive());
  Tweens::Update(2);
  EXPECT_EQ(b, 1);  // played once
  EXPECT_FALSE(s.IsActive());
}

// ---- transform tweens on real scene objects ----

class TransformTweenTest : public TweenTest {
 protected:
  void SetUp() override {
    // The override hides the base version, so it has to be called explicitly to clear leftover
    // tweens.
    TweenTest::SetUp();
    Time::Reset();
  }
  static void ExpectVec(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
  }
  // As a member, the scene is built before SetUp and destroyed after TearDown, so leftover tweens
  // are killed while the scene still exists.
  Scene scene;
};

TEST_F(TransformTweenTest, MovesScalesAndRotationsOfATransform) {
  GameObject* parent = GameObject::Create("Panel");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 30});
  GameObject* a = GameObject::Create("A", parent);
  GameObject* b = GameObject::Create("B", parent);
  GameObject* c = GameObject::Create("C");
  Transform& ta = a->transform();
  Transform& tb = b->transform();
  Transform& tc = c->transform();

  Tweens::DOLocalMove(ta, {2, 0, 0}, 1).SetEase(Ease::Linear);
  Tweens::DOLocalRotate(ta, {0, 0, 90}, 1).SetEase(Ease::Linear);
  // The world angle goes from the parent's 30 to 90 and is 60 at half time. Seen from the parent
  // that is 60 - 30 = 30, so the rotation must be converted on each write.
  Tweens::DORotate(tb, {0, 0, 90}, 1).SetEase(Ease::Linear);  // world: 30 -> 90
  Tweens::DOScale(tb, 3.f, 1).SetEase(Ease::Linear);
  // One axis each: they combine.
  Tweens::DOMoveX(tc, 4, 1).SetEase(Ease::Linear);
  // Each axis tween may change its own component only. Writing a whole position captured at its
  // start would undo the other tween's movement.
  Tweens::DOMoveY(tc, 8, 1).SetEase(Ease::Linear);
  Tween world = Tweens::DOMove(parent->transform(), {12, 4, 0}, 1).SetEase(Ease::Linear);
  EXPECT_EQ(world.target(), &parent->transform());

  Tweens::Update(0.5f);
  ExpectVec(ta.localPosition(), {1, 0, 0}, "local move");
  ExpectVec(ta.localEulerAngles(), {0, 0, 45}, "local rotate");
  ExpectVec(tb.eulerAngles(), {0, 0, 60}, "world rotate");
  ExpectVec(tb.localEulerAngles(), {0, 0, 30}, "world rotate, seen locally");
  ExpectVec(tb.localScale(), {2, 2, 2}, "scale");
  ExpectVec(tc.position(), {2, 4, 0}, "x and y moves together");
  ExpectVec(parent->transform().position(), {11, 2, 0}, "world move");

  // Transform tweens use the transform itself as their target, without a SetTarget call, so this
  // finds both the move and the rotation of a.
  EXPECT_EQ(Tweens::Kill(&ta), 2);
  EXPECT_EQ(Tweens::Kill(&tc, true), 2);
  ExpectVec(tc.position(), {4, 8, 0}, "completed by target");
  Tweens::Update(0.5f);
  ExpectVec(ta.localPosition(), {1, 0, 0}, "killed");
  ExpectVec(tb.localScale(), {3, 3, 3}, "scale end");
  ExpectVec(parent->transform().position(), {12, 4, 0}, "move end");
}

TEST_F(TransformTweenTest, CoinHopSequenceWithRelativeMoves) {
  GameObject* coin = GameObject::Create("Coin");
  Transform& t = coin->transform();
  t.SetPosition({1, 1, 0});
  t.SetLocalScale(0.f);
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::DOMoveX(t, 0.25f, 0.25f).SetRelative().SetEase(Ease::InOutQuad))
      .Append(Tweens::DOMoveY(t, -0.25f, 0.25f).SetRelative().SetEase(Ease::InOutQuad))
      .Append(Tweens::DOMove(t, {5, 5, 0}, 0.5f).SetEase(Ease::InOutQuad))
      .Insert(0, Tweens::DOScale(t, 1.f, 0.25f).SetEase(Ease::InQuad));
  Tweens::Update(0.125f);
  ExpectVec(t.position(), {1.125f, 1, 0}, "hop sideways");
  ExpectVec(t.localScale(), {0.25f, 0.25f, 0.25f}, "growing");
  Tweens::Update(0.25f);
  ExpectVec(t.position(), {1.25f, 0.875f, 0}, "hop down");
  Tweens::Update(0.375f);  // 0.25 s into the flight from (1.25, 0.75)
  ExpectVec(t.position(), {3.125f, 2.875f, 0}, "flight");
  Tweens::Update(0.25f);
  ExpectVec(t.position(), {5, 5, 0}, "arrived");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TransformTweenTest, AnObjectDestroyedMidTweenDropsItsTweens) {
  GameObject* key = GameObject::Create("Key");
  GameObject* picture = GameObject::Create("Picture", key);
  GameObject* other = GameObject::Create("Other");
  int updates = 0, done = 0;
  Tween move =
      Tweens::DOMove(key->transform(), {0, 4, 0}, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++done;
      });
  // No link is set by hand here. Transform tweens tie themselves to their object, and destroying
  // the parent must also drop the tweens of its child.
  Tween grow = Tweens::DOScale(picture->transform(), 0.15f, 1).OnComplete([&] { ++done; });
  Sequence seq = Tweens::Sequence().Append(Tweens::DOLocalMoveX(picture->transform(), 3, 1));
  Tween survivor = Tweens::DOMoveX(other->transform(), 2, 1).SetEase(Ease::Linear);
  Tweens::Update(0.25f);
  ExpectVec(key->transform().position(), {0, 1, 0}, "moving");

  // Destruction is deferred to the end of the frame; until then the object still moves.
  GameObject::Destroy(key);
  EXPECT_TRUE(move.IsActive());
  scene.Frame(1.f / 16);
  // Taken after the frame, since the object can still move until its destruction at the frame's
  // end.
  int updatesAtDeath = updates;
  Tweens::Update(0.25f);  // the object and its child are gone: nothing may touch them
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(grow.IsActive());
  EXPECT_EQ(updates, updatesAtDeath);
  EXPECT_TRUE(seq.IsActive());  // the sequence itself is not linked; its child is skipped
  // The sequence's only child is gone, yet its timeline keeps its length and ends on schedule.
  // Dropped tweens must not report completion, so done stays 0.
  Tweens::Update(1);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(survivor.IsActive());
  EXPECT_NEAR(other->transform().position().x, 2, 1e-5f);
}

}  // namespace
}  // namespace eng
