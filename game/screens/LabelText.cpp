/*
 * Looks a label up once, at Awake, and writes it into a Text, so a later change of id has no
 * effect.
 */
#include "game/screens/LabelText.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/screens/Labels.h"

namespace kelvora {

ENGINE_COMPONENT(LabelText);

void LabelText::Awake() {
  engine::Text* text = target ? target.get() : GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Error("LabelText on '" + name() + "': no Text to show label '" + id + "' in");
    return;
  }
  text->setText(Labels::Get(id));
}

}  // namespace kelvora
