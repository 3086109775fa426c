#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

// Picks the scenery of a level run when enabled: a random sky, and the water below the islands
// on the second level (index 1) or otherwise one run in five. Once the map is laid out, the
// water and the snow field far below go down with its lowest island: a generated map drops 4 m
// at every ice slide, and a race must never be drawn under the water.
class SkyTerrain : public engine::Component {
 public:
  // Sky materials (assets/materials/<name>.json with a "sky" block); one is picked per run.
  std::vector<std::string> skybox_material;
  // The water sheet shown or hidden.
  engine::Ref<engine::GameObject> objWater;
  // The snow field far below everything; none: nothing to move.
  engine::Ref<engine::GameObject> objGround;

  static void reflect(engine::Reflector& r) {
    r.field("skybox_material", &SkyTerrain::skybox_material);
    r.field("objWater", &SkyTerrain::objWater);
    r.field("objGround", &SkyTerrain::objGround);
  }

  // Chance, in percent, of water on a level other than index 1.
  static constexpr int kWaterChance = 20;

  void OnEnable() override;
  void Start() override;

 private:
  // Waits for the map, then puts the water and the ground as far below its lowest island as
  // the scene puts them below the start island (never higher than the scene has them).
  engine::Routine ie_BelowTheMap();
};

}  // namespace kelvora
