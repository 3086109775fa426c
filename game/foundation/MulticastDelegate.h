#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kelvora {

// A list of callbacks invoked together, the game's loosely coupled events. Add returns a token;
// Remove takes it back (a std::function cannot be compared, so the token is the identity).
//
// Subscribers may add and remove while the delegate is being invoked: a callback added during
// Invoke is first called by the next Invoke, and a removed one is not called again, even later in
// the same Invoke. Callbacks are never moved or destroyed while one of them is running.
template <class... Args>
class MulticastDelegate {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = uint64_t;  // 0 is never handed out

  Token Add(Callback callback) {
    if (!callback) return 0;
    Token token = ++_lastToken;
    (_depth > 0 ? _added : _entries).push_back({token, std::move(callback), false});
    return token;
  }

  // Returns false when the token names no subscriber (already removed, or never added).
  bool Remove(Token token) {
    if (token == 0) return false;
    for (size_t i = 0; i < _added.size(); ++i)
      if (_added[i].token == token) {
        _added.erase(_added.begin() + std::ptrdiff_t(i));
        return true;
      }
    for (size_t i = 0; i < _entries.size(); ++i) {
      Entry& e = _entries[i];
      if (e.token != token || e.removed) continue;
      if (_depth > 0) {
        e.removed = true;  // erased once the outermost Invoke returns
        _hasRemoved = true;
      } else {
        _entries.erase(_entries.begin() + std::ptrdiff_t(i));
      }
      return true;
    }
    return false;
  }

  void Clear() {
    _added.clear();
    if (_depth == 0) {
      _entries.clear();
      return;
    }
    for (Entry& e : _entries) e.removed = true;
    _hasRemoved = !_entries.empty();
  }

  bool HasSubscribers() const {
    if (!_added.empty()) return true;
    for (const Entry& e : _entries)
      if (!e.removed) return true;
    return false;
  }

  // Calls every subscriber in the order they were added. Arguments are passed as lvalues, so
  // each subscriber sees the same values.
  void Invoke(Args... args) {
    Scope scope(*this);
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i)
      if (!_entries[i].removed) _entries[i].callback(args...);
  }

 private:
  struct Entry {
    Token token;
    Callback callback;
    bool removed;
  };

  // Keeps the list still while callbacks run and applies the changes they asked for afterwards,
  // also when a callback throws.
  struct Scope {
    explicit Scope(MulticastDelegate& d) : d(d) { ++d._depth; }
    ~Scope() {
      if (--d._depth > 0) return;
      if (d._hasRemoved) {
        std::erase_if(d._entries, [](const Entry& e) { return e.removed; });
        d._hasRemoved = false;
      }
      for (Entry& e : d._added) d._entries.push_back(std::move(e));
      d._added.clear();
    }
    MulticastDelegate& d;
  };

  std::vector<Entry> _entries;
  std::vector<Entry> _added;  // added while invoking
  Token _lastToken = 0;
  int _depth = 0;
  bool _hasRemoved = false;
};

}  // namespace kelvora
