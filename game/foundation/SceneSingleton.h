#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace kelvora {

// Base of the managers that the rest of the game reaches as `X::ins`.
//
// At creation (Awake) the instance stores itself in `ins`; there is no check for an earlier one:
// a later instance takes `ins` over and the earlier one keeps running, untold. `ins` is never
// cleared, but it is a Ref, so once its instance is destroyed it reads false instead of dangling.
//
// A derived class that needs its own Awake must call SceneSingleton<T>::Awake() from it, unless
// it replaces the creation step on purpose (GlobalSetting, InputManager).
template <class T>
class SceneSingleton : public engine::Component {
 public:
  // The instance created last; false once that instance was destroyed.
  static inline engine::Ref<T> ins;

  // Set on the object in the scene: when true the instance survives scene loads.
  bool isDontDestroy = false;

  static void reflect(engine::Reflector& r) { r.field("isDontDestroy", &SceneSingleton::isDontDestroy); }

  void Awake() override {
    ins = static_cast<T*>(this);
    if (isDontDestroy) gameObject()->world().DontDestroyOnLoad(gameObject());
  }
};

}  // namespace kelvora
