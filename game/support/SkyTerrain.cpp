/*
 * Chooses water and sky independently each time the component is enabled. Without a GameManager
 * the water sheet keeps its state, and an empty sky list leaves the sky alone.
 */
#include "game/support/SkyTerrain.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sky.h"
#include "engine/scene/World.h"
#include "game/level/GameManager.h"

namespace kelvora {

ENGINE_COMPONENT(SkyTerrain);

void SkyTerrain::OnEnable() {
  engine::Random& random = engine::Random::Global();
  if (const GameManager* game = GameManager::ins.get()) {
    // Level 1 skips the roll; elsewhere 0 to 19 out of 0 to 99 means water.
    const bool water = game->level == 1 || random.Range(0, 99) < kWaterChance;
    if (objWater) objWater->SetActive(water);
  }
  if (skybox_material.empty()) return;
  const std::string& pick = skybox_material[size_t(random.Range(0, int(skybox_material.size()) - 1))];
  engine::Sky* sky = GetComponent<engine::Sky>();
  // A Sky on this object wins over one found elsewhere in the world.
  if (!sky) sky = gameObject()->world().FindObjectOfType<engine::Sky>();
  if (!sky) {
    engine::Log::Warning("SkyTerrain on '" + gameObject()->name() + "': the scene has no Sky; sky '" + pick +
                         "' not applied");
    return;
  }
  sky->material = pick;
}

}  // namespace kelvora
