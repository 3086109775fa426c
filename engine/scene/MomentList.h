#pragma once
// The components one frame moment (Start, Update, LateUpdate, FixedUpdate) may call, in the
// order they were attached, so that a frame walks only those instead of every component.
// The world inserts a component when it may become due (awoken, enabled, activated, started)
// and drops it when a pass finds it no longer due or it is destroyed. A pass walks the list
// by index; a component inserted ahead of the pass's position is met in the same pass, one
// inserted behind it is not, exactly as a walk over all components in attach order would.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine::detail {

class MomentList {
 public:
  explicit MomentList(uint8_t bit) : _bit(bit) {}

  void Reserve(size_t n) { _items.reserve(n); }

  void Insert(Component* c) {
    if (c->_listed & _bit) return;
    c->_listed |= _bit;
    const auto at = std::lower_bound(_items.begin(), _items.end(), c->_order,
                                     [](const Entry& e, uint64_t order) { return e.order < order; });
    const size_t index = size_t(at - _items.begin());
    _items.insert(at, {c->_order, c});
    if (_walking && index <= _cursor) ++_cursor;
  }

  // Destroyed: the entry is cleared now (the component is about to be deleted) and dropped
  // when the list is next compacted.
  void Erase(Component* c) {
    if (!(c->_listed & _bit)) return;
    c->_listed &= uint8_t(~_bit);
    const auto at = std::lower_bound(_items.begin(), _items.end(), c->_order,
                                     [](const Entry& e, uint64_t order) { return e.order < order; });
    if (at != _items.end() && at->component == c) at->component = nullptr;
    _holes = true;
  }

  // Calls `visit` on each listed component attached before `orderLimit`; then drops the
  // components for which `keep` is false (they come back through Insert).
  template <class Visit, class Keep>
  void Walk(uint64_t orderLimit, Visit&& visit, Keep&& keep) {
    _walking = true;
    for (_cursor = 0; _cursor < _items.size(); ++_cursor) {
      const Entry e = _items[_cursor];
      if (e.order >= orderLimit) break;  // attached during this moment: its turn comes next frame
      if (e.component) visit(e.component);
    }
    _walking = false;
    size_t kept = 0;
    for (Entry& e : _items) {
      if (!e.component) continue;
      if (!keep(e.component)) {
        e.component->_listed &= uint8_t(~_bit);
        continue;
      }
      _items[kept++] = e;
    }
    _items.resize(kept);
    _holes = false;
  }

  void Clear() {
    for (Entry& e : _items)
      if (e.component) e.component->_listed &= uint8_t(~_bit);
    _items.clear();
  }
  size_t size() const { return _items.size(); }

 private:
  struct Entry {
    uint64_t order;
    Component* component;
  };
  std::vector<Entry> _items;
  uint8_t _bit;
  bool _walking = false;
  bool _holes = false;
  size_t _cursor = 0;
};

}  // namespace engine::detail
