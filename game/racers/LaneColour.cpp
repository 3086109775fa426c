#include "game/racers/LaneColour.h"

#include "engine/scene/GameObject.h"

#include "game/level/GameManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(LaneColour);

std::string LaneColour::MaterialOf(int lane) {
  MapManager* map = MapManager::ins.get();
  if (!map || lane < 0 || lane >= int(map->listMaterial.size())) return {};
  return map->listMaterial[size_t(lane)];
}

void LaneColour::Update() {
  if (_applied) return;
  const CharacterBase* racer = gameObject()->GetComponentInParent<CharacterBase>();
  // The lanes are handed out once the level is set up; until then the racer's lane is not known.
  if (!racer || !GameManager::ins || !GameManager::ins->isSetupDone) return;
  const std::string material = MaterialOf(racer->idCharacter);
  if (material.empty()) return;
  for (const engine::Ref<engine::MeshRenderer>& renderer : renderers)
    if (renderer) renderer->material = material;
  _applied = true;
}

}  // namespace kelvora
