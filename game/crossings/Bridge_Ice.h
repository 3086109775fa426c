#pragma once
#include "game/crossings/Bridge_Normal.h"

namespace kelvora {

// A snow-filled ice crossing: the racer glides on it (state Ice_Move) at 1.25 times its speed
// along its facing, held stick or not. The deck's length is the run along +z from the deck to
// endPos, and the probe looks 0.2 m ahead of the ball along world +z.
class Bridge_Ice : public Bridge_Normal {
 protected:
  float MeasureLength() const override;
  glm::vec3 ProbeOffset(const CharacterBase& racer) const override;
  void OnRacerEntered(CharacterBase& racer) override;
};

}  // namespace kelvora
