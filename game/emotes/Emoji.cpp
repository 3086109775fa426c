/*
 * Logs at start-up each emote picture that does not load, and draws random pictures for the
 * racers' bubbles from the two lists.
 */
#include "game/emotes/Emoji.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace kelvora {

ENGINE_COMPONENT(Emoji);

void Emoji::Awake() {
  SceneSingleton<Emoji>::Awake();
  for (const auto* list : {&emojiFun, &emojiSad})
    for (const engine::TemplateRef& picture : *list)
      if (!picture)
        engine::Log::Error("Emoji: emote picture '" + picture.name() + "' does not load; it is never shown");
}

const engine::TemplateRef* Emoji::Pick(const std::vector<engine::TemplateRef>& list) {
  if (list.empty()) return nullptr;
  // Both ends count: three pictures give 0 to 2.
  return &list[size_t(engine::Random::Global().Range(0, int(list.size()) - 1))];
}

}  // namespace kelvora
