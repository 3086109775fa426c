/*
 * Announces the session's start and, on destruction, has listeners refresh properties before
 * announcing the end and dropping GlobalEvent's subscribers.
 */
#include "game/foundation/GlobalEventManager.h"

#include <string>

#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(GlobalEventManager);

void GlobalEventManager::Start() { OnSessionStart(); }

void GlobalEventManager::OnDestroy() {
  OnUpdateProperties();
  OnSessionEnd();
  GlobalEvent.Clear();
}

void GlobalEventManager::OnSessionStart() { RaiseSession(); }

void GlobalEventManager::OnSessionEnd() { RaiseSession(); }

void GlobalEventManager::OnUpdateProperties() {
  if (UpdateProperties.HasSubscribers()) UpdateProperties.Invoke();
}

void GlobalEventManager::RaiseSession() {
  if (!GlobalEvent.HasSubscribers()) return;
  // Start and end pass identical arguments, so the payload alone does not tell them apart.
  GlobalEvent.Invoke(std::any(std::string(gameObject()->name())), std::any());
}

}  // namespace kelvora
