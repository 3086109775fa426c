#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

// A coin spilled by a dead animal: armed from the pool, it jumps up and a little sideways,
// bounces onto the ground and is picked up by the first racer whose body it touches. Only the
// player's pickup counts (its value goes to the profile); a bot takes it away for nothing. A
// picked coin rises for 0.5 s and goes back to the pool; its collider is off from the first
// touch, so it is picked up at most once.
class ItemGold : public engine::Component {
 public:
  // The blob shadow: shown only while the coin lies low (world y below kShadowBelowY).
  engine::Ref<engine::GameObject> objShadow;
  engine::Ref<engine::Collider> col;     // the coin's solid collider
  engine::Ref<engine::Rigidbody> rigid;  // the coin's physics body
  int _value = 0;                        // coins added to the profile when the player picks this one up

  static void reflect(engine::Reflector& r) {
    r.field("objShadow", &ItemGold::objShadow)
        .field("col", &ItemGold::col)
        .field("rigid", &ItemGold::rigid)
        .field("_value", &ItemGold::_value);
  }

  // Arms a coin just taken from the pool: physics on, its value, a random size and the jump.
  void Setup(int value);
  // Picks the coin up; adds its value to the profile only when isCollect.
  void Collect(bool isCollect);

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static constexpr float kShadowBelowY = 0.02f;
  static constexpr float kRiseSeconds = 0.5f;

 private:
  void Record(const char* event, int racer = -1, bool counted = false) const;
};

}  // namespace kelvora
