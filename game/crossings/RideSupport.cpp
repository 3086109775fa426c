/*
 * Holds steps that ridden crossings share: finding the player behind a collider, taking a racer
 * over, switching its body between tween and physics control, and setting its pose. A ride calls
 * Board first, then makes the body kinematic and starts its own tweens, and makes the body dynamic
 * again at the end. BodyOf returns null for a racer without a body, so its callers test the
 * result.
 */
#include "game/crossings/RideSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include "game/racers/CharacterBase.h"
#include "game/racers/PlayerController.h"

namespace kelvora::ride {

engine::Rigidbody* BodyOf(const CharacterBase& racer) { return racer.gameObject()->GetComponent<engine::Rigidbody>(); }

void SetKinematic(const CharacterBase& racer, bool kinematic) {
  engine::Rigidbody* body = BodyOf(racer);
  if (!body) return;
  body->isKinematic = kinematic;
  if (!kinematic) {
    // The ride moved the body through its transform: it lands without a speed of its own, not
    // with the speed the physics read off those moves.
    body->velocity = glm::vec3(0);
    body->angularVelocity = glm::vec3(0);
  }
}

void StopRacer(CharacterBase& racer) {
  racer.StopAllRoutines();
  engine::Tween::KillAll(racer.transform());
}

bool Board(CharacterBase& racer, int stepNext, size_t pathPoints, std::string_view kind,
           const engine::GameObject& crossing) {
  // Checked before the racer is touched, so a refused racer keeps its control, stage and tweens.
  if (pathPoints < kFewestRidePoints) {
    engine::Log::Error(std::string(kind) + " '" + crossing.name() + "': listPosRay holds " +
                       std::to_string(pathPoints) + " points, at least " + std::to_string(kFewestRidePoints) +
                       " are needed; no ride");
    return false;
  }
  racer.isBlockControl = true;
  // The stage moves on at boarding, not on arrival at the far side.
  racer.SetStage(stepNext);
  StopRacer(racer);
  racer.SnowballPause();
  return true;
}

CharacterBase* BoardingPlayer(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return nullptr;
  // A tagged racer without a PlayerController gives null, so its touch does not start a ride
  // through this path.
  return other->gameObject()->GetComponent<PlayerController>();
}

void ShowLaneVariant(const std::vector<engine::Ref<engine::MeshRenderer>>& variants, int id) {
  for (const auto& renderer : variants)
    if (renderer) renderer->gameObject()->SetActive(false);
  // The variants are hidden first, so an id out of range, such as 4 with four variants, leaves
  // them all hidden.
  if (id >= 0 && id < int(variants.size()) && variants[size_t(id)]) variants[size_t(id)]->gameObject()->SetActive(true);
}

void SetAnimStage(const CharacterBase& racer, int value) {
  if (racer.anim) racer.anim->SetInteger("stage", value);
}

}  // namespace kelvora::ride
