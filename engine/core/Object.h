#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Identity of a live engine object: a slot and the generation the slot had when the object took
// it. A destroyed object frees its slot and bumps the generation, so every old id stops resolving.
struct ObjectId {
  uint32_t slot = 0;  // 0 is never handed out
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref<T> may point at: game objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return _id; }

  // Resolves an id to its object, or nullptr once that object is gone.
  static Object* Resolve(ObjectId id);
  // Number of live objects, for leak checks in tests and benchmarks.
  static size_t LiveCount();

 private:
  ObjectId _id;
};

}  // namespace engine
