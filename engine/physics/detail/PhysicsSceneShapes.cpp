// The physics scene's shapes: a collider's size fields read into its Bullet shape (with the
// warnings for values no shape can take), and a body's shape built from its solid colliders.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/PhysicsSceneCommon.h"

namespace engine::detail {

// Compares the live component with the values copied at the last sync and changes neither, so a
// step can ask it of each collider before paying for SyncCollider. A NaN field never equals its
// copy, so such a collider is synced again at every step; the `warned` flag in ReadShape keeps
// that to one message.
bool PhysicsScene::FieldsDiffer(const ColliderRecord& c) const {
  const Collider* col = c.collider;
  if (col->center != c.center || col->isTrigger != c.isTrigger) return true;
  switch (c.kind) {
    case ColliderShape::Box: return static_cast<const BoxCollider*>(col)->size != c.size;
    case ColliderShape::Sphere: return static_cast<const SphereCollider*>(col)->radius != c.radius;
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(col);
      return cap->radius != c.radius || cap->height != c.height || cap->direction != c.direction;
    }
  }
  return true;
}
// Compares and copies in one pass, so the answer must be kept: a second call would find the fields
// already equal. The raw values are stored, even unusable ones, since ReadShape repairs its own
// copies.
bool PhysicsScene::SizeFieldsChanged(ColliderRecord& c) {
  const Collider* col = c.collider;
  bool changed = false;
  switch (col->shape()) {
    case ColliderShape::Box: {
      const glm::vec3 size = static_cast<const BoxCollider*>(col)->size;
      changed = size != c.size;
      c.size = size;
      break;
    }
    case ColliderShape::Sphere: {
      const float radius = static_cast<const SphereCollider*>(col)->radius;
      changed = radius != c.radius;
      c.radius = radius;
      break;
    }
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(col);
      changed = cap->radius != c.radius || cap->height != c.height || cap->direction != c.direction;
      c.radius = cap->radius;
      c.height = cap->height;
      c.direction = cap->direction;
      break;
    }
  }
  return changed;
}

// Reduces fields and scale to `dims` and `axis`, then rebuilds only if those differ from the
// record's. `dims` holds a box's half extents, a sphere's radius in x, or a capsule's radius in x
// and cylinder length in y. True means the shape was rebuilt, on which SyncCollider marks the
// owning body's shape dirty. Mirroring scales count by their absolute value.
bool PhysicsScene::ReadShape(ColliderRecord& c, const glm::vec3& scale) {
  Collider* col = c.collider;
  const glm::vec3 s = glm::abs(scale);
  btVector3 dims(0, 0, 0);
  int axis = 1;
  bool bad = false;
  std::string problem;
  switch (col->shape()) {
    case ColliderShape::Box: {
      const glm::vec3 size = static_cast<BoxCollider*>(col)->size;
      glm::vec3 use = glm::abs(size);
      if (!Finite(size)) {
        bad = true;
        problem =
            Describe(*col, "BoxCollider") + ": field 'size' " + Vec(size) + " is not a finite vector; using (1, 1, 1)";
        use = glm::vec3(1);
      } else if (size.x < 0 || size.y < 0 || size.z < 0) {
        bad = true;
        problem = Describe(*col, "BoxCollider") + ": field 'size' " + Vec(size) +
                  " has a negative component; using its absolute value";
      }
      const glm::vec3 half = 0.5f * use * s;
      dims = btVector3(std::max(btScalar(half.x), kMinExtent), std::max(btScalar(half.y), kMinExtent),
                       std::max(btScalar(half.z), kMinExtent));
      axis = 0;
      break;
    }
    case ColliderShape::Sphere: {
      float radius = static_cast<SphereCollider*>(col)->radius;
      if (!std::isfinite(radius) || radius < 0) {
        bad = true;
        problem = Describe(*col, "SphereCollider") + ": field 'radius' " + std::to_string(radius) +
                  " must be a number >= 0; using " + (std::isfinite(radius) ? "its absolute value" : "0.5");
        radius = std::isfinite(radius) ? std::abs(radius) : 0.5f;
      }
      // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 3, 2) gives
      // 1.5.
      dims = btVector3(std::max(btScalar(radius * std::max({s.x, s.y, s.z})), kMinExtent), 0, 0);
      axis = 0;
      break;
    }
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<CapsuleCollider*>(col);
      float radius = cap->radius;
      float height = cap->height;
      axis = cap->direction;
      if (axis < 0 || axis > 2) {
        bad = true;
        problem = Describe(*col, "CapsuleCollider") + ": field 'direction' " + std::to_string(axis) +
                  " must be 0 (x), 1 (y) or 2 (z); using 1";
        // Must be settled before `s[axis]` is read below.
        axis = 1;
      }
      if (!std::isfinite(radius) || radius < 0 || !std::isfinite(height) || height < 0) {
        bad = true;
        problem = Describe(*col, "CapsuleCollider") + ": fields 'radius' " + std::to_string(radius) + " and 'height' " +
                  std::to_string(height) +
                  " must be numbers >= 0; using their absolute values (0.5 and 2 if not numbers)";
        radius = std::isfinite(radius) ? std::abs(radius) : 0.5f;
        height = std::isfinite(height) ? std::abs(height) : 2.0f;
      }
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      const btScalar r = std::max(btScalar(radius * across), kMinExtent);
      const btScalar h = btScalar(height * s[axis]);
      // The height field includes both caps, while Bullet takes the cylinder between them. Radius
      // 0.5 and height 2 along y under scale (1, 2, 3) give r = 1.5, h = 4 and a cylinder of 1;
      // with y scale 1, h - 2r is -1, clamped to 0, which leaves a sphere.
      dims = btVector3(r, std::max(btScalar(0), h - 2 * r), 0);
      break;
    }
  }
  if (bad && !c.warned) {
    Log::Warning(problem);
    c.warned = true;
  }
  // The test is on the final dimensions, so a moved collider or an edit that comes to the same
  // size keeps its shape. A record not yet synced always builds one.
  if (c.synced && dims == c.dims && axis == c.axis) return false;

  switch (col->shape()) {
    case ColliderShape::Box: c.shape.MakeBox(dims); break;
    case ColliderShape::Sphere: c.shape.MakeSphere(dims.x()); break;
    case ColliderShape::Capsule: c.shape.MakeCapsule(dims.x(), dims.y(), axis); break;
  }
  c.dims = dims;
  c.axis = axis;
  c.object.setCollisionShape(c.shape.get());
  return true;
}
// Expects the colliders to be synced already, as it relies on their owner, role, shape and `rel`.
// Returns whether SyncBody must take the body out of the world and add it again.
bool PhysicsScene::RebuildShape(BodyRecord& b) {
  b.shapeDirty = false;
  _scratchSolids.clear();
  _scratchParts.clear();
  for (auto& c : _colliders) {
    if (!c->serial || c->owner != &b) continue;
    _scratchParts.push_back(c.get());
    if (!c->isTrigger) _scratchSolids.push_back(c.get());
  }
  // Taken before the lists are overwritten. Order counts too, because compound child i is
  // `solids[i]`.
  const bool sameSolids = _scratchSolids == b.solids;
  b.solids.assign(_scratchSolids.begin(), _scratchSolids.end());
  b.parts.assign(_scratchParts.begin(), _scratchParts.end());
  b.partsDirty = true;
  b.massDirty = true;

  btCollisionShape* shape;
  btTransform offset = btTransform::getIdentity();
  const size_t n = b.solids.size();
  if (n == 0) {
    shape = &b.empty;
  } else if (n == 1) {
    // One collider: its own shape, the body frame at the collider's centre.
    shape = b.solids[0]->shape.get();
    // Bullet's body frame then sits at the collider, not at the object; WriteBack undoes this with
    // `offset.inverse()`.
    offset = b.solids[0]->rel;
  } else {
    shape = &b.compound;
    if (!sameSolids) {
      while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
      for (ColliderRecord* c : b.solids) b.compound.addChildShape(c->rel, c->shape.get());
    } else {
      // False puts off the compound's bounds, which are recalculated once after all children are
      // placed.
      for (size_t i = 0; i < n; ++i) b.compound.updateChildTransform(int(i), b.solids[i]->rel, false);
    }
    b.compound.recalculateLocalAabb();
  }
  // With a new offset the object stays put but the body frame shifts, so SyncBody must place the
  // body even if its transform has not changed.
  if (!(offset == b.offset)) {
    b.offset = offset;
    b.poseDirty = true;
  }
  // A body without solid colliders, such as one with triggers only, pairs with nothing.
  const int mask = n ? kBodyMask : 0;
  // Compared before the new shape and mask are stored below.
  const bool reinsert = !sameSolids || shape != b.shape || mask != b.filterMask;
  b.shape = shape;
  b.filterMask = mask;
  if (!reinsert && b.inWorld) _world->updateSingleAabb(b.rb);
  return reinsert;
}
}  // namespace engine::detail
