#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include "game/foundation/MulticastDelegate.h"
#include "game/popups/BasePopup.h"
#include "game/popups/PopupEvent.h"

namespace kelvora::PopupSystem {

// Keeps the stack of open popups on one canvas, dims what lies under the top one with a
// backdrop, queues popups that ask to open while another shows, and makes popups from its
// templates. Made on first use from the template ui/PopupManager and kept across scene loads.
class PopupManager : public engine::Component {
 public:
  static inline engine::Ref<PopupManager> mInstance;

  // Told when a popup has been shown / starts to hide.
  MulticastDelegate<BasePopup*> EvtPopupOpen;
  MulticastDelegate<BasePopup*> EvtPopupClose;

  engine::Ref<engine::Canvas> canvas;
  bool usingDefaultTransparent = true;
  // Templates popups are made from, by the popup type on their root.
  std::vector<engine::TemplateRef> popupTemplates;
  engine::Ref<engine::Image> transparent;
  engine::Ref<engine::Transform> mTransparentTrans;
  PopupStack popupStacks;
  // Holds the popup instances and the backdrop.
  engine::Ref<engine::Transform> parent;
  int defaultSortingOrder = 0;
  std::deque<engine::Ref<BasePopup>> popupQueue;
  bool hasPopupShowing = false;

  static void reflect(engine::Reflector& r) {
    r.field("canvas", &PopupManager::canvas)
        .field("usingDefaultTransparent", &PopupManager::usingDefaultTransparent)
        .field("popupTemplates", &PopupManager::popupTemplates)
        .field("transparent", &PopupManager::transparent)
        .field("parent", &PopupManager::parent)
        .field("hasPopupShowing", &PopupManager::hasPopupShowing);
  }

  // The manager, made from its resource when there is none (null, logged, when that fails).
  static PopupManager* Instance();
  // The manager if one exists; never makes one.
  static PopupManager* Preload() { return mInstance.get(); }
  // Instantiates the template ui/<name>, names it "[<name>]", keeps it across scene loads and
  // returns its T; null (logged) when there is no such template or it has no T.
  template <class T>
  static T* LoadResource(const std::string& name);

  // A new instance, under `parent`, of the first template whose root is a T; null (logged) when
  // none is.
  template <class T>
  T* CheckInstancePopupPrebab();
  template <class T>
  static T* CreateNewInstance() {
    PopupManager* manager = Instance();
    return manager ? manager->CheckInstancePopupPrebab<T>() : nullptr;
  }
  template <class T, class V>
  static bool IsOfType(V* value) {
    return dynamic_cast<T*>(value) != nullptr;
  }

  // Queues the popup (hidden) while another shows; otherwise opens it.
  void OderPopup(BasePopup* popup);
  // Active: the backdrop goes just below `topPopupTransform` and shows. Not active: it goes
  // just below the last child, or hides when no popup is left.
  void ChangeTransparentOrder(engine::Transform* topPopupTransform, bool active);
  // Hides the top popup (or the backdrop when none is open); whether popups remain.
  bool SequenceHidePopup();
  void CloseAllPopup();
  void SetSortingOrder(int order);
  void ResetOrder();
  void OnPopupOpen(BasePopup* popup);
  void OnPopupClose(BasePopup* popup);
  // A popup started to hide: the first queued one opens.
  void HandlePopupClose(BasePopup* popup);

  void Awake() override;
  void OnDestroy() override;

 private:
  template <class T>
  static std::string TypeName() {
    const engine::TypeInfo* type = engine::TypeRegistry::Find<T>();
    return type ? type->name : "popup";
  }
  static engine::GameObject* InstantiateResource(const std::string& name);
  engine::GameObject* InstantiatePopup(const engine::Template& source);
  MulticastDelegate<BasePopup*>::Token _closeToken = 0;
};

template <class T>
T* PopupManager::LoadResource(const std::string& name) {
  engine::GameObject* made = InstantiateResource(name);
  if (!made) return nullptr;
  T* component = made->GetComponent<T>();
  if (!component) engine::Log::Error("PopupManager: resource '" + name + "' has no " + TypeName<T>());
  return component;
}

template <class T>
T* PopupManager::CheckInstancePopupPrebab() {
  for (const engine::TemplateRef& ref : popupTemplates) {
    const engine::Template* source = ref.get();
    if (!source || !source->prototype() || !source->prototype()->GetComponent<T>()) continue;
    if (engine::GameObject* made = InstantiatePopup(*source)) return made->GetComponent<T>();
  }
  engine::Log::Error("PopupManager: no popup template holds a " + TypeName<T>() + "; nothing is shown");
  return nullptr;
}

}  // namespace kelvora::PopupSystem
