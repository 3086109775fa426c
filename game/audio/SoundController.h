#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// The game's audio switchboard: the sound, music and vibration settings and the named effect
// sounds that gameplay triggers. The racers call the operations below already; the channels,
// the stored settings and the clips come later, so for now the calls do nothing.
class SoundController : public engine::Component {
 public:
  // The first controller created; a later one leaves it in place.
  static inline engine::Ref<SoundController> ins;

  bool OnSound = true;      // effects on
  bool OnMusic = true;      // music on
  bool OnVibration = true;  // vibration on

  static void reflect(engine::Reflector& r) {
    r.field("OnSound", &SoundController::OnSound);
    r.field("OnMusic", &SoundController::OnMusic);
    r.field("OnVibration", &SoundController::OnVibration);
  }

  void Awake() override;

  // A racer was knocked down.
  void Sound_Hit();
  // The player's ball is paying snow into a crossing (repeats at most every 0.3 s once real).
  void Sound_MoveBridge();
};

}  // namespace kelvora
