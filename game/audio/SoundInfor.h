#pragma once
#include <string>

#include "engine/reflect/Reflect.h"

namespace kelvora {

// A named effect as authored on the sound switchboard: which clip (an asset under
// assets/sounds/, empty for none) and how loud.
struct SoundInfor {
  std::string Clip;
  float Volume = 1;

  static void reflect(engine::Reflector& r) { r.field("Clip", &SoundInfor::Clip).field("Volume", &SoundInfor::Volume); }
};

}  // namespace kelvora
