/*
 * Records a moving object's path into a fixed ring of timestamped points. LateUpdate drops expired
 * points at the head, then hands the current position to Push if it is far enough from the newest
 * point.
 */
#include "engine/fx/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_COMPONENT(TrailRenderer);

void TrailRenderer::reflect(Reflector& r) {
  r.field("emitting", &TrailRenderer::emitting)
      .field("time", &TrailRenderer::time)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("width", &TrailRenderer::width)
      .field("color", &TrailRenderer::color)
      .field("material", &TrailRenderer::material)
      .field("normal", &TrailRenderer::normal);
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  // Age out from the tail first, so a trail that stopped emitting shrinks to nothing.
  while (_count > 0 && now - _points[size_t(_head)].time > double(time)) {
    _head = (_head + 1) % kMaxPoints;
    --_count;
  }
  if (!emitting) return;
  const glm::vec3 p = transform()->position();
  if (_count > 0) {
    const Point& last = GetPoint(_count - 1);
    if (glm::distance(last.position, p) < minVertexDistance) return;
  }
  Push(p, now);
}

void TrailRenderer::Push(const glm::vec3& position, double now) {
  if (_count == kMaxPoints) {  // full: the oldest point makes room
    _head = (_head + 1) % kMaxPoints;
    --_count;
  }
  // Once the full case has moved the head, this index is the slot just freed: head 5 and count 96
  // become 6 and 95, and (6 + 95) % 96 gives 5.
  _points[size_t((_head + _count) % kMaxPoints)] = {position, now};
  ++_count;
}

}  // namespace engine
