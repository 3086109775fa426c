#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace kelvora {

// The instances of one template: despawned ones wait, inactive, on a stack and are handed out
// again before a new one is made. There is no upper bound and the pool never destroys an
// instance; instances die with the scene that holds them, and a dead one on the stack is skipped.
class Pool : public std::enable_shared_from_this<Pool> {
 public:
  // Serves a template asset, or a live object used as the original (cloned on each new spawn).
  Pool(const engine::Template* source, size_t initialQty);
  Pool(engine::GameObject* source, size_t initialQty);

  // An active instance at the world pose: the last despawned one if any is alive, else a new
  // one named "<template name> (<nextId>)". Components of a reused instance keep the state they
  // had when despawned. Nullptr (logged) when a live original was destroyed.
  engine::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation);
  // Deactivates the instance and puts it on top of the stack.
  void Despawn(engine::GameObject* instance);

  // Numbers the next instance this pool creates; starts at 1 and never goes back.
  int nextId = 1;

  size_t inactiveCount() const { return _inactive.size(); }

 private:
  // Least room of the stack: a level's coins and effects come back in bursts (a spray's chunks,
  // a spill picked up) past the count the pool was made with, and must not grow it mid-race.
  static constexpr size_t kStackRoom = 64;
  engine::GameObject* CreateInstance(const glm::vec3& position, const glm::quat& rotation);

  const engine::Template* _template = nullptr;
  engine::Ref<engine::GameObject> _original;
  std::string _originalName;                               // for the message once the original is gone
  std::vector<engine::Ref<engine::GameObject>> _inactive;  // a stack: last despawned on top
};

}  // namespace kelvora
