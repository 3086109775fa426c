#include "game/foundation/Pool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include "game/foundation/PoolMember.h"

namespace kelvora {

Pool::Pool(const engine::Template* source, size_t initialQty) : _template(source) {
  _inactive.reserve(std::max(initialQty, kStackRoom));
}

Pool::Pool(engine::GameObject* source, size_t initialQty)
    : _original(source), _originalName(source ? source->name() : std::string()) {
  _inactive.reserve(std::max(initialQty, kStackRoom));
}

engine::GameObject* Pool::Spawn(const glm::vec3& position, const glm::quat& rotation) {
  engine::GameObject* instance = nullptr;
  // Despawned instances may have died with their scene since; those are dropped.
  while (!instance && !_inactive.empty()) {
    instance = _inactive.back().get();
    _inactive.pop_back();
  }
  if (!instance) instance = CreateInstance(position, rotation);
  if (!instance) return nullptr;

  instance->transform()->setPosition(position);
  instance->transform()->setRotation(rotation);
  instance->SetActive(true);
  return instance;
}

engine::GameObject* Pool::CreateInstance(const glm::vec3& position, const glm::quat& rotation) {
  engine::World* world = engine::World::Current();
  engine::GameObject* instance = nullptr;
  std::string baseName;
  if (_template) {
    instance = world->Instantiate(*_template, position, rotation);
    // The template's own object name ("Smoke"), not its asset path ("fx/Smoke"): a '/' in an
    // object's name would break path look-ups.
    baseName = _template->prototype() ? _template->prototype()->name() : _template->name();
  } else if (engine::GameObject* original = _original.get()) {
    instance = world->Instantiate(*original, position, rotation);
    baseName = original->name();
  } else {
    engine::Log::Warning("SimplePool: the object '" + _originalName +
                         "' that this pool copies was destroyed; nothing spawned.");
    return nullptr;
  }
  if (!instance) return nullptr;

  instance->setName(baseName + " (" + std::to_string(nextId) + ")");
  ++nextId;
  // A copy of a pooled object brings a PoolMember of its own; it must name this pool.
  PoolMember* member = instance->GetComponent<PoolMember>();
  if (!member) member = instance->AddComponent<PoolMember>();
  member->myPool = weak_from_this();
  return instance;
}

void Pool::Despawn(engine::GameObject* instance) {
  instance->SetActive(false);
  _inactive.emplace_back(instance);
}

}  // namespace kelvora
