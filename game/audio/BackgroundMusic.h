#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/audio/SoundInfor.h"

namespace kelvora {

// Asks the sound switchboard for the scene's music once the switchboard has read the player's
// settings (the end of the first frame), so stored "MUSIC" = 0 keeps it silent from the start.
class BackgroundMusic : public engine::Component {
 public:
  SoundInfor music;
  bool loop = true;

  static void reflect(engine::Reflector& r) { r.field("music", &BackgroundMusic::music).field("loop", &BackgroundMusic::loop); }

  void Start() override;

 private:
  engine::Routine ie_Play();
};

}  // namespace kelvora
