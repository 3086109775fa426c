#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/ui/CoinFlight.h"

namespace kelvora {

// The in-race overlay: the level counter and a home button that leaves the race (the main
// scene is reloaded under the scene switch and the home screen opens). After the kick it also
// shows the score and the coins won: the score box pops in, and coins fly from the gain into
// its coin counter, which steps up from the player's coins before the kick to the coins after it.
class panelInGame : public engine::Component {
 public:
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Button> btnHome;
  // The score box (hidden until the kick's score is known) and its texts.
  engine::Ref<engine::GameObject> scoreBox;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::Text> txtGain;
  engine::Ref<engine::Text> txtCoins;
  // The coins flying into txtCoins's counter (on the score box).
  engine::Ref<CoinFlight> coinFlight;
  // The snow bar: the player's ball against the snow the crossing ahead still needs. The fill
  // stretches from the left as far as the ball covers; it turns green once the ball covers it.
  // Hidden on the end island.
  engine::Ref<engine::GameObject> snowBar;
  engine::Ref<engine::RectTransform> snowFill;
  engine::Ref<engine::Image> snowFillImage;
  engine::Color shortColor{1, 0.62f, 0.11f, 1};
  engine::Color enoughColor{0.24f, 0.86f, 0.42f, 1};

  // How the score box comes in; the coins start flying while it pops.
  static constexpr float kPopSeconds = 0.35f;

  static void reflect(engine::Reflector& r) {
    r.field("txtLevel", &panelInGame::txtLevel)
        .field("btnHome", &panelInGame::btnHome)
        .field("scoreBox", &panelInGame::scoreBox)
        .field("txtScore", &panelInGame::txtScore)
        .field("txtGain", &panelInGame::txtGain)
        .field("txtCoins", &panelInGame::txtCoins)
        .field("coinFlight", &panelInGame::coinFlight)
        .field("snowBar", &panelInGame::snowBar)
        .field("snowFill", &panelInGame::snowFill)
        .field("snowFillImage", &panelInGame::snowFillImage)
        .field("shortColor", &panelInGame::shortColor)
        .field("enoughColor", &panelInGame::enoughColor);
  }

  void Awake() override;
  // Follows the player's ball and the crossing ahead on the snow bar.
  void Update() override;

  // Called by GameManager.StartGame: "Level " and the level controller's level plus one, shown.
  void Open();
  // Shows the kick's score box: the zone, "+coinsWon", and the coins flying into the counter,
  // from coinsBefore to coinsBefore + coinsWon. Presentation only: the coins are paid elsewhere.
  void ShowScore(int zone, int coinsWon, int coinsBefore);
  // The overlay's home button.
  void OnBtnHome();
};

}  // namespace kelvora
