#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace kelvora {

class CharacterBase;

// Paints parts of a racer in its lane's colour, the material the map builder gives that lane's
// crossings (MapManager.listMaterial), so a player finds its racer and sees which crossings are
// its own: the ring at the player's feet is the colour of the player's lane. Applied once the
// map is built and the racer knows its lane.
class LaneColour : public engine::Component {
 public:
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;

  static void reflect(engine::Reflector& r) { r.field("renderers", &LaneColour::renderers); }

  void Update() override;

  // The lane's material name, or empty while there is no map or the lane has none.
  static std::string MaterialOf(int lane);

 private:
  bool _applied = false;
};

}  // namespace kelvora
