#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

// The player's visible "not yours": a word over the racer ("Not your lane!") that pops in when
// the player pushes into another racer's crossing, whose deck the player cannot walk. Before, the
// racer just stopped at the island's edge with nothing said, and a player took it for a wall or
// a fault. Shown for `seconds`; pushing on keeps it up. The racer's control calls Trigger.
class NotYourLane : public engine::Component {
 public:
  // The word's object (a text label over the racer); hidden while there is nothing to say.
  engine::Ref<engine::GameObject> label;
  float seconds = 1.2f;

  static void reflect(engine::Reflector& r) {
    r.field("label", &NotYourLane::label).field("seconds", &NotYourLane::seconds);
  }

  void Awake() override;
  void Update() override;
  void Trigger();
  bool showing() const { return _left > 0; }

 private:
  float _left = 0;
};

}  // namespace kelvora
