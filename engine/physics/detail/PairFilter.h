#pragma once
// The broadphase's pair filter of the physics scene. Private to engine/physics.
#include "engine/physics/detail/PhysicsScene.h"

namespace engine::detail {

// Group and mask both ways, then the layer collision matrix.
class PhysicsScene::PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsScene& scene) : _scene(scene) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    if (_scene._allLayersCollide) return true;
    return _scene.LayersCollide(LayerOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                                LayerOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

 private:
  const PhysicsScene& _scene;
};

}  // namespace engine::detail
