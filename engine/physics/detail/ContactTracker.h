#pragma once
// Which pairs of colliders touch, step after step, and the enter and exit events that follow
// when that changes. Collision pairs come from Bullet's contact manifolds after the step;
// trigger pairs from the broadphase candidates, each tested exactly (contact points at
// distance <= 0) so that enter and exit match the geometry of that step. Events are kept in a
// list and delivered after the step in a stable order; every list is reused, so a step in
// steady state allocates nothing. Private to engine/physics.
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ColliderRecord.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::detail {

class PhysicsScene;

class ContactTracker {
 public:
  explicit ContactTracker(PhysicsScene& scene);

  // After a step: pairs touching through Bullet's contacts, then trigger overlaps.
  void UpdateContacts(btDispatcher& dispatcher);
  void UpdateTriggers(btCollisionWorld& world);
  // Sends the events recorded since the last delivery.
  void Deliver();

  int touchingTriggerPairs() const { return int(_triggers.size()); }
  int touchingContactPairs() const { return int(_contacts.size()); }
  int pairTestsLastStep() const { return _pairTests; }

 private:
  enum class EventKind : uint8_t { TriggerExit, CollisionExit, TriggerEnter, CollisionEnter };

  // A pair is ordered by serial: `a` entered the world first. Its key sorts pairs stably.
  struct TriggerPair {
    uint64_t key;
    ColliderHandle a, b;
  };
  struct ContactPair {
    uint64_t key = 0;
    ColliderHandle a, b;
    glm::vec3 relativeVelocity{0};  // a's minus b's
    int count = 0;
    std::array<ContactPoint, Collision::kMaxContacts> points{};  // normals from b toward a
  };
  struct Event {
    EventKind kind;
    uint64_t key;
    ColliderHandle a, b;
    glm::vec3 relativeVelocity{0};                               // a's minus b's (collisions)
    int count = 0;                                               // contact points (collision enter)
    std::array<ContactPoint, Collision::kMaxContacts> points{};  // normals from b toward a
  };

  static uint64_t Key(const ColliderRecord& a, const ColliderRecord& b) {
    return (uint64_t(a.serial) << 32) | b.serial;
  }
  // Worth testing again: it moved, or it belongs to a body that may have (a body that slept
  // through the step lies where it lay).
  bool Qualifies(const ColliderRecord& r) const { return (r.owner != nullptr && !r.owner->restedThrough) || r.moved; }
  bool TriggerPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
  bool Overlapping(btCollisionWorld& world, ColliderRecord& a, ColliderRecord& b);
  ColliderRecord* SideOf(const btCollisionObject* object, int childIndex) const;
  // Whether SideOf gives the same collider for every child index of the object.
  bool SideIsFixed(const btCollisionObject* object) const;
  btVector3 VelocityOf(const ColliderRecord& r) const;
  bool InTriggers(uint64_t key) const;

  void SendTrigger(ColliderHandle self, ColliderHandle other, bool enter);
  void SendCollision(ColliderHandle self, ColliderHandle other, const Event& event, bool flip, bool enter);
  // Receivers of events about a collider: its object and the object of the body it belongs to.
  int Receivers(const ColliderRecord& r, std::array<Ref<GameObject>, 2>& out) const;
  void GatherComponents(GameObject* object);
  // Calls `send(component, self's record, other's record)` for every active component of
  // self's receivers, while both colliders still exist: a handler may destroy or deactivate
  // anything, so both are looked up again before every call.
  template <class Send>
  void ForEachReceiver(ColliderHandle self, ColliderHandle other, Send send);

  PhysicsScene& _scene;
  std::vector<TriggerPair> _triggers;      // touching now, sorted by key
  std::vector<TriggerPair> _triggersNext;  // built by a trigger pass, then swapped
  std::vector<ContactPair> _contacts;      // touching now, in the order the pass found them
  std::vector<ContactPair> _contactsNext;
  // Indices into the lists above, sorted by key: sorting them moves four bytes a pair, not
  // the pair's contact points.
  std::vector<uint32_t> _contactOrder;
  std::vector<uint32_t> _contactOrderNext;
  // Where each pair of the contact pass sits in _contactsNext: an open-addressing table by key
  // (-1 empty), so the pass finds a point's pair at once instead of searching every pair.
  std::vector<int32_t> _contactSlots;
  std::vector<Event> _events;
  std::vector<Ref<Component>> _receiverComponents;
  int _pairTests = 0;
};

}  // namespace engine::detail
