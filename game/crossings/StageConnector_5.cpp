/*
 * Ends a racer's crossing: clears the trigger, finishes for _characterConnect when it is set,
 * otherwise for the leaving racer.
 */
#include "game/crossings/StageConnector_5.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(StageConnector_5);

void StageConnector_5::OnRacerLeft(CharacterBase& racer, bool done) {
  _isTrigger = false;
  if (done) Finish(_characterConnect ? *_characterConnect : racer);
  racer._isInBridge = false;
}

}  // namespace kelvora
