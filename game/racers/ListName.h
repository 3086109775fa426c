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
};

}  // namespace kelvora
