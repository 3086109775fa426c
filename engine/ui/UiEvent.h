#pragma once
#include <functional>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added: a button's onClick, a field's
// onValueChanged. Listeners may add or remove listeners, and Destroy the sender (which waits
// for the end of the frame), while being called; additions take effect after the current call.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns a handle for RemoveListener (std::function cannot be compared).
  int AddListener(Listener listener) {
    const int id = ++_nextId;
    (_invoking ? _pending : _listeners).push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto* list : {&_listeners, &_pending})
      for (auto& e : *list)
        if (e.id == id) e.removed = true;
    if (!_invoking) Compact();
  }
  void RemoveAllListeners() {
    for (auto& e : _listeners) e.removed = true;
    _pending.clear();
    if (!_invoking) Compact();
  }
  int listenerCount() const {
    int n = 0;
    for (auto& e : _listeners) n += e.removed ? 0 : 1;
    for (auto& e : _pending) n += e.removed ? 0 : 1;
    return n;
  }

  void Invoke(Args... args) {
    ++_invoking;
    // By index: a listener may add to _pending but never grows _listeners during the loop.
    for (size_t i = 0; i < _listeners.size(); ++i)
      if (!_listeners[i].removed) _listeners[i].call(args...);
    if (--_invoking == 0) {
      for (auto& p : _pending) _listeners.push_back(std::move(p));
      _pending.clear();
      Compact();
    }
  }

 private:
  struct Entry {
    int id = 0;
    Listener call;
    bool removed = false;
  };
  void Compact() {
    std::erase_if(_listeners, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> _listeners;
  std::vector<Entry> _pending;
  int _nextId = 0;
  int _invoking = 0;
};

}  // namespace engine
