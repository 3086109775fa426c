/*
 * Chooses the water and the sky when the object is enabled, then lowers the water and ground
 * sheets to suit the map. The choice is immediate, while the lowering runs as a routine from Start
 * because island heights are known only after setup. Without a GameManager at enable time the
 * water keeps the state it had.
 */
#include "game/support/SkyTerrain.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sky.h"
#include "engine/scene/World.h"

#include "game/level/GameManager.h"
#include "game/maps/IsLandManager.h"
#include "game/maps/MapManager.h"

namespace kelvora {

ENGINE_COMPONENT(SkyTerrain);

void SkyTerrain::OnEnable() {
  engine::Random& random = engine::Random::Global();
  if (const GameManager* game = GameManager::ins.get()) {
    // On level 1 the test stops before drawing a random number.
    const bool water = game->level == 1 || random.Range(0, 99) < kWaterChance;
    if (objWater) objWater->SetActive(water);
  }
  if (skybox_material.empty()) return;
  const std::string& pick = skybox_material[size_t(random.Range(0, int(skybox_material.size()) - 1))];
  engine::Sky* sky = GetComponent<engine::Sky>();
  if (!sky) sky = gameObject()->world().FindObjectOfType<engine::Sky>();
  if (!sky) {
    engine::Log::Warning("SkyTerrain on '" + gameObject()->name() + "': the scene has no Sky; sky '" + pick +
                         "' not applied");
    return;
  }
  sky->material = pick;
}

void SkyTerrain::Start() { StartRoutine(ie_BelowTheMap()); }

engine::Routine SkyTerrain::ie_BelowTheMap() {
  co_await engine::WaitUntil([] {
    const GameManager* game = GameManager::ins.get();
    return game && game->isSetupDone && MapManager::ins;
  });
  const MapManager* map = MapManager::ins.get();
  if (!map) co_return;
  bool any = false;
  float lowest = 0;
  for (const engine::Ref<IsLandManager>& island : map->listIsland) {
    if (!island) continue;
    const float y = island->transform()->position().y;
    // The first island replaces the initial 0; later ones can only lower the value.
    lowest = any ? std::min(lowest, y) : y;
    any = true;
  }
  // The scene places the water and the ground for a start island at height 0.
  if (!any || lowest >= 0) co_return;
  for (const engine::Ref<engine::GameObject>& sheet : {objWater, objGround}) {
    if (!sheet) continue;
    engine::Transform* t = sheet->transform();
    glm::vec3 p = t->position();
    // With islands at 0, -4 and -8, a sheet at -3 ends at -11. The shift is added to the current
    // height, so a second run would lower the sheets again.
    p.y += lowest;
    t->setPosition(p);
  }
}

}  // namespace kelvora
