/*
 * Forwards a component's state changes and routine requests to its object, that object's world and
 * the runtime's scheduler. They go through the object pointer, which is null until the component
 * is attached.
 */
#include "engine/scene/Component.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _gameObject->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  World& world = _gameObject->world();
  // With the object inactive or the lifecycle suspended, only the flag changes and nothing is
  // activated or deactivated. Enabling still lists the component, because a pass drops entries
  // that are no longer due and they return only by being inserted again.
  if (!_gameObject->activeInHierarchy() || world.lifecycleSuspended()) {
    if (enabled) world.ListForMoments(this);
    return;
  }
  if (enabled)
    world.ActivateComponent(this);
  else
    world.DeactivateComponent(this);  // routines go on: only deactivating the object stops them
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!_gameObject->activeInHierarchy() || _destroyed) return {};  // an inactive object runs no routine
  return _gameObject->world().runtime().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { _gameObject->world().runtime().routines().Stop(handle); }

void Component::StopAllRoutines() { _gameObject->world().runtime().routines().StopAllOf(this); }

}  // namespace engine
