#pragma once
#include "game/crossings/Bridge_Normal.h"

namespace kelvora {

// A snow-filled lava crossing: the racer stands on its ball (state Lava_Move) while it pushes
// over. Length and probe as on ice: the run along +z, 0.2 m ahead of the ball along world +z.
class Bridge_Lava : public Bridge_Normal {
 protected:
  float MeasureLength() const override;
  glm::vec3 ProbeOffset(const CharacterBase& racer) const override;
  void OnRacerEntered(CharacterBase& racer) override;
};

}  // namespace kelvora
