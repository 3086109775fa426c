#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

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

 private:
  friend class GameObject;
  friend class World;
  GameObject* _gameObject = nullptr;
  const TypeInfo* _type = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool _destroying = false;
  bool _destroyed = false;
};

}  // namespace engine
