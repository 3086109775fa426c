/*
 * Init and Spawn turn a template or a live object into a key, and FindOrCreate looks it up in one
 * shared map, adding a pool when there is none. Each lookup passes SameWorld first, which empties
 * the map when the world's serial has changed. Despawn doesn't use the map: it reaches the pool
 * through the PoolMember on the instance.
 */
#include "game/foundation/SimplePool.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include "game/foundation/Pool.h"
#include "game/foundation/PoolMember.h"

namespace kelvora {

std::map<SimplePool::Key, std::shared_ptr<Pool>> SimplePool::pools;
uint64_t SimplePool::worldSerial = 0;

// False only when no world is running; a changed serial still answers true, after the old pools
// are dropped.
bool SimplePool::SameWorld() {
  engine::World* world = engine::World::Current();
  if (!world) return false;
  if (world->serial() != worldSerial) {
    ResetForNewWorld();
    worldSerial = world->serial();
  }
  return true;
}

// Leaves worldSerial alone, so pools made later under the same world are kept.
void SimplePool::ResetForNewWorld() { pools.clear(); }

size_t SimplePool::PoolCount() { return SameWorld() ? pools.size() : 0; }

Pool* SimplePool::FindOrCreate(const Key& key, const engine::Template* source, engine::GameObject* original,
                               size_t qty) {
  if (!SameWorld()) {
    engine::Log::Error("SimplePool: no world is running; nothing spawned.");
    return nullptr;
  }
  auto it = pools.find(key);
  if (it == pools.end()) {
    // qty counts only here, when the pool is made: Init with 10 after a first Spawn leaves the
    // pool made with 3.
    auto pool = source ? std::make_shared<Pool>(source, qty) : std::make_shared<Pool>(original, qty);
    it = pools.emplace(key, std::move(pool)).first;
  }
  return it->second.get();
}

void SimplePool::Init(const engine::Template* source, size_t qty) {
  // source is non-null here and null in a live object's key, so the two kinds of key never
  // collide.
  if (source) FindOrCreate(Key{source, 0, 0}, source, nullptr, qty);
}

void SimplePool::Init(engine::GameObject* source, size_t qty) {
  if (source) FindOrCreate(Key{nullptr, source->id().slot, source->id().generation}, nullptr, source, qty);
}

engine::GameObject* SimplePool::Spawn(const engine::Template* source, const glm::vec3& position,
                                      const glm::quat& rotation) {
  if (!source) {
    engine::Log::Warning("SimplePool.Spawn: the template is empty; nothing spawned.");
    return nullptr;
  }
  Pool* pool = FindOrCreate(Key{source, 0, 0}, source, nullptr, DEFAULT_POOL_SIZE);
  return pool ? pool->Spawn(position, rotation) : nullptr;
}

engine::GameObject* SimplePool::Spawn(const engine::TemplateRef& source, const glm::vec3& position,
                                      const glm::quat& rotation) {
  const engine::Template* t = source.get();
  // A reference with an empty name passes on to the template overload, which logs the empty
  // template.
  if (!t && !source.name().empty()) {
    engine::Log::Warning("SimplePool.Spawn: no template named '" + source.name() + "'; nothing spawned.");
    return nullptr;
  }
  return Spawn(t, position, rotation);
}

engine::GameObject* SimplePool::Spawn(engine::GameObject* source, const glm::vec3& position,
                                      const glm::quat& rotation) {
  if (!source) {
    engine::Log::Warning("SimplePool.Spawn: the original object is empty; nothing spawned.");
    return nullptr;
  }
  Key key{nullptr, source->id().slot, source->id().generation};
  Pool* pool = FindOrCreate(key, nullptr, source, DEFAULT_POOL_SIZE);
  return pool ? pool->Spawn(position, rotation) : nullptr;
}

void SimplePool::Despawn(engine::GameObject* instance) {
  if (!instance) return;
  PoolMember* member = instance->GetComponent<PoolMember>();
  // The locked pointer keeps the pool alive until Despawn returns, even if the map is cleared
  // meanwhile.
  std::shared_ptr<Pool> pool = member ? member->myPool.lock() : nullptr;
  if (!pool) {
    engine::Log::Info("Object '" + instance->name() + "' wasn't spawned from a pool. Destroying it instead.");
    instance->world().Destroy(instance);
    return;
  }
  pool->Despawn(instance);
}

}  // namespace kelvora
