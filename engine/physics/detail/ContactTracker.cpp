#include "engine/physics/detail/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GuardedCall.h"

namespace engine::detail {
namespace {

// Counts contact points at distance <= 0: touching or overlapping, not merely near.
struct TouchCounter final : btCollisionWorld::ContactResultCallback {
  int touching = 0;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) ++touching;
    return 0;
  }
};

// Whether two shapes plainly overlap, by more than rounding could undo: the centre of one lies
// well inside the other's box, or two balls' centres are well within their radii. A racer
// standing in a crossing's volume is tested at every step; the exact tests decide the rest.
bool SurelyOverlap(const btCollisionShape& sa, const btTransform& ta, const btCollisionShape& sb,
                   const btTransform& tb) {
  constexpr btScalar eps = btScalar(1e-3);
  auto centreInBox = [](const btCollisionShape& box, const btTransform& boxPose, const btVector3& point) {
    if (box.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 h = static_cast<const btBoxShape&>(box).getHalfExtentsWithMargin();
    const btVector3 p = boxPose.invXform(point);
    return std::abs(p.x()) < h.x() - eps && std::abs(p.y()) < h.y() - eps && std::abs(p.z()) < h.z() - eps;
  };
  if (centreInBox(sa, ta, tb.getOrigin()) || centreInBox(sb, tb, ta.getOrigin())) return true;
  if (sa.getShapeType() == SPHERE_SHAPE_PROXYTYPE && sb.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar reach =
        static_cast<const btSphereShape&>(sa).getRadius() + static_cast<const btSphereShape&>(sb).getRadius() - eps;
    return reach > 0 && (ta.getOrigin() - tb.getOrigin()).length2() < reach * reach;
  }
  return false;
}

template <class Pair>
bool ByKey(const Pair& x, const Pair& y) {
  return x.key < y.key;
}

}  // namespace

ContactTracker::ContactTracker(PhysicsScene& scene) : _scene(scene) {
  _triggers.reserve(256);
  _triggersNext.reserve(256);
  _contacts.reserve(64);
  _contactsNext.reserve(64);
  _contactOrder.reserve(64);
  _contactOrderNext.reserve(64);
  _events.reserve(128);
  _receiverComponents.reserve(32);
  _contactSlots.resize(1024);  // 128 manifolds before it grows
}

// ---------------------------------------------------------------------------------------------
// Collisions

ColliderRecord* ContactTracker::SideOf(const btCollisionObject* object, int childIndex) const {
  if (ColliderRecord* c = PhysicsScene::ColliderOf(object)) return c->serial ? c : nullptr;
  if (BodyRecord* b = PhysicsScene::BodyOf(object)) {
    if (b->solids.size() == 1) return b->solids[0];
    if (childIndex >= 0 && size_t(childIndex) < b->solids.size()) return b->solids[size_t(childIndex)];
  }
  return nullptr;
}

bool ContactTracker::SideIsFixed(const btCollisionObject* object) const {
  if (PhysicsScene::ColliderOf(object)) return true;
  const BodyRecord* b = PhysicsScene::BodyOf(object);
  return !b || b->solids.size() <= 1;
}

btVector3 ContactTracker::VelocityOf(const ColliderRecord& r) const {
  return r.owner ? r.owner->preStepVelocity : btVector3(0, 0, 0);
}

void ContactTracker::UpdateContacts(btDispatcher& dispatcher) {
  _contactsNext.clear();
  const int manifolds = dispatcher.getNumManifolds();
  // At most four points a manifold, so at most that many pairs: twice as many slots keeps the
  // table at most half full. It grows to the largest step once.
  size_t slots = 16;
  while (slots < size_t(manifolds) * 8) slots *= 2;
  if (_contactSlots.size() < slots) _contactSlots.resize(slots);
  std::fill(_contactSlots.begin(), _contactSlots.begin() + std::ptrdiff_t(slots), -1);
  const size_t mask = slots - 1;
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    // A side that is one collider whatever the point (anything but a body of several solid
    // colliders) is found once for the manifold; so is the pair while both sides stay.
    const btCollisionObject* body0 = m->getBody0();
    const btCollisionObject* body1 = m->getBody1();
    const bool fixed0 = SideIsFixed(body0), fixed1 = SideIsFixed(body1);
    ColliderRecord* side0 = fixed0 ? SideOf(body0, -1) : nullptr;
    ColliderRecord* side1 = fixed1 ? SideOf(body1, -1) : nullptr;
    const ColliderRecord *lastA = nullptr, *lastB = nullptr;
    size_t lastPair = 0;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      ColliderRecord* a = fixed0 ? side0 : SideOf(body0, pt.m_index0);
      ColliderRecord* b = fixed1 ? side1 : SideOf(body1, pt.m_index1);
      if (!a || !b || a == b) continue;
      // Bullet's normal points from body 1 toward body 0.
      glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
      if (a->serial > b->serial) {
        std::swap(a, b);
        normal = -normal;
      }
      size_t index;
      if (a == lastA && b == lastB) {
        index = lastPair;
      } else {
        const uint64_t key = Key(*a, *b);
        size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (_contactSlots[slot] >= 0 && _contactsNext[size_t(_contactSlots[slot])].key != key)
          slot = (slot + 1) & mask;
        if (_contactSlots[slot] >= 0) {
          index = size_t(_contactSlots[slot]);
        } else {
          index = _contactsNext.size();
          _contactSlots[slot] = int32_t(index);
          ContactPair& made = _contactsNext.emplace_back();
          made.key = key;
          made.a = a->handle();
          made.b = b->handle();
          made.relativeVelocity = ToGlm(VelocityOf(*a) - VelocityOf(*b));
          made.count = 0;
        }
        lastA = a;
        lastB = b;
        lastPair = index;
      }
      ContactPair* pair = &_contactsNext[index];
      if (pair->count < Collision::kMaxContacts) {
        ContactPoint& cp = pair->points[size_t(pair->count++)];
        cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
        cp.normal = normal;
        cp.separation = pt.getDistance();
      }
    }
  }
  _contactOrderNext.resize(_contactsNext.size());
  for (size_t k = 0; k < _contactOrderNext.size(); ++k) _contactOrderNext[k] = uint32_t(k);
  std::sort(_contactOrderNext.begin(), _contactOrderNext.end(),
            [this](uint32_t x, uint32_t y) { return _contactsNext[x].key < _contactsNext[y].key; });

  // Both lists in key order: one merge gives the pairs that stopped and the pairs that began.
  const size_t before = _contactOrder.size(), after = _contactOrderNext.size();
  size_t i = 0, j = 0;
  while (i < before || j < after) {
    const ContactPair* was = i < before ? &_contacts[_contactOrder[i]] : nullptr;
    const ContactPair* is = j < after ? &_contactsNext[_contactOrderNext[j]] : nullptr;
    if (!is || (was && was->key < is->key)) {
      const ContactPair& gone = *was;
      ++i;
      const ColliderRecord* a = _scene.Resolve(gone.a);
      const ColliderRecord* b = _scene.Resolve(gone.b);
      if (!a || !b) continue;  // left the world: no exit
      Event& e = _events.emplace_back();
      e.kind = EventKind::CollisionExit;
      e.key = gone.key;
      e.a = gone.a;
      e.b = gone.b;
      e.relativeVelocity = ToGlm(VelocityOf(*a) - VelocityOf(*b));
      e.count = 0;
    } else if (!was || is->key < was->key) {
      const ContactPair& began = *is;
      ++j;
      Event& e = _events.emplace_back();
      e.kind = EventKind::CollisionEnter;
      e.key = began.key;
      e.a = began.a;
      e.b = began.b;
      e.relativeVelocity = began.relativeVelocity;
      e.count = began.count;
      e.points = began.points;
    } else {
      ++i;
      ++j;
    }
  }
  _contacts.swap(_contactsNext);
  _contactOrder.swap(_contactOrderNext);
}

// ---------------------------------------------------------------------------------------------
// Triggers

bool ContactTracker::TriggerPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
  if (a.role != ColliderRole::Trigger && b.role != ColliderRole::Trigger) return false;
  if (a.role == ColliderRole::Parked || b.role == ColliderRole::Parked) return false;
  const GameObject* ga = a.collider->gameObject();
  const GameObject* gb = b.collider->gameObject();
  // Colliders of one object, of one body, or of an object and what it carries move as one and
  // never enter each other.
  if (ga == gb) return false;
  if (a.owner && a.owner == b.owner) return false;
  if (!_scene.LayersCollide(ga->layer(), gb->layer())) return false;
  return !a.transform->IsChildOf(b.transform) && !b.transform->IsChildOf(a.transform);
}

bool ContactTracker::Overlapping(btCollisionWorld& world, ColliderRecord& a, ColliderRecord& b) {
  ++_pairTests;
  btVector3 minA, maxA, minB, maxB;
  a.shape.get()->getAabb(a.object.getWorldTransform(), minA, maxA);
  b.shape.get()->getAabb(b.object.getWorldTransform(), minB, maxB);
  if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) return false;
  // Bullet's pair test (closest points) takes every convex pair but two spheres through GJK,
  // and through EPA as well when they overlap, which only measures how deep. A trigger needs
  // no depth: GJK alone says whether the two shapes (with their margins, as in Bullet's test)
  // meet.
  const btCollisionShape* sa = a.shape.get();
  const btCollisionShape* sb = b.shape.get();
  if (SurelyOverlap(*sa, a.object.getWorldTransform(), *sb, b.object.getWorldTransform())) return true;
  const bool spheres = sa->getShapeType() == SPHERE_SHAPE_PROXYTYPE && sb->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  if (!spheres && sa->isConvex() && sb->isConvex()) {
    const auto* ca = static_cast<const btConvexShape*>(sa);
    const auto* cb = static_cast<const btConvexShape*>(sb);
    btGjkEpaSolver2::sResults result;
    const btTransform& ta = a.object.getWorldTransform();
    const btTransform& tb = b.object.getWorldTransform();
    if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), result))
      return result.distance <= ca->getMargin() + cb->getMargin();
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    // GJK gave up: Bullet's full test decides.
  }
  TouchCounter counter;
  world.contactPairTest(&a.object, &b.object, counter);
  return counter.touching > 0;
}

bool ContactTracker::InTriggers(uint64_t key) const {
  auto it = std::lower_bound(_triggers.begin(), _triggers.end(), key,
                             [](const TriggerPair& p, uint64_t k) { return p.key < k; });
  return it != _triggers.end() && it->key == key;
}

void ContactTracker::UpdateTriggers(btCollisionWorld& world) {
  _pairTests = 0;
  _triggersNext.clear();

  // Pairs inside: tested again when one of the two has a body or moved, else they stay as
  // they were. A pair whose collider left the world is dropped without an exit.
  for (const TriggerPair& pair : _triggers) {
    ColliderRecord* a = _scene.Resolve(pair.a);
    ColliderRecord* b = _scene.Resolve(pair.b);
    if (!a || !b) continue;
    if (!Qualifies(*a) && !Qualifies(*b)) {
      _triggersNext.push_back(pair);
      continue;
    }
    if (TriggerPairAllowed(*a, *b) && Overlapping(world, *a, *b)) {
      _triggersNext.push_back(pair);
      continue;
    }
    Event& e = _events.emplace_back();
    e.kind = EventKind::TriggerExit;
    e.key = pair.key;
    e.a = pair.a;
    e.b = pair.b;
  }

  // New pairs: the broadphase candidates (padded boxes, so never late), tested exactly.
  btBroadphasePairArray& candidates = world.getBroadphase()->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < candidates.size(); ++i) {
    const btBroadphasePair& pair = candidates[i];
    // Most candidates are bodies against solids; a trigger's proxy says so by its group, which
    // is read without visiting either collision object.
    if (!((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kGroupTrigger)) continue;
    ColliderRecord* a = PhysicsScene::ColliderOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    ColliderRecord* b = PhysicsScene::ColliderOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (!a || !b || !a->serial || !b->serial) continue;
    if (a->role != ColliderRole::Trigger && b->role != ColliderRole::Trigger) continue;
    if (!Qualifies(*a) && !Qualifies(*b)) continue;
    if (a->serial > b->serial) std::swap(a, b);
    const uint64_t key = Key(*a, *b);
    if (InTriggers(key)) continue;
    if (!TriggerPairAllowed(*a, *b) || !Overlapping(world, *a, *b)) continue;
    _triggersNext.push_back({key, a->handle(), b->handle()});
    Event& e = _events.emplace_back();
    e.kind = EventKind::TriggerEnter;
    e.key = key;
    e.a = a->handle();
    e.b = b->handle();
  }
  std::sort(_triggersNext.begin(), _triggersNext.end(), ByKey<TriggerPair>);
  _triggers.swap(_triggersNext);
}

// ---------------------------------------------------------------------------------------------
// Delivery

int ContactTracker::Receivers(const ColliderRecord& r, std::array<Ref<GameObject>, 2>& out) const {
  GameObject* own = r.collider->gameObject();
  out[0] = own;
  if (r.owner && r.owner->object && r.owner->object != own) {
    out[1] = r.owner->object;
    return 2;
  }
  return 1;
}

void ContactTracker::GatherComponents(GameObject* object) {
  _receiverComponents.clear();
  for (const auto& c : object->components()) _receiverComponents.emplace_back(c.get());
}

template <class Send>
void ContactTracker::ForEachReceiver(ColliderHandle self, ColliderHandle other, Send send) {
  ColliderRecord* s = _scene.Resolve(self);
  if (!s || !_scene.Resolve(other)) return;
  std::array<Ref<GameObject>, 2> receivers;
  const int n = Receivers(*s, receivers);
  for (int k = 0; k < n; ++k) {
    GameObject* go = receivers[size_t(k)].get();
    if (!go) continue;
    GatherComponents(go);
    for (const Ref<Component>& ref : _receiverComponents) {
      s = _scene.Resolve(self);
      const ColliderRecord* o = _scene.Resolve(other);
      if (!s || !o) return;
      Component* c = ref.get();
      if (!c || !c->gameObject()->activeInHierarchy()) continue;
      send(c, *s, *o);
    }
  }
}

void ContactTracker::SendTrigger(ColliderHandle self, ColliderHandle other, bool enter) {
  ForEachReceiver(self, other, [enter](Component* c, const ColliderRecord&, const ColliderRecord& o) {
    Collider* oc = o.collider;
    if (enter)
      GuardedCall(c, "OnTriggerEnter", [c, oc] { c->OnTriggerEnter(oc); });
    else
      GuardedCall(c, "OnTriggerExit", [c, oc] { c->OnTriggerExit(oc); });
  });
}

void ContactTracker::SendCollision(ColliderHandle self, ColliderHandle other, const Event& event, bool flip,
                                   bool enter) {
  if (!_scene.Resolve(self) || !_scene.Resolve(other)) return;
  Collision collision;
  collision.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
  collision.contactCount = enter ? event.count : 0;
  for (int i = 0; i < collision.contactCount; ++i) {
    collision.contacts[size_t(i)] = event.points[size_t(i)];
    if (flip) collision.contacts[size_t(i)].normal = -collision.contacts[size_t(i)].normal;
  }
  ForEachReceiver(self, other, [&collision, enter](Component* c, const ColliderRecord& s, const ColliderRecord& o) {
    collision.collider = o.collider;
    collision.rigidbody = o.owner ? o.owner->body : nullptr;
    collision.thisCollider = s.collider;
    if (enter)
      GuardedCall(c, "OnCollisionEnter", [c, &collision] { c->OnCollisionEnter(collision); });
    else
      GuardedCall(c, "OnCollisionExit", [c, &collision] { c->OnCollisionExit(collision); });
  });
}

void ContactTracker::Deliver() {
  if (_events.empty()) return;
  // Exits before enters, triggers before collisions, then by pair: the same order every run.
  std::sort(_events.begin(), _events.end(),
            [](const Event& x, const Event& y) { return x.kind != y.kind ? x.kind < y.kind : x.key < y.key; });
  // Handlers never add events (those come from steps only), so the list is stable here.
  for (size_t i = 0; i < _events.size(); ++i) {
    const Event& e = _events[i];
    switch (e.kind) {
      case EventKind::TriggerEnter:
      case EventKind::TriggerExit: {
        const bool enter = e.kind == EventKind::TriggerEnter;
        SendTrigger(e.a, e.b, enter);
        SendTrigger(e.b, e.a, enter);
        break;
      }
      case EventKind::CollisionEnter:
      case EventKind::CollisionExit: {
        const bool enter = e.kind == EventKind::CollisionEnter;
        SendCollision(e.a, e.b, e, false, enter);
        SendCollision(e.b, e.a, e, true, enter);
        break;
      }
    }
  }
  _events.clear();
}

}  // namespace engine::detail
