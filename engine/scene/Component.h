#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
namespace detail {
class MomentList;
class PhysicsScene;
}  // namespace detail

// The per-frame moments a component type defines, so the world lists it only for those.
enum MomentBits : uint8_t {
  kMomentStart = 1 << 0,
  kMomentUpdate = 1 << 1,
  kMomentLateUpdate = 1 << 2,
  kMomentFixedUpdate = 1 << 3,
  kAllMoments = kMomentStart | kMomentUpdate | kMomentLateUpdate | kMomentFixedUpdate,
};

// Base of every behaviour. The engine calls the hooks below at fixed moments of the frame
// (see World for the order); each has an empty default so a component overrides only what it
// needs. Awake runs once when the component first exists on an active object, OnEnable/OnDisable
// each time it becomes active-and-enabled or stops being so, Start once before its first Update.
class Component : public Object {
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called by name from animation events (e.g. "Event_Kick"); return true when handled.
  virtual bool OnAnimationEvent(const std::string& name) { return false; }

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routines belong to this component: deactivating its object or destroying it stops them.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Reflection: the registered type of this component (set when created through the registry
  // or AddComponent).
  const TypeInfo* typeInfo() const { return _type; }

  template <class T>
  T* GetComponent() const;

  // Which moments the component's type overrides (all of them for a type the engine did not
  // create through MakeComponent).
  uint8_t moments() const { return _moments; }

 private:
  friend class GameObject;
  friend class World;
  friend class detail::MomentList;
  friend class Collider;
  friend class detail::PhysicsScene;
  template <class T>
  friend std::unique_ptr<T> MakeComponent();
  uint64_t _order = 0;             // attach order in the world: the order of every moment
  uint8_t _moments = kAllMoments;  // moments the type defines
  uint8_t _listed = 0;             // moment lists the world holds it in
  GameObject* _gameObject = nullptr;
  const TypeInfo* _type = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool _destroying = false;
  bool _destroyed = false;
  // Set by Collider: physics picks the colliders out of a moved object's components without
  // a dynamic_cast.
  bool _isCollider = false;
};

namespace detail {
// Whether T overrides a hook: naming it gives a member of T (or of a base between T and
// Component), or cannot be done from here because T made its override private.
#define ENGINE_DEFINES_MOMENT(Hook)                                      \
  template <class T>                                                     \
  constexpr bool Defines##Hook() {                                       \
    if constexpr (requires { &T::Hook; })                                \
      return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
    else                                                                 \
      return true;                                                       \
  }
ENGINE_DEFINES_MOMENT(Start)
ENGINE_DEFINES_MOMENT(Update)
ENGINE_DEFINES_MOMENT(LateUpdate)
ENGINE_DEFINES_MOMENT(FixedUpdate)
#undef ENGINE_DEFINES_MOMENT
template <class T>
constexpr uint8_t MomentsOf() {
  return uint8_t((DefinesStart<T>() ? kMomentStart : 0) | (DefinesUpdate<T>() ? kMomentUpdate : 0) |
                 (DefinesLateUpdate<T>() ? kMomentLateUpdate : 0) | (DefinesFixedUpdate<T>() ? kMomentFixedUpdate : 0));
}
}  // namespace detail

// Makes a component of type T that knows which moments its type defines.
template <class T>
std::unique_ptr<T> MakeComponent() {
  auto c = std::make_unique<T>();
  c->_moments = detail::MomentsOf<T>();
  return c;
}

}  // namespace engine
