#include "game/emotes/Emoji.h"

#include "engine/core/Random.h"

namespace kelvora {

ENGINE_COMPONENT(Emoji);

const engine::TemplateRef* Emoji::Pick(const std::vector<engine::TemplateRef>& list) {
  if (list.empty()) return nullptr;
  return &list[size_t(engine::Random::Global().Range(0, int(list.size()) - 1))];
}

}  // namespace kelvora
