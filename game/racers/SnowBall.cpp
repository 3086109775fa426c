#include "game/racers/SnowBall.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

#include "game/animals/AnimalEvent.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(SnowBall);

namespace {
bool IsBot(const CharacterBase& racer) { return racer.idCharacter != 0; }
}  // namespace

void SnowBall::Awake() {
  if (!_main) _main = gameObject()->GetComponentInParent<CharacterBase>();
  if (!_main)
    engine::Log::Error("ball volume '" + gameObject()->name() +
                       "': SnowBall._main names no racer and none is above it; its contacts are ignored");
}

void SnowBall::OnTriggerEnter(engine::Collider* other) {
  CharacterBase* owner = _main.get();
  if (!owner || !other) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("Player")) {
    CharacterBase* racer = go->GetComponent<CharacterBase>();
    if (!racer || racer == owner) return;
    MeetRacer(*owner, owner->BallSize(), *racer, racer->BallSize(), racer->transform());
  } else if (go->CompareTag("SnowBall")) {
    SnowBall* ball = go->GetComponent<SnowBall>();
    CharacterBase* racer = ball ? ball->_main.get() : nullptr;
    if (!racer || racer == owner) return;
    const float mine = owner->BallSize(), theirs = racer->BallSize();
    MeetRacer(*owner, mine, *racer, theirs, ball->transform());
    // Equal balls: each volume wins its own run of the rule, so both owners go down. The first
    // knock-down breaks a ball, after which the other volume would see it gone (or not be told
    // at all): run the other side here too, from the sizes of the moment they touched.
    if (mine == theirs) MeetRacer(*racer, theirs, *owner, mine, transform());
  } else if (go->CompareTag("Animal")) {
    AnimalEvent* event = go->GetComponent<AnimalEvent>();
    Animal* animal = event ? event->mng.get() : nullptr;
    if (!animal) return;
    if (animal->type != AnimalType::Boss) {
      // Knocked away, it dies; a second touch finds it no longer killable and does nothing.
      if (owner->emojiControl) owner->emojiControl->ShowEmoji(true, false);
      animal->GetHit(transform());
    } else {
      KnockDown(*owner, go->transform(), true);
    }
  }
  // Any other volume: nothing.
}

void SnowBall::MeetRacer(CharacterBase& owner, float ownerBall, CharacterBase& other, float otherBall,
                         engine::Transform* otherNode) {
  // Bots that trail the player do not fight each other: they would only slow each other down.
  if (IsBot(other) && owner.CheckPlayerBehind()) return;
  const bool sound = !IsBot(owner) || !IsBot(other);
  if (ownerBall < otherBall) {
    KnockDown(owner, otherNode, sound);
  } else {
    if (owner.emojiControl) owner.emojiControl->ShowEmoji(true, false);
    KnockDown(other, owner.transform(), sound);
  }
}

void SnowBall::KnockDown(CharacterBase& racer, engine::Transform* hitter, bool sound) {
  // The racer traces its own knock-down, once it has gone through.
  racer.GetHit(hitter, sound);
}

}  // namespace kelvora
