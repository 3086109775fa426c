#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kelvora {

// The in-race overlay: the level counter and a home button that leaves the race (the main
// scene is reloaded under the scene switch and the home screen opens). After the kick it also
// shows the score and the coins won: the score box pops in and its coin counter counts up from
// the player's coins before the kick to the coins after it.
class panelInGame : public engine::Component {
 public:
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Button> btnHome;
  // The score box (hidden until the kick's score is known) and its texts.
  engine::Ref<engine::GameObject> scoreBox;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::Text> txtGain;
  engine::Ref<engine::Text> txtCoins;

  // How the score box comes in: it pops up, then the counter runs.
  static constexpr float kPopSeconds = 0.35f;
  static constexpr float kCountDelay = 0.3f;
  static constexpr float kCountSeconds = 0.9f;

  static void reflect(engine::Reflector& r) {
    r.field("txtLevel", &panelInGame::txtLevel)
        .field("btnHome", &panelInGame::btnHome)
        .field("scoreBox", &panelInGame::scoreBox)
        .field("txtScore", &panelInGame::txtScore)
        .field("txtGain", &panelInGame::txtGain)
        .field("txtCoins", &panelInGame::txtCoins);
  }

  void Awake() override;

  // Called by GameManager.StartGame: "Level " and the level controller's level plus one, shown.
  void Open();
  // Shows the kick's score box: the zone, "+coinsWon", and the counter counting from
  // coinsBefore to coinsBefore + coinsWon. Presentation only: the coins are paid elsewhere.
  void ShowScore(int zone, int coinsWon, int coinsBefore);
  // The overlay's home button.
  void OnBtnHome();
};

}  // namespace kelvora
