/*
 * Carries a racer over the slide as a chain of callbacks. A touch by the player, or a direct call
 * of OnTriggerCharacter, boards the racer; one path tween takes it up the climb, its completion
 * calls Slide, and the second tween's completion calls EndMove. The body is kinematic from
 * boarding until EndMove, so physics does not pull at it while the tweens move it. Both legs build
 * their points in the one list _route, which is refilled as each leg starts.
 */
#include "game/crossings/Bridge_IceLand.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include "game/crossings/RideSupport.h"
#include "game/foundation/Timer.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/RacerAnimStage.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_IceLand);

namespace {
constexpr int kPathResolution = 10;
constexpr size_t kClimbPoints = 4;  // listPosRay[0..3]
}  // namespace

void Bridge_IceLand::reflect(engine::Reflector& r) {
  Bridge::reflect(r);
  r.field("listPosRay", &Bridge_IceLand::listPosRay);
}

void Bridge_IceLand::OnTriggerEnter(engine::Collider* other) {
  if (CharacterBase* player = ride::BoardingPlayer(other)) OnTriggerCharacter(player);
}

// Room for either leg: the climb needs up to five points, the slide one more than the entries from
// 4 on. With 7 entries that is 5 and 4 points, within the 8 reserved.
void Bridge_IceLand::Awake() { _route.reserve(listPosRay.size() + 1); }

void Bridge_IceLand::GetPath_1(const CharacterBase* character, std::vector<glm::vec3>& points) const {
  points.clear();
  const glm::vec3 at = character->transform()->position();
  // The climb starts level with its first waypoint: a racer at (1, 0, 2) with listPosRay[0] at
  // height 3 starts from (1, 3, 2). Without that entry it keeps its own height.
  const float y = listPosRay.empty() || !listPosRay[0] ? at.y : listPosRay[0]->position().y;
  points.push_back({at.x, y, at.z});
  for (size_t i = 0; i < kClimbPoints && i < listPosRay.size(); ++i)
    if (listPosRay[i]) points.push_back(listPosRay[i]->position());
}

void Bridge_IceLand::GetPath_2(const CharacterBase* character, std::vector<glm::vec3>& points) const {
  points.clear();
  points.push_back(character->transform()->position());
  for (size_t i = kClimbPoints; i < listPosRay.size(); ++i)
    if (listPosRay[i]) points.push_back(listPosRay[i]->position());
}

void Bridge_IceLand::OnTriggerCharacter(CharacterBase* character) {
  if (!character) return;
  // Board has to come before the first tween, because it kills the tweens on the racer's
  // transform. If it refuses, the racer is left as it was and can still be hit.
  if (!ride::Board(*character, stepNext, listPosRay.size(), "ice slide", *gameObject())) return;
  CharacterBase& racer = *character;
  racer.isCanHit = false;

  GetPath_1(character, _route);
  ride::SetKinematic(racer, true);
  racer.transform()->setPosition(_route.front());
  if (racer.emojiControl) racer.emojiControl->ShowEmoji(true, false);
  engine::Ref<CharacterBase> rider = character;
  // SetSpeedBased makes the third argument a speed instead of a duration, so a 30 m climb takes 3
  // s.
  engine::Tween::Path(racer.transform(), _route, kClimbSpeed, engine::PathType::CatmullRom, kPathResolution)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .OnUpdate([rider] {
        if (rider) rider->_oldstage = CharacterStage::None;
      })
      .OnComplete([self = engine::Ref<Bridge_IceLand>(this), rider] {
        if (self && rider) self->Slide(rider.get());
      });
}

void Bridge_IceLand::Slide(CharacterBase* character) {
  CharacterBase& racer = *character;
  racer._stage = CharacterStage::Ice_Move;
  ride::SetAnimStage(racer, RacerAnimStage::IceMove);
  engine::Ref<CharacterBase> rider = character;
  Timer::Schedule(this, kSlidePoseDelay, [rider] {
    if (rider) ride::SetAnimStage(*rider, RacerAnimStage::Slide);
  });
  GetPath_2(character, _route);
  engine::Tween::Path(racer.transform(), _route, kSlideSpeed, engine::PathType::CatmullRom, kPathResolution)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .OnComplete([self = engine::Ref<Bridge_IceLand>(this), rider] {
        if (self && rider) self->EndMove(rider.get());
      });
}

void Bridge_IceLand::EndMove(CharacterBase* character) {
  if (!character) return;
  CharacterBase& racer = *character;
  // This also zeroes the body's velocities, so the racer does not carry the speed of the slide
  // onto the island.
  ride::SetKinematic(racer, false);
  racer.isBlockControl = false;
  ride::SetAnimStage(racer, RacerAnimStage::Idle);
  racer.ResetMove();
  racer.isCanHit = true;
  // _stage stays Ice_Move until the racer's own logic moves on.
}

void Bridge_IceLand::SetupColor(const std::string& mat, int id) { ride::ShowLaneVariant(meshColor, id); }

}  // namespace kelvora
