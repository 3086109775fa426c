#pragma once
#include "game/foundation/ActionEvent.h"
#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The application-wide event hub. GlobalEvent carries session start and end (obj: the name of the
// manager's object as std::string, obj1: empty); UpdateProperties asks listeners to refresh.
class GlobalEventManager : public SceneSingleton<GlobalEventManager> {
 public:
  ActionEvent::TwoParam GlobalEvent;
  ActionEvent::NoParam UpdateProperties;

  void Start() override;
  void OnDestroy() override;

  void OnSessionStart();
  void OnSessionEnd();
  void OnUpdateProperties();

 private:
  void RaiseSession();
};

}  // namespace kelvora
