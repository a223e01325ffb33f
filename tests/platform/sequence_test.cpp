// Timed sequences: exact waits, nesting, stopping with the owner.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

// The coroutines record a label and the current frame number at their steps, so a test can check
// both the order of the steps and the frame each one ran on.
struct Runner : Component {
  ENG_COMPONENT(Runner)
 public:
  std::vector<std::pair<std::string, uint64_t>> marks;
  void Mark(const std::string& s) { marks.emplace_back(s, Time::frameCount()); }
  Co Waits() {
    Mark("start");
    co_await Wait(0.1);
    Mark("0.1");
    co_await Wait(0);
    Mark("next");
    co_await NextFrame();
    Mark("next2");
  }
  Co Inner() {
    Mark("inner");
    co_await Wait(0.05);
    Mark("inner-done");
  }
  Co Outer() {
    co_await Inner();
    Mark("outer");
  }
  // Owned by the test. While null, Forever still loops but counts nothing.
  int* counter = nullptr;
  // Counts before it waits, so the first tick falls inside StartCoroutine and each later resume
  // adds one.
  Co Forever() {
    for (;;) {
      if (counter) ++*counter;
      co_await NextFrame();
    }
  }
  Co SelfStop() {
    Mark("a");
    gameObject()->SetActive(false);
    Mark("b");  // runs on to its next wait, then stops
    co_await NextFrame();
    Mark("never");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  // Time is static and outlives a test; the frame numbers expected below count from this reset.
  void SetUp() override { Time::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.f / 60);
  }
  Scene scene;
};

TEST_F(SequenceTest, WaitsResumeOnExactFrames) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  Frames(1);  // frame 1
  r->StartCoroutine(r->Waits());
  // Frames 2 to 11, two more than the last mark needs.
  Frames(10);
  ASSERT_EQ(r->marks.size(), 4u);
  EXPECT_EQ(r->marks[0], (std::pair<std::string, uint64_t>{"start", 1}));
  // Started in frame 1, the wait of six frames ends in 1 + 6 = 7; the zero wait and NextFrame then
  // take one frame each, giving 8 and 9.
  EXPECT_EQ(r->marks[1].second, 7u) << "0.1 s is six frames of 1/60 s";
  EXPECT_EQ(r->marks[2].second, 8u) << "a zero wait resumes on the next frame";
  EXPECT_EQ(r->marks[3].second, 9u);
}

TEST_F(SequenceTest, NestedSequencesRunToTheirEnd) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->marks.size(), 1u) << "runs at once up to its first wait";
  // Inner's 0.05 s is three frames of 1/60 s, so the third frame is the one that finishes it.
  Frames(3);
  ASSERT_EQ(r->marks.size(), 3u);
  EXPECT_EQ(r->marks[1].first, "inner-done");
  EXPECT_EQ(r->marks[2].first, "outer");
  // The awaiting sequence goes on in the frame its inner one ends; nesting costs no extra frame.
  EXPECT_EQ(r->marks[1].second, r->marks[2].second);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsTimedWaits) {
  auto* r = GameObject::Create("R")->AddComponent<Runner>();
  r->StartCoroutine(r->Inner());
  // Set after the start, so the wait is already pending; 20 frames would otherwise be far more
  // than the three it needs.
  Time::setTimeScale(0);
  Frames(20);
  EXPECT_EQ(r->marks.size(), 1u);
  Time::setTimeScale(1);
  Frames(3);
  EXPECT_EQ(r->marks.size(), 2u);
}

TEST_F(SequenceTest, StopsWhenOwnerDeactivatedDestroyedOrStopped) {
  struct Case {
    const char* name;
    std::function<void(GameObject*, Runner*, SequenceHandle&)> stop;
  };
  std::vector<Case> cases = {
      {"deactivated", [](GameObject* o, Runner*, SequenceHandle&) { o->SetActive(false); }},
      {"destroyed", [](GameObject* o, Runner*, SequenceHandle&) { GameObject::Destroy(o); }},
      {"component destroyed", [](GameObject*, Runner* r, SequenceHandle&) { Component::Destroy(r); }},
      {"by handle", [](GameObject*, Runner*, SequenceHandle& h) { h.Stop(); }},
      {"stop all", [](GameObject*, Runner* r, SequenceHandle&) { r->StopAllCoroutines(); }},
  };
  for (auto& c : cases) {
    GameObject* o = GameObject::Create("R");
    // Tells at the end of the round whether the object still exists, without reading through the
    // raw pointer.
    Ref<GameObject> keep(o);
    auto* r = o->AddComponent<Runner>();
    int ticks = 0;
    r->counter = &ticks;
    SequenceHandle h = r->StartCoroutine(r->Forever());
    Frames(2);
    // One tick at the start plus one in each of the two frames.
    EXPECT_EQ(ticks, 3) << c.name;
    c.stop(o, r, h);
    // A destroyed owner's sequence may still tick in the frame of the request (destruction is at
    // the frame's end); none of them ticks after that.
    Frames(1);
    int after = ticks;
    Frames(3);
    EXPECT_EQ(ticks, after) << c.name;
    EXPECT_LE(after, 4) << c.name;
    EXPECT_FALSE(h.running()) << c.name;
    // Cases that only stop the sequence leave the object alive, so it is removed here, and the
    // extra frame carries the destruction out before the next round.
    if (keep) GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObject) {
  GameObject* o = GameObject::Create("R");
  auto* r = o->AddComponent<Runner>();
  r->StartCoroutine(r->SelfStop());
  // Activating the object again must not revive the sequence: three frames later there is still no
  // third mark.
  o->SetActive(true);
  Frames(3);
  ASSERT_EQ(r->marks.size(), 2u);
  EXPECT_EQ(r->marks[1].first, "b");
}

TEST_F(SequenceTest, InactiveOwnerCannotStart) {
  GameObject* o = GameObject::Create("R");
  auto* r = o->AddComponent<Runner>();
  o->SetActive(false);
  SequenceHandle h = r->StartCoroutine(r->Forever());
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(r->marks.empty());
}

}  // namespace
