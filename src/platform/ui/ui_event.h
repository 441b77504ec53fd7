#pragma once
// A list of callbacks that a UI element invokes (a button's click, a slider's new value).
// Listeners run in the order they were added. A listener may add or clear listeners while the
// event runs: listeners added during an invocation first run on the next one.
#include <functional>
#include <utility>
#include <vector>

namespace fb {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Replaces every listener with this one.
  UiEvent& operator=(Listener fn) {
    listeners_.clear();
    listeners_.push_back(std::move(fn));
    return *this;
  }
  bool Empty() const { return listeners_.empty(); }
  size_t Count() const { return listeners_.size(); }

  void Invoke(Args... args) {
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      // A copy keeps the callable alive should it clear the list while it runs.
      if (listeners_[i]) {
        Listener fn = listeners_[i];
        fn(args...);
      }
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace fb
