#pragma once
#include "game/crossings/Bridge_Normal.h"

namespace kelvora {

// A snow-filled connector filled like the plain kind, but quieter: its deck never changes
// layer, finishing shows no emote, and leaving touches only the racer's _isInBridge (its
// animation state is left as it is).
class StageConnector_5 : public Bridge_Normal {
 protected:
  void OnRacerLeft(CharacterBase& racer, bool done) override;
  bool UsesBaseEnableStep() const override { return false; }
};

}  // namespace kelvora
