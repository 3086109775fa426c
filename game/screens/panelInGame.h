#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kelvora {

// The in-race overlay: the level counter and a home button that leaves the race (the main
// scene is reloaded under the scene switch and the home screen opens).
class panelInGame : public engine::Component {
 public:
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Button> btnHome;

  static void reflect(engine::Reflector& r) {
    r.field("txtLevel", &panelInGame::txtLevel).field("btnHome", &panelInGame::btnHome);
  }

  void Awake() override;

  // Called by GameManager.StartGame: "Level " and the level controller's level plus one, shown.
  void Open();
  // The overlay's home button.
  void OnBtnHome();
};

}  // namespace kelvora
