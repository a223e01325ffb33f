/*
 * Ties a sequence's coroutine handles to its owner and current wait, until Destroy frees them and
 * marks the record done.
 */
#pragma once
// The scheduler's record of one running sequence (private to the scene).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/scene/object.h"
#include "platform/scene/sequence.h"

namespace eng {

class Component;

struct SequenceState {
  enum class Kind { Frame, Time, Until };
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  std::coroutine_handle<Co::promise_type> root;
  std::coroutine_handle<> leaf;
  Kind kind = Kind::Frame;
  double wakeTime = 0;
  uint64_t wakeFrame = 0;
  std::function<bool()> until;
  bool done = false, running = false, stopRequested = false;

  void Destroy() {
    // The coroutine must be suspended here; nested sequences awaited as temporaries live in its
    // frame and go with it, so leaf is only cleared.
    if (root) root.destroy();
    // Emptied so that a second call destroys nothing twice.
    root = {};
    leaf = {};
    done = true;
  }
};

}  // namespace eng
