#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws a built-in shape (see MeshBuilder for the names and their sizes) at its object's
// transform with a material from assets/materials/. Objects sharing mesh and material are drawn
// together in one instanced call, so a tint per object costs nothing.
class MeshRenderer : public Component {
 public:
  std::string mesh = "Cube";
  std::string material;     // empty: the default material
  Color color{1, 1, 1, 1};  // multiplies the material's colour
  bool castShadow = false;  // a soft round blob on the ground below the object
  float shadowSize = 0;     // blob diameter in metres; 0 = the object's footprint
  bool visible = true;

  static void reflect(Reflector& r);

 private:
  friend class MeshBatcher;
  // The batcher's lookup cache: which batcher resolved the names, and into what. Not a field,
  // so clones start without it.
  struct Resolved {
    const void* owner = nullptr;
    std::string mesh, material;
    uint32_t meshSlot = 0, materialSlot = 0;
  };
  Resolved _resolved;
};

}  // namespace engine
