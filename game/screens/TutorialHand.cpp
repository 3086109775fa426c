/*
 * Draws the hint as a pure function of the time within one pass, so the hand, the ring and the
 * trail all come from FingerAt and cannot drift apart. Update asks Wanted, which also records that
 * the player has steered or paid, then advances the clock and calls Animate. SnowBarHint reads the
 * same records through steered and FirstCrossingPaid.
 */
#include "game/screens/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"

#include "game/crossings/Bridge_Normal.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/PlayerController.h"

namespace kelvora {

ENGINE_COMPONENT(TutorialHand);

namespace {
constexpr float kPi = 3.14159265f;
// The hand is a little bigger while it hovers, and settles as it presses.
constexpr float kHoverScale = 1.2f;
// Eases from 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// lets callers pass times before or after their phase.
float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
}  // namespace

bool TutorialHand::FirstCrossingPaid(const CharacterBase& player) {
  if (player.curStage > 0) return true;
  ConnectorManager* connectors = ConnectorManager::ins.get();
  const auto* first =
      connectors ? dynamic_cast<const Bridge_Normal*>(connectors->GetConnector(0, player.idCharacter)) : nullptr;
  // A missing crossing, or one that is not a Bridge_Normal, counts as not paid.
  return first && first->curScale > 0;
}

bool TutorialHand::steered() const {
  GameManager* gm = GameManager::ins.get();
  // Without the first test, no game and no recorded run would compare equal and read as steered.
  return gm && gm == _steeredIn.get();
}

bool TutorialHand::Wanted() {
  GameManager* gm = GameManager::ins.get();
  if (!gm || gm->level != 0 || !gm->isGamePlaying || gm == _paidIn.get()) return false;
  CharacterBase* player = gm->player.get();
  if (!player) return false;
  // Noted before the result is worked out, so the hand goes in the same update as the first push
  // of the stick.
  if (const auto* human = dynamic_cast<const PlayerController*>(player);
      human && human->joystick && human->joystick->Direction() != glm::vec2(0))
    _steeredIn = gm;
  // Once paid the player has got it: the hint stays away for this run even if the ball breaks.
  const bool paid = FirstCrossingPaid(*player);
  if (paid) _paidIn = gm;
  return !paid && !steered();
}

glm::vec2 TutorialHand::FingerAt(float t, bool* down) const {
  const glm::vec2 top{0, loopRadius};
  float at = t;
  // Touching from 0.2 seconds, halfway through the press, until the loop ends at 3.05.
  if (down) *down = at >= kPressSeconds * 0.5f && at < kPressSeconds + kDragSeconds + kLoopSeconds;
  if (at < kPressSeconds) return {0, 0};
  at -= kPressSeconds;
  if (at < kDragSeconds) return top * Smooth(at / kDragSeconds);
  at -= kDragSeconds;
  if (at < kLoopSeconds) {
    // Clockwise on screen (y up) from the top: the racer runs a loop and faces forward again.
    const float a = 2 * kPi * Smooth(at / kLoopSeconds);
    // Sine goes to x and cosine to y, so a = 0 is the top, where the drag ended, and a quarter
    // turn is (loopRadius, 0). The loop closes at the top, so no phase begins with a jump.
    return loopRadius * glm::vec2(engine::PortableMath::Sin(a), engine::PortableMath::Cos(a));
  }
  return top;
}

void TutorialHand::Animate(float t) {
  bool down = false;
  const glm::vec2 finger = pressPoint + FingerAt(t, &down);
  // Fades in at the start of a pass and out as the finger lifts.
  const float liftAt = kPressSeconds + kDragSeconds + kLoopSeconds;
  // The smaller of the two ramps wins: in over the first 0.2 seconds, out from 3.05 to 3.4, then 0
  // through the rest.
  const float alpha = std::min(Smooth(t / (kPressSeconds * 0.5f)), 1 - Smooth((t - liftAt) / kLiftSeconds));
  if (engine::RectTransform* h = hand.get()) {
    h->anchoredPosition = finger;
    const float press = 1 - Smooth(t / kPressSeconds);
    const float lift = Smooth((t - liftAt) / kLiftSeconds);
    // 1.2 at the start, 1 once pressed at 0.4 seconds, and 1.2 again when lifted.
    const float s = 1 + (kHoverScale - 1) * std::max(press, lift);
    h->transform()->setLocalScale({s, s, 1});
    if (auto* picture = h->GetComponent<engine::Image>()) picture->color.a = alpha;
  }
  if (engine::Image* r = ring.get()) {
    if (auto* rect = r->GetComponent<engine::RectTransform>()) rect->anchoredPosition = pressPoint;
    r->color.a = down ? 0.35f * alpha : 0;
  }
  for (size_t i = 0; i < trail.size(); ++i) {
    engine::Image* dot = trail[i].get();
    if (!dot) continue;
    // Dot 0 is where the finger was 0.06 seconds ago, dot 1 where it was 0.12 seconds ago.
    const float back = t - float(i + 1) * kTrailStepSeconds;
    bool dotDown = false;
    const glm::vec2 p = pressPoint + FingerAt(std::max(back, 0.0f), &dotDown);
    if (auto* rect = dot->GetComponent<engine::RectTransform>()) rect->anchoredPosition = p;
    const float fade = 1 - float(i) / float(trail.size());
    // A dot needs the finger down both now and at its own earlier time, so none shows before the
    // press or after the lift.
    dot->color.a = down && dotDown && back > 0 ? 0.8f * fade * alpha : 0;
  }
}

void TutorialHand::Update() {
  const bool show = Wanted();
  if (engine::GameObject* c = content.get(); c && c->activeSelf() != show) {
    c->SetActive(show);
    // A hint that comes back starts with the press, not in the middle of a loop.
    _time = 0;
  }
  if (!show) return;
  // Wraps at 3.9 seconds and keeps the remainder, so a long frame does not shift the rhythm.
  _time = std::fmod(_time + engine::Time::deltaTime(), kCycleSeconds);
  Animate(_time);
}

}  // namespace kelvora
