#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// A line of text standing in the 3D scene (a name over a character's head), drawn with a font
// asset at its object's transform and turned toward the camera. `size` is the height of one
// em in metres before the object's scale.
class TextMesh : public Component {
 public:
  std::string text;
  std::string font = "DejaVuSans";  // font asset name (assets/fonts/fonts.json)
  float size = 0.4f;
  Color color{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0.1f;  // fraction of an em
  bool faceCamera = true;

  static void reflect(Reflector& r) {
    r.field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("size", &TextMesh::size)
        .field("color", &TextMesh::color)
        .field("outlineColor", &TextMesh::outlineColor)
        .field("outlineWidth", &TextMesh::outlineWidth)
        .field("faceCamera", &TextMesh::faceCamera);
  }

  void setText(std::string value) { text = std::move(value); }
};

}  // namespace engine
