/*
 * Compares the joystick's enabled state with the race at Awake and on each Update, so no other
 * code has to announce that the race began or ended.
 */
#include "game/screens/RaceStick.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Joystick.h"

#include "game/level/GameManager.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(RaceStick);

bool RaceStick::Racing() {
  GameManager* gm = GameManager::ins.get();
  CharacterBase* player = gm ? gm->player.get() : nullptr;
  return gm && gm->isGamePlaying && player && !player->_isEndGame;
}

void RaceStick::Awake() { Apply(); }

void RaceStick::Update() { Apply(); }

void RaceStick::Apply() {
  auto* stick = GetComponent<engine::Joystick>();
  if (!stick) return;
  const bool on = Racing();
  // Set on a change only, not on every frame.
  if (stick->enabled() != on) stick->setEnabled(on);
}

}  // namespace kelvora
