#pragma once
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Template.h"

#include "game/profile/PlayerSkin.h"

namespace kelvora {

// One row of the skin registry (authored data).
struct SkinInfo {
  PlayerSkin id = PlayerSkin::Skin_0;
  // The skin's picture by name; the screens take their pictures from their own cells.
  std::string icon;
  // The character model: a model with its animation controller and a CharacterEvent component.
  engine::TemplateRef model;

  static void reflect(engine::Reflector& r) {
    r.field("id", &SkinInfo::id);
    r.field("icon", &SkinInfo::icon);
    r.field("model", &SkinInfo::model);
  }
};

}  // namespace kelvora
