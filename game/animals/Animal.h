#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include "game/animals/AnimStage.h"
#include "game/animals/AnimalInfo.h"
#include "game/animals/AnimalName.h"
#include "game/animals/AnimalType.h"

namespace kelvora {

// An animal roaming an island: while it lives it knocks down every racer whose body runs into
// its volume, is killed by a ball while it is still killable (a boss knocks the ball's owner
// down instead), and leaves coins where it dies. The clip does the counting: every idle clip that plays to its end
// calls EvtIdleEnd (through the model's AnimalEvent), so the animal idles through five clips,
// walks one route over its island, idles through five more and dies.
//
// Hierarchy of a template: the root carries this component and is what the walk moves; the
// turning node (transRotate) sits under it and the model node under that, with the animator,
// the AnimalEvent and the "Animal" trigger volume.
class Animal : public engine::Component {
 public:
  // Whose position is the animal's (route start, hit direction, coin spot); the hit moves it.
  engine::Ref<engine::Transform> trans;
  // The model's turning node: a hit turns it round; the Die state flips it upside down.
  engine::Ref<engine::Transform> transRotate;
  // Triggers "Walk", "Run", "Hit", "Fly", "Idle A".
  engine::Ref<engine::Animator> anim;
  // What a ball contact does: set by the component a template uses (AnimalBoss, AnimalNormal,
  // AnimalCreep); a plain Animal is Normal.
  AnimalType type = AnimalType::Normal;
  // The registry key of this animal.
  AnimalName animalName = AnimalName::None;
  int _islandIndex = 0;
  AnimalInfo _info;
  // A ball can kill the animal: from spawn until its walk ends or it is hit.
  bool _isTrigger = false;
  // Idle clips played to their end since spawn.
  int _idleEndCount = 0;
  AnimStage ani_stage = AnimStage::Idle;
  // The state last pushed to the animator; None: nothing pushed yet.
  AnimStage ani_stage_old = AnimStage::None;

  static void reflect(engine::Reflector& r);

  // Arms an animal just taken from the pool to roam island `isLandIndx`.
  void SetupSpawn(int isLandIndx);
  // The idle clip played to its end: the fifth starts the walk, the tenth ends the life.
  void EvtIdleEnd();
  // The walk: one route over the island through 7 to 9 of its waypoints.
  void IdleEnd();
  // The walk is over: no longer killable, back to idling.
  void MoveEnd();
  // A ball hit it (transHit: the ball volume's node): it turns round, is knocked 1 to 2 m away
  // from the ball over 0.5 s and dies; its volume is gone from the hit on, so the dying animal
  // knocks nobody down. Ignored unless the animal is killable.
  void GetHit(engine::Transform* transHit);
  // Leaves coins at the animal's position and returns it to the pool.
  void DieEnd();
  void SetAnimation(AnimStage stage) { ani_stage = stage; }
  // Coins an animal of that registry type leaves: boss 5 to 9, normal 3 to 5, others 1 to 2.
  static int CoinsFor(AnimalType type);

  void Awake() override;
  // Pushes ani_stage to the animator when it changed.
  void LateUpdate() override;

  // Seconds of the hit's turn and push; metres of the push (drawn uniformly).
  static constexpr float kHitSeconds = 0.5f;
  static constexpr float kHitPushMin = 1, kHitPushMax = 2;

 private:
  void Record(const char* event, int coins = -1) const;
  // Switches the "Animal" volume on the model node.
  void SetVolume(bool on);
  glm::vec3 Position() const;

  // The walk's points, kept between walks (room for the longest in Awake).
  std::vector<glm::vec3> _route;
};

}  // namespace kelvora
