#pragma once
#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// How a path tween joins its points: straight segments, or a Catmull-Rom curve that passes
// through every point.
enum class PathType { Linear, CatmullRom };

// The geometry of one path tween: an open curve through its points, sampled into a table of arc
// lengths so that a distance along the path maps to a point and the target moves at an even
// speed. Storage is kept between uses, so rebuilding a path of no more points than before does
// not allocate.
class TweenPath {
 public:
  // Points (the start included) that a path's storage holds from its first use on, with room
  // for the samples of kReservedResolution per segment: enough for common routes, so a pooled
  // record does not grow each time it meets a longer path than before.
  static constexpr size_t kReservedPoints = 16;
  static constexpr int kReservedResolution = 10;

  // The points the curve passes through, first to last; fill them, then call Build.
  std::vector<glm::vec3>& points() { return _points; }
  const std::vector<glm::vec3>& points() const { return _points; }

  // Drops repeated points and samples the curve. `resolution` is the number of samples per
  // segment of a curve (at least 1; straight segments need only one). Samples are measured
  // along the curve, not as chords, so the length is exact at any resolution; the resolution
  // bounds how far the refinement of a distance inside one sample has to reach.
  void Build(PathType type, int resolution);
  void Clear();
  // Takes the room of a path of kReservedPoints at kReservedResolution now, so the first
  // build of such a path does not allocate.
  void Reserve();

  // Length along the curve, in metres.
  float length() const { return _cumulative.empty() ? 0 : _cumulative.back(); }
  // The point at a distance along the path, clamped to [0, length]; the ends are the first and
  // last points exactly.
  glm::vec3 PointAt(float distance) const;
  // Direction of travel at a distance along the path (not normalised; zero on an empty path).
  glm::vec3 TangentAt(float distance) const;
  // Both at once, for a walker that faces along the path.
  void Sample(float distance, glm::vec3& point, glm::vec3& tangent) const;

 private:
  struct Locus {
    size_t segment;
    float t;
  };
  // One segment as a cubic a + b t + c t² + d t³.
  struct Cubic {
    glm::vec3 a, b, c, d;
  };
  Locus Locate(float distance) const;
  glm::vec3 Evaluate(size_t segment, float t) const;
  glm::vec3 Derivative(size_t segment, float t) const;
  float ArcLength(size_t segment, float t0, float t1) const;

  PathType _type = PathType::Linear;
  int _resolution = 1;
  std::vector<glm::vec3> _points;
  std::vector<Cubic> _segments;
  std::vector<float> _cumulative;  // arc length at each sample: segments × resolution + 1 entries
};

}  // namespace engine
