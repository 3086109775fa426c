/*
 * Picks the label to fill: target if set, else this object's Text.
 */
#include "game/lang/AutoChangeText.h"

#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeText);

engine::Text* AutoChangeText::FindLabel() { return target ? target.get() : GetComponent<engine::Text>(); }

}  // namespace kelvora
