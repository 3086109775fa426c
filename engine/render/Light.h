#pragma once
#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// The sun: a directional light shining along its object's forward (+z), plus the soft
// hemisphere of ambient light (sky colour from above, ground colour from below) that keeps
// faces turned away from the sun from going black. The first enabled Light of the scene counts.
class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.90f, 1};
  float intensity = 1.0f;
  Color ambient{0.62f, 0.70f, 0.86f, 1};        // from the sky, lighting faces that look up
  Color groundAmbient{0.50f, 0.45f, 0.42f, 1};  // bounced from the ground, lighting faces that look down

  static void reflect(Reflector& r);
};

}  // namespace engine
