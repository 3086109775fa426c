#include "game/popups/PopupManager.h"

#include "engine/core/Trace.h"
#include "engine/scene/World.h"

namespace kelvora::PopupSystem {

ENGINE_COMPONENT(PopupManager);

namespace {
// Popup resources are the templates of the interface folder.
constexpr const char* kResourceFolder = "ui/";
constexpr const char* kManagerResource = "PopupManager";
}  // namespace

PopupManager* PopupManager::Instance() {
  if (PopupManager* live = mInstance.get()) return live;
  // Made once; if the resource is broken every caller gets null and the error is in the log.
  return LoadResource<PopupManager>(kManagerResource);
}

engine::GameObject* PopupManager::InstantiateResource(const std::string& name) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  const engine::Template* source = world->LoadTemplate(kResourceFolder + name);
  if (!source) {
    engine::Log::Error("PopupManager: no resource named '" + name + "' (assets/templates/" + kResourceFolder + name +
                       ".json)");
    return nullptr;
  }
  engine::GameObject* made = world->Instantiate(*source);
  made->setName("[" + name + "]");
  world->DontDestroyOnLoad(made);
  return made;
}

engine::GameObject* PopupManager::InstantiatePopup(const engine::Template& source) {
  engine::Transform* container = parent ? parent.get() : transform();
  return gameObject()->world().Instantiate(source, container);
}

void PopupManager::Awake() {
  mInstance = this;
  if (transparent) mTransparentTrans = transparent->transform();
  if (canvas) defaultSortingOrder = canvas->sortingOrder;
  // Listening from creation, not from the first frame: a popup shown in the frame that made the
  // manager must already be able to hand over to the queue.
  _closeToken = EvtPopupClose.Add([this](BasePopup* popup) { HandlePopupClose(popup); });
}

void PopupManager::OnDestroy() { EvtPopupClose.Remove(_closeToken); }

void PopupManager::OderPopup(BasePopup* popup) {
  if (!popup) return;
  if (hasPopupShowing) {
    popup->gameObject()->SetActive(false);
    popupQueue.push_back(engine::Ref<BasePopup>(popup));
    if (auto r = engine::Trace::Begin("popup")) r.Str("action", "queue").Str("name", popup->name());
    return;
  }
  popup->ActivePopup();
}

void PopupManager::ChangeTransparentOrder(engine::Transform* topPopupTransform, bool active) {
  engine::Transform* backdrop = mTransparentTrans.get();
  if (active) {
    if (backdrop && topPopupTransform) backdrop->SetSiblingIndex(topPopupTransform->GetSiblingIndex() - 1);
    if (transparent) transparent->gameObject()->SetActive(usingDefaultTransparent);
    hasPopupShowing = true;
    return;
  }
  engine::Transform* container = parent ? parent.get() : transform();
  if (container->childCount() < 2) {
    if (transparent) transparent->gameObject()->SetActive(false);
    hasPopupShowing = false;
    return;
  }
  if (backdrop) backdrop->SetSiblingIndex(container->childCount() - 2);
  hasPopupShowing = true;
}

bool PopupManager::SequenceHidePopup() {
  if (popupStacks.empty()) {
    if (transparent) transparent->gameObject()->SetActive(false);
    hasPopupShowing = false;
  } else if (BasePopup* top = popupStacks.back().get()) {
    top->Hide();
  } else {
    popupStacks.pop_back();
  }
  return !popupStacks.empty();
}

void PopupManager::CloseAllPopup() {
  // Every popup open now, top first. (Counting steps against a stack that shrinks as popups
  // without a clip leave it would stop half way.) Those with a hide clip leave the stack when it
  // ends.
  const PopupStack open = popupStacks;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (BasePopup* popup = it->get()) popup->Hide();
  if (transparent) transparent->gameObject()->SetActive(false);
}

void PopupManager::SetSortingOrder(int order) {
  if (canvas) canvas->sortingOrder = order;
}

void PopupManager::ResetOrder() { SetSortingOrder(defaultSortingOrder); }

void PopupManager::OnPopupOpen(BasePopup* popup) {
  if (EvtPopupOpen.HasSubscribers()) EvtPopupOpen.Invoke(popup);
}

void PopupManager::OnPopupClose(BasePopup* popup) {
  if (EvtPopupClose.HasSubscribers()) EvtPopupClose.Invoke(popup);
}

void PopupManager::HandlePopupClose(BasePopup*) {
  while (!popupQueue.empty()) {
    engine::Ref<BasePopup> next = popupQueue.front();
    popupQueue.pop_front();
    if (!next) continue;  // destroyed while it waited
    next->gameObject()->SetActive(true);
    next->ActivePopup();
    return;
  }
}

}  // namespace kelvora::PopupSystem
