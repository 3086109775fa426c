/*
 * Owns an object's components and keeps its cached active state in step with the hierarchy. A
 * change of the active flag recomputes that state, activates or deactivates the components, then
 * repeats the work down through the children. While the world's lifecycle is suspended the state
 * still changes, but those calls are left out.
 */
#include "engine/scene/GameObject.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {
  // The Transform bypasses AttachComponent and takes index 0, which is why the component loops
  // below start at 1.
  auto t = std::make_unique<Transform>();
  _transform = t.get();
  t->_gameObject = this;
  t->_type = TypeRegistry::Find<Transform>();
  t->_awoken = true;
  _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

int GameObject::sceneIndex() const { return _scene; }

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy(!_world->lifecycleSuspended());
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  AttachComponent(std::move(c), &type);
  return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* raw = c.get();
  raw->_gameObject = this;
  raw->_type = type;
  _components.push_back(std::move(c));
  _world->OnComponentAttached(raw, !_world->lifecycleSuspended());
}

void GameObject::RefreshActiveInHierarchy(bool notify) {
  const Transform* parent = _transform->parent();
  // Under an inactive parent, SetActive(true) changes only _activeSelf: this stays false and the
  // walk ends on the next line.
  const bool now = _activeSelf && _scene >= 0 && (!parent || parent->gameObject()->_activeInHierarchy);
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  if (notify) {
    // Walked by index because a callback may add a component, and the growing vector would
    // invalidate iterators.
    for (size_t i = 1; i < _components.size(); ++i) {
      Component* c = _components[i].get();
      if (c->_destroyed) continue;
      if (now) {
        _world->ActivateComponent(c);
      } else {
        _world->DeactivateComponent(c);
        _world->runtime().routines().StopAllOf(c);
      }
      if (_activeInHierarchy != now) return;  // a callback flipped us back; it did the rest
    }
  } else if (now) {
    for (size_t i = 1; i < _components.size(); ++i) _world->ListForMoments(_components[i].get());
  }
  for (size_t i = 0; i < _transform->children().size(); ++i)
    _transform->children()[i]->gameObject()->RefreshActiveInHierarchy(notify);
}

}  // namespace engine
