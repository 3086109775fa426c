#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A lasting reference to a game object or component. It tests false, and yields nullptr, once
// its target has been destroyed, so no stale pointer survives a frame. Hold raw pointers only
// inside one call; store a Ref everywhere else.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _id(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(_id)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  ObjectId id() const { return _id; }
  void reset() { _id = {}; }
  bool operator==(const Ref& other) const { return _id == other._id; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectId _id;
};

}  // namespace engine
