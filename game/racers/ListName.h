#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

#include "game/racers/Name.h"

namespace kelvora {

// The names bots race under.
struct ListName {
  std::vector<Name> listBotInfo;

  static void reflect(engine::Reflector& r) { r.field("listBotInfo", &ListName::listBotInfo); }

  // The name of a row drawn uniformly at random; several bots may draw the same one. An empty
  // list gives an empty name.
  std::string GetRandomName() const;
  // The same one draw, but a name in `taken` (the other bots' of the race) gives way to the next
  // row down the list, wrapping round, that is free; only when every name is taken is a repeat
  // given. Two bots of one race then never share a name while the list has enough of them.
  std::string GetRandomName(const std::vector<std::string>& taken) const;
};

}  // namespace kelvora
