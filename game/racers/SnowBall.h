#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

// The trigger volume on a racer's ball (its object is tagged "SnowBall"). It decides every
// contact of the ball during the race: the bigger ball knocks the other racer down, equal sizes
// count as this ball's win, and bots behind the player leave other bots alone. At the finish
// the same volume is what the score zones see.
//
// Only the ball's side decides: a racer's own body volume does not react to balls. When two
// balls meet, both volumes run the rule from their own side.
class SnowBall : public engine::Component {
 public:
  // The racer that owns the ball. Templates name it ("../../.."); when left empty the nearest
  // racer above the ball is taken.
  engine::Ref<CharacterBase> _main;

  static void reflect(engine::Reflector& r) { r.field("_main", &SnowBall::_main); }

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  // The rule from `owner`'s side, for a racer body ("Player") or another ball ("SnowBall") it met;
  // the ball sizes are those of the moment of contact.
  static void MeetRacer(CharacterBase& owner, float ownerBall, CharacterBase& other, float otherBall,
                        engine::Transform* otherNode);
  // Knocks a racer down: its GetHit, which writes the trace's `hit` record when it goes through.
  static void KnockDown(CharacterBase& racer, engine::Transform* hitter, bool sound);
};

}  // namespace kelvora
