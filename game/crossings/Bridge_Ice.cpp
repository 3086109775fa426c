/*
 * Tunes the inherited snow-filled mechanic through three hooks; a sideways or vertical offset of
 * endPos adds nothing to the length.
 */
#include "game/crossings/Bridge_Ice.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_Ice);

float Bridge_Ice::MeasureLength() const {
  return (endPos->transform()->position() - objLand->transform()->position()).z;
}

glm::vec3 Bridge_Ice::ProbeOffset(const CharacterBase& racer) const { return {0, 0, 0.2f}; }

void Bridge_Ice::OnRacerEntered(CharacterBase& racer) { racer._stage = CharacterStage::Ice_Move; }

}  // namespace kelvora
