#pragma once
// A list of listeners that an element calls (a button's click, a slider's new value). Copying an
// element (cloning a template) does not copy its listeners: they were bound to the original's
// neighbours and are bound again by whoever owns the copy.
#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({++next_, std::move(fn)});
    return next_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  // Calls every listener in the order they were added; a listener may add or remove listeners.
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& l : copy)
      if (l.second) l.second(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 0;
};

}  // namespace eng
