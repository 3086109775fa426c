/*
 * Plugs a lava stage into the inherited fill mechanic; the length is measured along z, the axis on
 * which Update stretches the deck.
 */
#include "game/crossings/Bridge_Lava.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_Lava);

float Bridge_Lava::MeasureLength() const {
  return (endPos->transform()->position() - objLand->transform()->position()).z;
}

glm::vec3 Bridge_Lava::ProbeOffset(const CharacterBase& racer) const { return {0, 0, 0.2f}; }

void Bridge_Lava::OnRacerEntered(CharacterBase& racer) { racer._stage = CharacterStage::Lava_Move; }

}  // namespace kelvora
