#include "engine/scene/Template.h"

#include "engine/scene/World.h"

namespace engine {

const Template* TemplateRef::get() const {
  World* world = World::Current();
  if (!world || _name.empty()) return nullptr;
  // Each world keeps its own template cache; a pointer from another (an earlier test's) is stale.
  if (_cachedWorld != world->serial()) {
    _cached = world->LoadTemplate(_name);
    _cachedWorld = world->serial();
  }
  return _cached;
}

}  // namespace engine
