#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/World.h"

#include "game/popups/BasePopup.h"
#include "game/popups/PopupManager.h"

namespace kelvora::PopupSystem {

// A popup of which one instance exists at a time, reached as T::Instance(): the live one, else
// the first found in the scene, else a new one from the manager's templates (null, logged, when
// the manager has no template of T).
template <class T>
class SingletonPopup : public BasePopup {
 public:
  static T* Instance() {
    if (T* live = _instance.get()) return live;
    if (engine::World* world = engine::World::Current())
      if (T* found = world->FindObjectOfType<T>()) {
        _instance = found;
        return found;
      }
    if (PopupManager* manager = PopupManager::Instance()) {
      T* made = manager->template CheckInstancePopupPrebab<T>();
      _instance = made;
      return made;
    }
    return nullptr;
  }

 protected:
  static inline engine::Ref<T> _instance;
};

}  // namespace kelvora::PopupSystem
