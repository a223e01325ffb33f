/*
 * Runs coroutines as sequences of the scene: a start runs the body at once up to its first wait,
 * and each wait records in the running state which handle to resume and when. ResumeSequences then
 * steps those that are due. The waits find their state through a thread-local pointer that Step
 * sets around each resume.
 */
#include "platform/scene/sequence.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/scene/sequence_state.h"

namespace eng {

namespace {
thread_local SequenceState* t_running = nullptr;

SequenceState* Running(const char* what) {
  if (!t_running) Log::Write(std::string(what) + " awaited outside a started sequence; it never resumes");
  return t_running;
}
}  // namespace

void Co::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Write(std::string("sequence stopped by an error: ") + e.what());
  } catch (...) {
    Log::Write("sequence stopped by an unknown error");
  }
}

void Wait::await_suspend(std::coroutine_handle<> h) const {
  if (SequenceState* s = Running("Wait")) {
    s->leaf = h;
    // Zero or negative seconds wait for the next frame instead.
    s->kind = seconds > 0 ? SequenceState::Kind::Time : SequenceState::Kind::Frame;
    s->wakeTime = Time::time() + seconds;
    s->wakeFrame = Time::frameCount();
  }
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  if (SequenceState* s = Running("NextFrame")) {
    s->leaf = h;
    s->kind = SequenceState::Kind::Frame;
    s->wakeFrame = Time::frameCount();
  }
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  if (SequenceState* s = Running("WaitUntil")) {
    s->leaf = h;
    s->kind = SequenceState::Kind::Until;
    s->until = test;
    s->wakeFrame = Time::frameCount();
  }
}

bool SequenceHandle::running() const { return s_ && !s_->done; }

void SequenceHandle::Stop() {
  if (!s_ || s_->done) return;
  // A coroutine can't be destroyed while it executes, so a sequence stopping itself is only
  // marked; Step destroys it once it suspends.
  if (s_->running)
    s_->stopRequested = true;
  else
    s_->Destroy();
}

namespace {
// Runs a sequence until it next waits; true when it is over.
bool Step(SequenceState& s, std::coroutine_handle<> h) {
  // Saved because a running sequence may start another, which steps inside this one.
  SequenceState* outer = t_running;
  t_running = &s;
  s.running = true;
  s.leaf = {};
  h.resume();
  s.running = false;
  t_running = outer;
  // An empty leaf means the body suspended without recording a wait, so nothing could resume it.
  if (s.root.done() || s.stopRequested || !s.leaf) {
    s.Destroy();
    return true;
  }
  return false;
}
}  // namespace

SequenceHandle Scene::StartSequence(Component* owner, Co co) {
  if (!co.valid()) return {};
  auto s = std::make_shared<SequenceState>();
  s->owner = owner;
  s->ownerLife = owner->Life();
  s->root = co.release();
  sequences_.push_back(s);
  if (Step(*s, s->root)) return {};
  return SequenceHandle(s);
}

void Scene::ResumeSequences() {
  size_t n = sequences_.size();
  uint64_t frame = Time::frameCount();
  // Steps may append sequences and reallocate the list: those past n wait for the next call, and
  // the copied pointer keeps the state alive.
  for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
    std::shared_ptr<SequenceState> s = sequences_[i];
    if (s->done) continue;
    // Life is tested first, as the owner pointer may dangle. An inactive object ends its sequences
    // for good; a merely disabled component does not.
    if (!s->ownerLife->alive || !s->owner->gameObject() || !s->owner->gameObject()->activeInHierarchy() ||
        s->owner->destroyed()) {
      s->Destroy();
      continue;
    }
    // A wait begun in frame 10 resumes in frame 11 at the earliest.
    if (frame <= s->wakeFrame) continue;
    bool due = false;
    switch (s->kind) {
      case SequenceState::Kind::Frame: due = true; break;
      // The margin absorbs rounding: 1.9999995 meets a wake time of 2.
      case SequenceState::Kind::Time: due = Time::time() + 1e-6 >= s->wakeTime; break;
      case SequenceState::Kind::Until: due = !s->until || s->until(); break;
    }
    if (due) Step(*s, s->leaf);
  }
  std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return s->done; });
}

void Scene::StopSequencesOf(const Component* c) {
  for (auto& s : sequences_) {
    if (s->owner != c || s->done) continue;
    if (s->running)
      s->stopRequested = true;
    else
      s->Destroy();
  }
}

}  // namespace eng
