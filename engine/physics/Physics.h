#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/World.h"

namespace engine {

// The static face of the running engine's physics world, for game code. Every call is a no-op
// (or returns false) when no physics world exists.
class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Casts a ray and reports the nearest non-trigger collider whose object's layer is in
  // `layerMask`. Colliders that contain the origin are not hit. `direction` need not be unit
  // length; a zero direction hits nothing; an infinite ray ends 100 km out. Transforms moved
  // since the last step count at once; collider fields (centre, size) changed since then count
  // from the next step, or after SyncTransforms.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, uint32_t layerMask = Layers::Everything);
  // Without a hit to fill: whether the ray hits anything the call above would report (cheaper:
  // the nearest hit is not looked for).
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = Layers::Everything);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = Layers::Everything);

  // World gravity, m/s²; (0, -9.81, 0) unless changed.
  static glm::vec3 gravity();
  static void setGravity(const glm::vec3& gravity);

  // The layer collision matrix (every pair collides by default). An ignored pair of layers
  // neither collides nor reports triggers; rays are filtered by their own layer mask instead.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Brings colliders and bodies up to date with transforms moved since the last step.
  static void SyncTransforms();
};

}  // namespace engine
