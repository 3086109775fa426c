#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Template.h"

#include "game/crossings/BridgeType.h"

namespace kelvora {

// One row of the crossing registry: a kind and the template laid out for it.
struct BridgeRegister {
  BridgeType type = BridgeType::Normal;
  engine::TemplateRef obj;

  static void reflect(engine::Reflector& r) {
    r.field("type", &BridgeRegister::type);
    r.field("obj", &BridgeRegister::obj);
  }
};

}  // namespace kelvora
