// The physics scene's queries and settings: ray casts (nearest hit and any hit) and the layer
// collision matrix.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Dispatcher.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/PhysicsSceneCommon.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

// Whether a world point lies strictly inside a collider's shape (rays starting inside a collider
// do not hit it).
bool Contains(const ColliderRecord& r, const btVector3& worldPoint) {
  const btVector3 p = r.object.getWorldTransform().invXform(worldPoint);
  const btCollisionShape* s = r.shape.get();
  if (!s) return false;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return std::abs(p.x()) < h.x() && std::abs(p.y()) < h.y() && std::abs(p.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape*>(s)->getRadius();
      return p.length2() < radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      const int up = c->getUpAxis();
      btVector3 q = p;
      q[up] -= btClamped(p[up], -c->getHalfHeight(), c->getHalfHeight());
      return q.length2() < c->getRadius() * c->getRadius();
    }
    default: return false;
  }
}

// Whether a ray from `from` to `to` surely hits the box as Bullet's cast sees it: a core of
// half extents `h` minus `margin`, rounded by the margin (its outer faces are the box's). The
// origin lies over one face, clear of the box, and the segment crosses that face over the core's
// face, well inside its edges and the segment's ends: Bullet's cast then meets the face in one
// advance along the ray. Anything nearer an edge or a corner is left to it.
bool SurelyHitsBox(const btVector3& h, btScalar margin, const btTransform& pose, const btVector3& from,
                   const btVector3& to) {
  constexpr btScalar eps = btScalar(1e-3);
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - o;
  const btScalar inset = margin + eps;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    const btScalar a = std::abs(o[i]);
    if (a > h[i] + eps) {
      if (axis >= 0) return false;
      axis = i;
    } else if (!(a < h[i] - inset)) {
      return false;
    }
  }
  if (axis < 0) return false;
  const btScalar side = o[axis] > 0 ? 1 : -1;
  const btScalar length = d.length();
  if (!(d[axis] * side < -0.1f * length)) return false;  // heading for the face, not grazing it
  const btScalar t = (side * h[axis] - o[axis]) / d[axis];
  if (!(t > 0 && t < 1 - eps / length)) return false;
  const btVector3 p = o + d * t;
  for (int j = 0; j < 3; ++j)
    if (j != axis && !(std::abs(p[j]) < h[j] - inset)) return false;
  return true;
}

}  // namespace

// The nearest solid collider on the ray whose layer is in the mask and which does not contain
// the origin. Bullet's GJK ray cast is exact on boxes (the default sub-simplex cast is off by
// a fifth of a millimetre).
// With `any`, candidates after the first hit are skipped: whether something is hit does not
// depend on the order in which candidates come.
class PhysicsScene::RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool any = false)
      : ClosestRayResultCallback(from, to), _layerMask(layerMask), _any(any) {
    m_collisionFilterGroup = kGroupRay;
    m_collisionFilterMask = kRayMask;
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (_any && hasHit()) return false;
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const ColliderRecord* r = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!r || !r->collider) return false;
    const int layer = r->collider->gameObject()->layer();
    if (!((_layerMask >> (layer & 31)) & 1u)) return false;
    return !Contains(*r, m_rayFromWorld);
  }

 private:
  uint32_t _layerMask;
  bool _any;
};
bool PhysicsScene::PrepareRay(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& distance) {
  const float length2 = glm::dot(ray.direction, ray.direction);
  if (!(length2 > 0) || !std::isfinite(length2) || !Finite(ray.origin)) return false;
  if (!(maxDistance > 0)) return false;
  const glm::vec3 direction = ray.direction / std::sqrt(length2);
  distance = std::min(maxDistance, kMaxRayLength);
  Sync(/*sizes=*/false);
  from = ToBt(ray.origin);
  to = ToBt(ray.origin + direction * distance);
  return true;
}

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  btVector3 from, to;
  float distance = 0;
  if (!PrepareRay(ray, maxDistance, from, to, distance)) return false;
  const glm::vec3 direction = ray.direction / std::sqrt(glm::dot(ray.direction, ray.direction));
  RayCallback callback(from, to, layerMask);
  _world->rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const ColliderRecord* r = ColliderOf(callback.m_collisionObject);
  if (!r || !r->collider) return false;
  hit.point = ToGlm(callback.m_hitPointWorld);
  const glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
  hit.normal = glm::dot(normal, normal) > 0 ? glm::normalize(normal) : -direction;
  hit.distance = callback.m_closestHitFraction * distance;
  hit.collider = r->collider;
  hit.transform = r->collider->transform();
  hit.rigidbody = r->owner ? r->owner->body : nullptr;
  return true;
}

bool PhysicsScene::RayHitsCandidate(const ColliderRecord& r, const btVector3& from, const btVector3& to,
                                    uint32_t layerMask) {
  // The broadphase offers a collider when the ray crosses its box (the box of its proxy's leaf,
  // which holds the shape); a ray that crosses the box shrunk by the slack surely does.
  const auto* proxy = static_cast<const btDbvtProxy*>(r.object.getBroadphaseHandle());
  if (!proxy || !proxy->leaf) return false;
  const btVector3 slack(kRayBoxSlack, kRayBoxSlack, kRayBoxSlack);
  const btVector3 bounds[2] = {proxy->leaf->volume.Mins() + slack, proxy->leaf->volume.Maxs() - slack};
  if (!(bounds[0].x() < bounds[1].x() && bounds[0].y() < bounds[1].y() && bounds[0].z() < bounds[1].z())) return false;
  btVector3 dir = to - from;
  const btScalar length = dir.length();
  if (!(length > 0)) return false;
  dir /= length;
  const btVector3 inverse(dir.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.x(),
                          dir.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.y(),
                          dir.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.z());
  const unsigned int signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
  btScalar tmin = 1;
  // The segment must cross the shrunk box well inside its ends, too.
  if (!btRayAabb2(from, inverse, signs, bounds, tmin, kRayBoxSlack, length - kRayBoxSlack)) return false;
  // From here on what the full cast does with a candidate.
  RayCallback callback(from, to, layerMask);
  if (!callback.needsCollision(const_cast<btBroadphaseProxy*>(r.object.getBroadphaseHandle()))) return false;
  if (const btCollisionShape* shape = r.object.getCollisionShape();
      shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      SurelyHitsBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), shape->getMargin(),
                    r.object.getWorldTransform(), from, to))
    return true;
  btTransform fromPose, toPose;
  fromPose.setIdentity();
  fromPose.setOrigin(from);
  toPose.setIdentity();
  toPose.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&r.object),
                                  r.object.getCollisionShape(), r.object.getWorldTransform(), callback);
  return callback.hasHit();
}

bool PhysicsScene::RaycastAny(const Ray& ray, float maxDistance, uint32_t layerMask) {
  btVector3 from, to;
  float distance = 0;
  if (!PrepareRay(ray, maxDistance, from, to, distance)) return false;
  if (const ColliderRecord* last = Resolve(_lastAnyHit);
      last && last->isSolid() && RayHitsCandidate(*last, from, to, layerMask))
    return true;
  RayCallback callback(from, to, layerMask, /*any=*/true);
  _world->rayTest(from, to, callback);
  const ColliderRecord* r = callback.hasHit() ? ColliderOf(callback.m_collisionObject) : nullptr;
  if (!r || !r->collider) return false;
  _lastAnyHit = r->handle();
  return true;
}

void PhysicsScene::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Warning("Physics::IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " + std::to_string(layer2) +
                 " must lie in 0..31; ignored");
    return;
  }
  const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    _layerMatrix[size_t(layer1)] &= ~bit2;
    _layerMatrix[size_t(layer2)] &= ~bit1;
  } else {
    _layerMatrix[size_t(layer1)] |= bit2;
    _layerMatrix[size_t(layer2)] |= bit1;
  }
  _allLayersCollide =
      std::all_of(_layerMatrix.begin(), _layerMatrix.end(), [](uint32_t row) { return row == 0xffffffffu; });
  RefilterPairs();
  // What a sleeper rests on may no longer hold it.
  for (auto& b : _bodies)
    if (b->serial && b->drowsy) Wake(*b);
}

void PhysicsScene::RefilterPairs() {
  // Pairs the matrix now forbids go (their contacts with them); pairs it now allows are found
  // by updating every box in the broadphase as if it had moved.
  struct Forbidden final : btOverlapCallback {
    const PairFilter* filter;
    bool processOverlap(btBroadphasePair& pair) override {
      return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
  } forbidden;
  forbidden.filter = _pairFilter.get();
  _broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&forbidden, _dispatcher.get());
  btCollisionObjectArray& objects = _world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    _broadphase->setAabbForceUpdate(o->getBroadphaseHandle(), lo, hi, _dispatcher.get());
  }
}
}  // namespace engine::detail
