#pragma once
#include <span>
#include <string_view>

#include "engine/render/detail/MeshData.h"

namespace engine {

// The built-in low-poly shapes that MeshRenderer names. Every shape fits the unit box centred on
// the origin, so a transform's scale is its size in metres:
//   Cube, RoundedCube (edge radius 0.1): 1 x 1 x 1.
//   Sphere: diameter 1.  Cylinder: diameter 1, height 1 (along y).  Cone: base diameter 1 at
//   y -0.5, tip at y 0.5.  Capsule: diameter 0.5, height 1.  Torus: ring in the xz plane,
//   outer diameter 1, tube diameter 0.3.  Ramp: a wedge rising along +z from the floor at
//   z -0.5 to full height at z 0.5.  Plane: 1 x 1 in the xz plane facing +y (a ground or water
//   sheet, subdivided so it can wave).  Quad: 1 x 1 in the xy plane facing -z, toward a camera
//   looking along +z.
// Round shapes are smooth shaded; a name with the suffix "Flat" ("SphereFlat") gives the same
// shape with faceted normals.
class MeshBuilder {
 public:
  // Fills `out` and returns true, or returns false for an unknown name.
  static bool Build(std::string_view name, MeshData& out);
  // Base names (without "Flat").
  static std::span<const char* const> Names();
};

}  // namespace engine
