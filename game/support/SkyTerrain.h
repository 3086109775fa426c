#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

// Picks the scenery of a level run when enabled: a random sky, and the water below the islands
// on the second level (index 1) or otherwise one run in five.
class SkyTerrain : public engine::Component {
 public:
  // Sky materials (assets/materials/<name>.json with a "sky" block); one is picked per run.
  std::vector<std::string> skybox_material;
  // The water sheet shown or hidden.
  engine::Ref<engine::GameObject> objWater;

  static void reflect(engine::Reflector& r) {
    r.field("skybox_material", &SkyTerrain::skybox_material);
    r.field("objWater", &SkyTerrain::objWater);
  }

  // Chance, in percent, of water on a level other than index 1.
  static constexpr int kWaterChance = 20;

  void OnEnable() override;
};

}  // namespace kelvora
