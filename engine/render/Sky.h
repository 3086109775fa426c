#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// The scene's sky and fog. Cameras that clear to Sky paint this gradient (ground colour below the
// horizon, horizon colour at it, top colour overhead); distant objects fade into the horizon
// colour between fogStart and fogEnd. Naming a sky `material` (a material file with a "sky"
// block) takes the three colours from it, which is how a level picks one of several skies.
// The first enabled Sky of the scene counts; without one a fair-weather default is used.
class Sky : public Component {
 public:
  std::string material;  // optional sky material; overrides the colours below when it has "sky"
  Color topColor{0.36f, 0.62f, 0.98f, 1};
  Color horizonColor{0.80f, 0.92f, 1.0f, 1};
  Color groundColor{0.62f, 0.78f, 0.92f, 1};
  bool fog = true;
  float fogStart = 40;    // metres from the camera
  float fogEnd = 220;     // metres; fully horizon-coloured beyond
  float sunGlow = 0.35f;  // brightness of the halo around the sun's direction, 0 for none

  static void reflect(Reflector& r);
};

}  // namespace engine
