#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include "game/crossings/BridgeType.h"

namespace kelvora {

// Base of every crossing: one lane's way from one island to the next. The map builder makes
// one instance per lane, places it, and sets its lane (idCharacter), colour and stepNext; the
// template sets the rest. A crossing template is laid out along its local +z axis from its
// origin (the island's exit) to endPos (where the next map element starts); its own object
// carries the trigger volume that racers enter, and objLand is the deck, whose first child
// holds the deck's collider.
//
// The kinds' behaviour (filling the deck with snow, carrying racers) lives in the derived
// classes; this base holds the shared data and the lane colouring.
class Bridge : public engine::Component {
 public:
  // The kind this template is registered under in the crossing registry. Data files spell the
  // field "bridgeType", since "type" names the component's own class there.
  BridgeType type = BridgeType::Normal;
  // Far end of the crossing; the next map element starts at its world position.
  engine::Ref<engine::GameObject> endPos;
  // The parts painted in the lane's colour.
  std::vector<engine::Ref<engine::MeshRenderer>> meshColor;
  // Snow, in ball-scale units, that filling the whole deck costs.
  float maxEnergy = 1;
  // The lane, which is also the idCharacter of the racer it serves; set by the map builder.
  int idCharacter = 0;
  // Full deck length in metres; the snow-filled kinds work it out when enabled.
  float maxScale = 1;
  // The deck, growing along its local +z axis; its first child carries the deck collider.
  engine::Ref<engine::GameObject> objLand;
  // Stage index of the island after this crossing; set by the map builder.
  int stepNext = 0;

  static void reflect(engine::Reflector& r) {
    r.field("bridgeType", &Bridge::type);
    r.field("endPos", &Bridge::endPos);
    r.field("meshColor", &Bridge::meshColor);
    r.field("maxEnergy", &Bridge::maxEnergy);
    r.field("idCharacter", &Bridge::idCharacter);
    r.field("maxScale", &Bridge::maxScale);
    r.field("objLand", &Bridge::objLand);
    r.field("stepNext", &Bridge::stepNext);
  }

  // Paints every lane-colour part with the material named `mat` (a file under
  // assets/materials/); an empty name leaves them as they are. The base ignores `id`; the map
  // builder passes -1 for connector kinds and the lane for ridden ones, whose classes use it.
  virtual void SetupColor(const std::string& mat, int id);

  // The enable step: one second later, a bot lane's deck (objLand and its first child) moves to
  // the layer "Default", out of the player's ground probe, so the player cannot walk onto a
  // bot's deck. The delay lets the map builder set idCharacter first (instances are enabled as
  // they are created). The player's lane keeps the layer its template gives the deck.
  void OnEnable() override;

 protected:
  // The collider on the deck's first child, or null.
  engine::Collider* DeckCollider() const;
};

}  // namespace kelvora
