#pragma once
#include <string>

#include "engine/reflect/Reflect.h"

namespace kelvora {

// One row of the bot-name list: the text shown over a bot, and where the name comes from (for
// the authors; no code reads it).
struct Name {
  std::string name;
  std::string nation;

  static void reflect(engine::Reflector& r) {
    r.field("name", &Name::name);
    r.field("nation", &Name::nation);
  }
};

}  // namespace kelvora
