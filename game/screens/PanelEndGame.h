#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace kelvora {

class CharacterBase;

// The end of a level. There is no result page: the sequence is the screen, and it always ends
// on the home screen through the scene switch.
// - The player won (lane 0): "win_level_NNN" is logged, the next level index is stored at once
//   (before anything that can be cancelled), the ad notice may be raised, and after a win that
//   makes the new index odd a skin not yet owned is offered; then the main scene is reloaded.
// - A bot won: it shows a fun emote, the race stops, the camera flies to the bot's camera point
//   (its transCam: position and rotation) in 1.5 s, the bot turns to face it and poses ("stage"
//   11), and 2 s later the ad notice may be raised and the main scene is reloaded.
// The object stays hidden; Setup is called on it as it is.
class PanelEndGame : public engine::Component {
 public:
  static constexpr float kCameraMoveSeconds = 1.5f;
  static constexpr float kLossWait = 2.0f;
  static constexpr int kLossPoseStage = 11;
  // The ad notice comes up when an interstitial is loaded and it is due within this many seconds.
  static constexpr float kAdNoticeLead = 3.0f;

  // Title text, as authored; code never changes it.
  engine::Ref<engine::Text> txtTitle;
  // The screen holder's "you lost" banner pops in this fast as the camera leaves for the winner.
  static constexpr float kBannerPopSeconds = 0.4f;

  static void reflect(engine::Reflector& r) { r.field("txtTitle", &PanelEndGame::txtTitle); }

  // `idWin` is the lane of the racer that reached the finish first (0: the player), `character`
  // that racer. Called once per level by GameManager.SetEndGame.
  void Setup(int idWin, CharacterBase* character);
  // Reloads the main scene under the scene switch and opens the home screen; also the skin
  // offer's closing action.
  void ResetGame();
  // Hides the "you lost" banner (the home screen opens).
  void HideLossBanner();

 private:
  void Lose(CharacterBase* character);
  void Win();
  void PoseWinner();
  void ShowLossBanner();
  // Raises the ad notice when an interstitial is loaded and due (see kAdNoticeLead); with the
  // spam flag set it does nothing at all.
  void CheckAdNotice();

  // The finishing racer, for the delayed steps.
  engine::Ref<CharacterBase> _character;
};

}  // namespace kelvora
