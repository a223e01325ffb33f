#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   eng::Co IInit() { co_await eng::Wait(0.1f); Build(); co_await eng::NextFrame(); ... }
//   StartCoroutine(IInit());
//
// A sequence runs at once up to its first wait. Waits are checked once per frame, after the frame's
// updates: Wait(s) resumes on the first later frame at which s seconds of game time have passed
// (game time stops while the time scale is 0), Wait(0) and NextFrame() resume on the next frame.
// `co_await OtherSequence()` runs a nested sequence to its end. A sequence stops, wherever it waits,
// when its owner is destroyed or its object leaves the active hierarchy, or when stopped by handle.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

struct SequenceState;

class Co {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    Co get_return_object() { return Co(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Co() = default;
  explicit Co(std::coroutine_handle<promise_type> h) : h_(h) {}
  Co(Co&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Co& operator=(Co&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Co(const Co&) = delete;
  Co& operator=(const Co&) = delete;
  ~Co() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }

  // Awaiting a sequence runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> handle() const { return h_; }
  std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

 private:
  std::coroutine_handle<promise_type> h_;
};

// Suspends the running sequence for `seconds` of game time (0: until the next frame).
struct Wait {
  explicit Wait(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Suspends the running sequence until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Suspends until `test` is true, checked once per frame.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> test) : test(std::move(test)) {}
  std::function<bool()> test;
  bool await_ready() const { return test(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Names one started sequence; empty when the sequence finished at once.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::shared_ptr<SequenceState> s) : s_(std::move(s)) {}
  bool running() const;
  void Stop();

 private:
  std::shared_ptr<SequenceState> s_;
};

}  // namespace eng
