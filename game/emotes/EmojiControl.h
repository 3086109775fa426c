#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace kelvora {

// The racer's emote bubbles beside its head: a happy picture when it sets off, crosses or wins,
// a sad one when it is knocked down. For now the racers and crossings only call it; showing the
// bubbles comes later, so every call is a silent no-op.
class EmojiControl : public engine::Component {
 public:
  // The node the bubbles follow: the head anchor of the skin model the racer wears.
  engine::Ref<engine::Transform> transFollower;
  // Seconds a bubble stays fully open.
  float timeShow = 3;

  static void reflect(engine::Reflector& r) {
    r.field("transFollower", &EmojiControl::transFollower);
    r.field("timeShow", &EmojiControl::timeShow);
  }

  // Shows a happy (isFun) or sad emote; isLock has no effect.
  void ShowEmoji(bool isFun, bool isLock);
};

}  // namespace kelvora
