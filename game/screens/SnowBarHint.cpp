/*
 * Shows or hides the hint by asking Wanted on each update; it relies on TutorialHand to notice the
 * steering.
 */
#include "game/screens/SnowBarHint.h"

#include "game/level/GameManager.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(SnowBarHint);

bool SnowBarHint::Wanted() {
  GameManager* gm = GameManager::ins.get();
  if (!gm || gm->level != 0 || !gm->isGamePlaying || gm == _saidIn.get()) return false;
  CharacterBase* player = gm->player.get();
  TutorialHand* first = hand.get();
  if (!player || !first || player->_isEndGame) return false;
  if (TutorialHand::FirstCrossingPaid(*player)) {
    // Keeping the run itself instead of a flag means another GameManager starts with the hint
    // unsaid, with nothing to reset.
    _saidIn = gm;
    return false;
  }
  return first->steered();
}

void SnowBarHint::Update() {
  const bool show = Wanted();
  if (engine::GameObject* c = content.get(); c && c->activeSelf() != show) c->SetActive(show);
}

}  // namespace kelvora
