#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

void TweenPath::Clear() {
  _points.clear();
  _segments.clear();
  _cumulative.clear();
}

void TweenPath::Reserve() {
  _points.reserve(kReservedPoints);
  _segments.reserve(kReservedPoints - 1);
  _cumulative.reserve((kReservedPoints - 1) * size_t(kReservedResolution) + 1);
}

void TweenPath::Build(PathType type, int resolution) {
  _type = type;
  _resolution = type == PathType::Linear ? 1 : std::max(1, resolution);
  // A point repeated in a row (a route that starts where the walker already stands) would make a
  // zero-length segment whose curve tangent is undefined; the path looks the same without it.
  auto same = [](const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
  };
  _points.erase(std::unique(_points.begin(), _points.end(), same), _points.end());

  _segments.clear();
  _cumulative.clear();
  // No-ops once the storage has its room (the first build of a pooled record).
  _segments.reserve(kReservedPoints - 1);
  _cumulative.reserve((kReservedPoints - 1) * size_t(std::max(_resolution, kReservedResolution)) + 1);
  if (_points.size() < 2) {
    if (!_points.empty()) _cumulative.push_back(0);
    return;
  }
  const size_t n = _points.size();
  for (size_t s = 0; s + 1 < n; ++s) {
    const glm::vec3 p1 = _points[s];
    const glm::vec3 p2 = _points[s + 1];
    if (type == PathType::Linear) {
      _segments.push_back({p1, p2 - p1, glm::vec3(0), glm::vec3(0)});
      continue;
    }
    // Mirrored end controls: equally spaced points on a line give a straight, even curve.
    const glm::vec3 p0 = s == 0 ? 2.0f * p1 - p2 : _points[s - 1];
    const glm::vec3 p3 = s + 2 < n ? _points[s + 2] : 2.0f * p2 - p1;
    _segments.push_back({p1, 0.5f * (p2 - p0), 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3),
                         0.5f * (3.0f * p1 - p0 - 3.0f * p2 + p3)});
  }
  _cumulative.reserve(_segments.size() * size_t(_resolution) + 1);
  _cumulative.push_back(0);
  float total = 0;
  const float step = 1.0f / float(_resolution);
  for (size_t s = 0; s < _segments.size(); ++s) {
    for (int i = 0; i < _resolution; ++i) {
      total += ArcLength(s, float(i) * step, float(i + 1) * step);
      _cumulative.push_back(total);
    }
  }
}

glm::vec3 TweenPath::Evaluate(size_t segment, float t) const {
  const Cubic& k = _segments[segment];
  return k.a + t * (k.b + t * (k.c + t * k.d));
}

glm::vec3 TweenPath::Derivative(size_t segment, float t) const {
  const Cubic& k = _segments[segment];
  return k.b + t * (2.0f * k.c + t * (3.0f * k.d));
}

float TweenPath::ArcLength(size_t segment, float t0, float t1) const {
  if (_type == PathType::Linear) return glm::length(_segments[segment].b) * (t1 - t0);
  // Three-point Gauss-Legendre over the speed of the cubic; on a tenth of a segment it is exact
  // to well below a millimetre for any sensible route.
  constexpr float kNode = 0.7745966692f;
  constexpr float kOuter = 5.0f / 9.0f;
  constexpr float kInner = 8.0f / 9.0f;
  const float half = 0.5f * (t1 - t0);
  const float mid = 0.5f * (t1 + t0);
  const float sum = kOuter * glm::length(Derivative(segment, mid - half * kNode)) +
                    kInner * glm::length(Derivative(segment, mid)) +
                    kOuter * glm::length(Derivative(segment, mid + half * kNode));
  return sum * half;
}

TweenPath::Locus TweenPath::Locate(float distance) const {
  // First sample at or beyond the distance; the step before it holds the point.
  const auto it = std::lower_bound(_cumulative.begin() + 1, _cumulative.end(), distance);
  const size_t k = std::min(size_t(it - _cumulative.begin()), _cumulative.size() - 1) - 1;
  const float span = _cumulative[k + 1] - _cumulative[k];
  const float within = distance - _cumulative[k];
  const float frac = span > 0 ? std::clamp(within / span, 0.0f, 1.0f) : 0.0f;
  const size_t segment = k / size_t(_resolution);
  const float step = 1.0f / float(_resolution);
  const float t0 = float(k % size_t(_resolution)) * step;
  float t = t0 + frac * step;
  if (_type == PathType::Linear || span <= 0) return {segment, t};
  // The curve's speed varies inside a sample; Newton steps on the arc length put the point at
  // the asked distance, so the walker keeps an even pace.
  for (int i = 0; i < 3; ++i) {
    const float error = ArcLength(segment, t0, t) - within;
    if (std::abs(error) < 1e-5f) break;
    const float speed = glm::length(Derivative(segment, t));
    if (speed < 1e-6f) break;
    t = std::clamp(t - error / speed, t0, t0 + step);
  }
  return {segment, t};
}

glm::vec3 TweenPath::PointAt(float distance) const {
  if (_points.empty()) return glm::vec3(0);
  if (_points.size() == 1 || distance <= 0) return _points.front();
  if (distance >= length()) return _points.back();
  const Locus at = Locate(distance);
  return Evaluate(at.segment, at.t);
}

glm::vec3 TweenPath::TangentAt(float distance) const {
  if (_points.size() < 2) return glm::vec3(0);
  const Locus at = Locate(std::clamp(distance, 0.0f, length()));
  return Derivative(at.segment, at.t);
}

void TweenPath::Sample(float distance, glm::vec3& point, glm::vec3& tangent) const {
  if (_points.size() < 2) {
    point = _points.empty() ? glm::vec3(0) : _points.front();
    tangent = glm::vec3(0);
    return;
  }
  const Locus at = Locate(std::clamp(distance, 0.0f, length()));
  tangent = Derivative(at.segment, at.t);
  point = distance <= 0 ? _points.front() : distance >= length() ? _points.back() : Evaluate(at.segment, at.t);
}

}  // namespace engine
