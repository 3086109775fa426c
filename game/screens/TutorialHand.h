#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kelvora {

class CharacterBase;
class GameManager;

// The first level's hint: an animated hand that presses the screen, drags up and circles the
// press point, showing a new player that a drag steers the racer and that a loop around the
// island grows the ball. It is shown while the race of level index 0 is on and goes away for the
// rest of that run once the player steers (the stick gives a direction), or once the player's
// first crossing has taken snow (or the player is past it): a hand that kept circling over the
// race after the player had got it only hid the racer.
// It only draws: none of its pictures is a raycast target, so a drag anywhere still reaches the
// stick. It sits on the in-race overlay, which is shown only during a race.
class TutorialHand : public engine::Component {
 public:
  // One pass of the animation: press, drag up, one loop, lift, rest.
  static constexpr float kPressSeconds = 0.4f;
  static constexpr float kDragSeconds = 0.45f;
  static constexpr float kLoopSeconds = 2.2f;
  static constexpr float kLiftSeconds = 0.35f;
  static constexpr float kRestSeconds = 0.5f;
  static constexpr float kCycleSeconds = kPressSeconds + kDragSeconds + kLoopSeconds + kLiftSeconds + kRestSeconds;
  // The trail's dots lag this much behind one another along the finger's way.
  static constexpr float kTrailStepSeconds = 0.06f;

  // Shown and hidden as a whole; the hand, ring and trail are below it.
  engine::Ref<engine::GameObject> content;
  // The pointing hand; its pivot is the fingertip, so its position is the touched point.
  engine::Ref<engine::RectTransform> hand;
  // Where the finger went down: the stick's centre while the drag lasts.
  engine::Ref<engine::Image> ring;
  // Dots along the finger's way, newest first.
  std::vector<engine::Ref<engine::Image>> trail;
  // The press point, in the content's reference pixels from its anchor, and the drag's reach.
  glm::vec2 pressPoint{0, 0};
  float loopRadius = 190;

  static void reflect(engine::Reflector& r) {
    r.field("content", &TutorialHand::content)
        .field("hand", &TutorialHand::hand)
        .field("ring", &TutorialHand::ring)
        .field("trail", &TutorialHand::trail)
        .field("pressPoint", &TutorialHand::pressPoint)
        .field("loopRadius", &TutorialHand::loopRadius);
  }

  void Update() override;

  // True while the hint is wanted for this level run (see the class comment).
  bool Wanted();
  // The player of this level run has steered: the hand has done its job.
  bool steered() const;
  // The first crossing of the player's lane has taken snow, or the player is past it.
  static bool FirstCrossingPaid(const CharacterBase& player);
  // Where the finger is at `t` seconds into a pass, relative to the press point, and whether it
  // touches the screen then.
  glm::vec2 FingerAt(float t, bool* down = nullptr) const;

 private:
  void Animate(float t);

  float _time = 0;
  // The level run whose first crossing has been paid: no hint there any more.
  engine::Ref<GameManager> _paidIn;
  // The level run in which the player steered.
  engine::Ref<GameManager> _steeredIn;
};

}  // namespace kelvora
