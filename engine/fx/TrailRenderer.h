#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// A ribbon left behind a moving object (a furrow in the snow, a contrail). While `emitting`,
// the object's world position is recorded at the end of every frame, one point each time it has
// moved `minVertexDistance` from the last one; points older than `time` seconds fall away, so
// switching emitting off lets the ribbon shrink away behind the object instead of vanishing.
//
// Points live in a fixed ring of kMaxPoints: recording never allocates, and when the ring is
// full the oldest point is dropped. The renderer draws the ribbon flat, facing `normal`, from
// oldest to newest point through the object's current position.
class TrailRenderer : public Component {
 public:
  static constexpr int kMaxPoints = 96;

  struct Point {
    glm::vec3 position{0};  // world space
    double time = 0;        // scaled game time when it was recorded
  };

  bool emitting = true;             // the drawing switch: record new points
  float time = 1.5f;                // seconds a point lives
  float minVertexDistance = 0.15f;  // metres between recorded points
  float width = 0.5f;               // metres across
  Color color{1, 1, 1, 1};          // multiplies the material's colour; alpha fades to the tail
  std::string material;             // empty: the default material
  glm::vec3 normal{0, 1, 0};        // the ribbon faces this world direction (up: lies on the ground)

  static void reflect(Reflector& r);

  // Recorded points, oldest first; index in [0, pointCount()).
  int pointCount() const { return _count; }
  const Point& GetPoint(int index) const { return _points[size_t((_head + index) % kMaxPoints)]; }
  // Forgets every point (after a teleport, so no ribbon is drawn across the jump).
  void Clear() { _head = _count = 0; }

  void OnEnable() override { Clear(); }
  void LateUpdate() override;

 private:
  void Push(const glm::vec3& position, double now);

  std::array<Point, kMaxPoints> _points{};
  int _head = 0;  // index of the oldest point
  int _count = 0;
};

}  // namespace engine
