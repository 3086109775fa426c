/*
 * Differs from the plain snow-filled kind only in its fixed world-space probe lead and the stage
 * that entry sets.
 */
#include "game/crossings/Bridge_Ice_Auto.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_Ice_Auto);

glm::vec3 Bridge_Ice_Auto::ProbeOffset(const CharacterBase& racer) const { return {0, 0, 0.5f}; }

void Bridge_Ice_Auto::OnRacerEntered(CharacterBase& racer) { racer._stage = CharacterStage::Ice_Move_Auto; }

}  // namespace kelvora
