/*
 * Draws a bot name at random; Range includes both ends, hence the size minus one.
 */
#include "game/racers/ListName.h"

#include "engine/core/Random.h"

namespace kelvora {

std::string ListName::GetRandomName() const {
  if (listBotInfo.empty()) return {};
  const int index = engine::Random::Global().Range(0, int(listBotInfo.size()) - 1);
  return listBotInfo[size_t(index)].name;
}

}  // namespace kelvora
