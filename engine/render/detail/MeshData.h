#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// A triangle mesh on the CPU, in the engine's frame (+x right, +y up, +z forward). Triangles
// wind counter-clockwise around their outward normal (right-hand rule in these coordinates).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};

  size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
