#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// A picture standing in the scene that always faces the camera (an emote bubble over a head, a
// marker). `size` is its height in metres before the object's world scale, so scaling the
// object in and out pops the picture open and shut; the width follows the picture's shape.
class Billboard : public Component {
 public:
  std::string picture;          // assets/pictures/<name>.png; empty: a plain square of colour
  float size = 0.5f;            // metres tall
  Color color{1, 1, 1, 1};      // multiplies the picture
  glm::vec2 pivot{0.5f, 0.5f};  // the picture's point at the object's position: (0, 0) bottom left
  bool alwaysOnTop = false;     // drawn over everything else in the scene (never hidden by it)

  static void reflect(Reflector& r) {
    r.field("picture", &Billboard::picture)
        .field("size", &Billboard::size)
        .field("color", &Billboard::color)
        .field("pivot", &Billboard::pivot)
        .field("alwaysOnTop", &Billboard::alwaysOnTop);
  }
};

}  // namespace engine
