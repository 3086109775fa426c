/*
 * Both overloads spend one global random draw on a non-empty list and none on an empty one;
 * stepping past taken names costs no further draws.
 */
#include "game/racers/ListName.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace kelvora {

std::string ListName::GetRandomName() const {
  if (listBotInfo.empty()) return {};
  const int index = engine::Random::Global().Range(0, int(listBotInfo.size()) - 1);
  return listBotInfo[size_t(index)].name;
}

std::string ListName::GetRandomName(const std::vector<std::string>& taken) const {
  if (listBotInfo.empty()) return {};
  const int count = int(listBotInfo.size());
  const int first = engine::Random::Global().Range(0, count - 1);
  for (int step = 0; step < count; ++step) {
    // With 5 rows and first = 3, the rows are tried in the order 3, 4, 0, 1, 2.
    const std::string& name = listBotInfo[size_t((first + step) % count)].name;
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
  }
  return listBotInfo[size_t(first)].name;
}

}  // namespace kelvora
