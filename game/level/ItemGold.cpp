/*
 * Runs a coin from its spill to its return to the pool. Setup gives it a value and a random toss,
 * a collision with a racer leads to Collect, and Collect lifts the coin and then despawns it.
 * Since coins are reused, Setup has to undo what Collect left behind.
 */
#include "game/level/ItemGold.h"

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tween.h"

#include "game/foundation/SimplePool.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(ItemGold);

void ItemGold::Setup(int value) {
  // Collect switches the collider off and makes the body kinematic; without these two lines a
  // reused coin could be neither tossed nor picked up.
  if (col) col->setEnabled(true);
  if (rigid) rigid->isKinematic = false;
  _value = value;
  engine::Random& random = engine::Random::Global();
  transform()->setLocalScale(glm::vec3(random.Range(0.75f, 1.0f)));
  // Drawn in this order: sideways x, up, sideways z.
  const float x = random.Range(-1.0f, 1.0f);
  const float y = random.Range(4.0f, 6.0f);
  const float z = random.Range(-1.0f, 1.0f);
  if (rigid) {
    rigid->velocity = glm::vec3(0);  // a pooled coin must not keep the rise of its last pickup
    rigid->AddForce({x, y, z}, engine::ForceMode::Impulse);
  }
  Record("spawn");
}

void ItemGold::Update() {
  if (!objShadow) return;
  const bool low = transform()->position().y < kShadowBelowY;
  // The state is compared first, so SetActive runs only when the coin crosses the height limit.
  if (objShadow->activeSelf() != low) objShadow->SetActive(low);
}

void ItemGold::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("Player")) return;
  const CharacterBase* racer = other->GetComponent<CharacterBase>();
  if (!racer) return;
  // The collider is off after the first pickup, but contacts of the same step may still arrive.
  if (col && !col->enabled()) return;
  Record("collect", racer->idCharacter, racer->idCharacter == 0);
  Collect(racer->idCharacter == 0);
}

// Any racer uses up the coin, but only lane 0 passes true and has the value added to the player's
// gems.
void ItemGold::Collect(bool isCollect) {
  if (isCollect) {
    if (DataManager* dm = DataManager::ins.get()) dm->playerData.AddGem(_value);
  }
  if (col) col->setEnabled(false);
  // Kinematic, so that gravity and contacts do not work against the tween that now moves the coin.
  if (rigid) rigid->isKinematic = true;
  // A coin at height 0.5 that draws 1.2 rises to 1.7 before it is despawned.
  const float rise = engine::Random::Global().Range(1.0f, 1.5f);
  engine::Ref<engine::GameObject> self(gameObject());
  engine::Tween::MoveY(transform(), transform()->position().y + rise, kRiseSeconds).OnComplete([self] {
    if (self) SimplePool::Despawn(self.get());
  });
}

void ItemGold::Record(const char* event, int racer, bool counted) const {
  auto r = engine::Trace::Begin("coin");
  if (!r) return;
  const glm::vec3 p = transform()->position();
  r.Str("event", event).Int("value", _value).Vec3("pos", p.x, p.y, p.z);
  // A negative racer means that nobody is involved, so both fields are left out.
  if (racer >= 0) r.Int("racer", racer).Bool("counted", counted);
}

}  // namespace kelvora
