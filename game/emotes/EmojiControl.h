#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace kelvora {

class CharacterBase;

// The racer's emote bubbles beside its head: a happy picture when it sets off, crosses or wins,
// a sad one when it is knocked down. One bubble at a time: it pops open (0.5 s), stays for
// timeShow seconds counted from the start of the opening, closes (0.5 s), and until it has
// closed every new emote of this racer is dropped, whichever side it would have taken. The
// holder (this object) follows the head anchor of the worn skin, but never comes lower than
// `clearance` above the racer's name label (transAbove): a bubble opened at the head covered
// the name, and a knocked-down racer, whose head lies on the snow, had it over the name too.
class EmojiControl : public engine::Component {
 public:
  // The node the bubbles follow: the head anchor of the skin model the racer wears.
  engine::Ref<engine::Transform> transFollower;
  // Where the left and right pictures are put.
  engine::Ref<engine::Transform> transRootLeft, transRootRight;
  // The left and right bubbles that scale in and out (hidden while closed).
  engine::Ref<engine::Transform> transLeft, transRight;
  bool isShowingLeft = false, isShowingRight = false;
  // Seconds a bubble stays open.
  float timeShow = 3;
  // The racer's name label, which the bubbles keep above; none: the head alone decides.
  engine::Ref<engine::Transform> transAbove;
  // Metres the holder stays above transAbove: half the label's line and a margin.
  float clearance = 0.45f;
  // The running show routines; kept for inspection, never stopped by code.
  engine::RoutineHandle i_ShowLeft, i_ShowRight;

  static void reflect(engine::Reflector& r) {
    r.field("transFollower", &EmojiControl::transFollower)
        .field("transRootLeft", &EmojiControl::transRootLeft)
        .field("transRootRight", &EmojiControl::transRootRight)
        .field("transLeft", &EmojiControl::transLeft)
        .field("transRight", &EmojiControl::transRight)
        .field("isShowingLeft", &EmojiControl::isShowingLeft)
        .field("isShowingRight", &EmojiControl::isShowingRight)
        .field("timeShow", &EmojiControl::timeShow)
        .field("transAbove", &EmojiControl::transAbove)
        .field("clearance", &EmojiControl::clearance);
  }

  // Shows a happy (isFun) or sad emote on a random side; isLock has no effect. Nothing at all,
  // not even a random draw, while the emote switch is off.
  void ShowEmoji(bool isFun, bool isLock);
  void ShowLeft(const engine::TemplateRef* emoji);
  void ShowRight(const engine::TemplateRef* emoji);
  // Both bubbles shut and hidden at once, their pictures back in their pools.
  void CloseAll();

  // Scale of an open bubble; seconds of its opening and of its closing.
  static constexpr float kOpenScale = 1.5f;
  static constexpr float kPopSeconds = 0.5f;

  void Awake() override;
  // Follows the head after the racers and their tweens have moved this frame.
  void LateUpdate() override;

 private:
  void Show(const engine::TemplateRef* emoji, bool left);
  engine::Routine ie_Show(bool left);
  void Record(bool isFun, const char* side) const;
  engine::Ref<CharacterBase> _racer;  // the racer above the holder, for the trace
};

}  // namespace kelvora
