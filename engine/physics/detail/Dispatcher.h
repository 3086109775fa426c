#pragma once
// The collision dispatcher of the physics scene. Private to engine/physics.
#include "engine/physics/detail/PhysicsScene.h"

namespace engine::detail {

// Only pairs that include a body reach Bullet's narrow phase: collider proxies of bodies and
// trigger volumes are paired for our own exact tests and for rays, never for contacts.
class PhysicsScene::Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const PhysicsScene& scene)
      : btCollisionDispatcher(config), _scene(scene) {
    setNearCallback(&NearCallback);
  }

  // Every pair the broadphase holds comes here at every step; most are a trigger or a body's
  // collider proxy, which needsCollision turns down by their groups. The groups are on the
  // pair's proxies, so those are turned down here before either collision object is visited.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const int ga = pair.m_pProxy0->m_collisionFilterGroup;
    const int gb = pair.m_pProxy1->m_collisionFilterGroup;
    if (!((ga | gb) & kGroupBody) || ((ga | gb) & (kGroupBodyPart | kGroupTrigger | kGroupRay))) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const int ga = a->getBroadphaseHandle()->m_collisionFilterGroup;
    const int gb = b->getBroadphaseHandle()->m_collisionFilterGroup;
    if (!((ga | gb) & kGroupBody)) return false;
    if ((ga | gb) & (kGroupBodyPart | kGroupTrigger | kGroupRay)) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    // Bullet's own test (one of the two awake, each willing to collide with the other) before
    // the layers, which take a walk to both objects: every pair is asked at every step.
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    return _scene._allLayersCollide || _scene.LayersCollide(LayerOf(a), LayerOf(b));
  }

 private:
  const PhysicsScene& _scene;
};

}  // namespace engine::detail
