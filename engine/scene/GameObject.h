#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;
class Template;
namespace detail {
class PhysicsScene;
}

// A node of a scene: a name, a tag, a layer, an active flag, a Transform and components.
// Objects are created and destroyed only through World (or the helpers here that forward to it).
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void setName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void setTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void setLayer(int layer) { _layer = layer; }

  Transform* transform() const { return _transform; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Deactivating runs OnDisable on the active-and-enabled components below and stops their
  // routines; activating runs Awake (first time) and OnEnable.
  void SetActive(bool active);

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  World& world() const { return *_world; }
  // Scene the object lives in: the persistent one once kept across scene loads.
  int sceneIndex() const;
  // Template this object was instantiated from, if any (the root of an instance only).
  const Template* sourceTemplate() const { return _template; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class detail::PhysicsScene;
  GameObject(World& world, std::string name);
  void AttachComponent(std::unique_ptr<Component> c, const TypeInfo* type);
  void RefreshActiveInHierarchy(bool notify);

  World* _world;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  // Rigidbodies of this object in the physics world: a collider's owner search skips objects
  // without one instead of comparing them with every body.
  uint8_t _physicsBodies = 0;
  int _scene = 1;     // 0 persistent, 1 loaded scene, -1 template prototypes
  size_t _index = 0;  // position in World's object list
  const Template* _template = nullptr;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = MakeComponent<T>();
  T* raw = c.get();
  AttachComponent(std::move(c), TypeRegistry::Find<T>());
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : _transform->children())
    if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = _transform; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
  for (Transform* child : _transform->children()) child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace engine
