#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/audio/SoundInfor.h"

namespace kelvora {

// The scene's music, asked of the sound switchboard. It plays while both sound and music are
// on: the settings panel has one sound switch, and a player who turns sound off expects
// silence. It starts once the switchboard has read the stored settings (its first frame), so a
// stored "SOUND" or "MUSIC" of 0 keeps it silent from the start.
class BackgroundMusic : public engine::Component {
 public:
  SoundInfor music;
  bool loop = true;

  static void reflect(engine::Reflector& r) {
    r.field("music", &BackgroundMusic::music).field("loop", &BackgroundMusic::loop);
  }

  void Start() override;
  void LateUpdate() override;

 private:
  bool _playing = false;
  bool _duplicate = false;  // on a second switchboard's object, which is going away
};

}  // namespace kelvora
