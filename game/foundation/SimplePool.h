#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
class TemplateRef;
}  // namespace engine

namespace kelvora {

class Pool;

// Reuses frequently spawned objects (effects, coins, emotes, animals) instead of creating and
// destroying them. One Pool per template, made on first use and kept while the world lives.
//
// Pools are keyed by template pointers and object ids of one World. When a new World starts (each
// Runtime has its own, and tests run several in one process) those keys no longer mean anything,
// so the pools are dropped the first time they are used under a world with another serial.
// ResetForNewWorld drops them on demand.
class SimplePool {
 public:
  static constexpr size_t DEFAULT_POOL_SIZE = 3;

  // Makes the template's pool if it has none yet; qty is the initial capacity of its stack.
  static void Init(const engine::Template* source, size_t qty = DEFAULT_POOL_SIZE);
  static void Init(engine::GameObject* source, size_t qty = DEFAULT_POOL_SIZE);

  // An active instance of the template at the world pose, reusing a despawned one when the
  // template's pool has any. Nullptr (logged) for an empty template.
  static engine::GameObject* Spawn(const engine::Template* source, const glm::vec3& position,
                                   const glm::quat& rotation);
  static engine::GameObject* Spawn(const engine::TemplateRef& source, const glm::vec3& position,
                                   const glm::quat& rotation);
  // Spawns copies of a live object (a hidden original kept in the scene).
  static engine::GameObject* Spawn(engine::GameObject* source, const glm::vec3& position, const glm::quat& rotation);

  // Deactivates the instance and returns it to its pool; an object no pool made is destroyed
  // (at the end of the frame) with a log line.
  static void Despawn(engine::GameObject* instance);

  static void ResetForNewWorld();
  // Pools made under the current world (diagnostics and tests).
  static size_t PoolCount();

 private:
  struct Key {
    const engine::Template* source = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
    auto operator<=>(const Key&) const = default;
  };
  static Pool* FindOrCreate(const Key& key, const engine::Template* source, engine::GameObject* original, size_t qty);
  static bool SameWorld();

  static std::map<Key, std::shared_ptr<Pool>> pools;
  static uint64_t worldSerial;
};

}  // namespace kelvora
