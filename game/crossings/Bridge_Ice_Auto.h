#pragma once
#include "game/crossings/Bridge_Normal.h"

namespace kelvora {

// A snow-filled automatic ice crossing (state Ice_Move_Auto): the racer glides forward while
// the stick is held and, let go, turns round and glides back. The probe looks 0.5 m ahead of
// the ball along world +z.
class Bridge_Ice_Auto : public Bridge_Normal {
 protected:
  glm::vec3 ProbeOffset(const CharacterBase& racer) const override;
  void OnRacerEntered(CharacterBase& racer) override;
};

}  // namespace kelvora
