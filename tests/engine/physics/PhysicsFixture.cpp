/*
 * Builds the objects that physics tests let collide and records the contact events they receive.
 * Box and Ball both go through Object, which creates and places the object before its collider is
 * added, and Body then gives an object a rigid body. On the logging side the four event handlers
 * funnel into Note, and Count and Lines read the stored entries back.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace physics_test {

ENGINE_COMPONENT(ContactLog);

void ContactLog::Note(const char* what, engine::Collider* other, const engine::Collision* c) {
  Entry e;
  e.what = what;
  // A null collider is logged as "?". The name is kept as text, so the entry stays readable after
  // the other object is destroyed.
  e.other = other ? other->gameObject()->name() : "?";
  e.frame = engine::Time::frameCount();
  e.position = transform()->position();
  if (c) e.collision = *c;
  entries.push_back(std::move(e));
}

void ContactLog::OnTriggerEnter(engine::Collider* other) {
  Note("TriggerEnter", other);
  if (onTriggerEnter) onTriggerEnter(other);
}
void ContactLog::OnTriggerExit(engine::Collider* other) { Note("TriggerExit", other); }
void ContactLog::OnCollisionEnter(const engine::Collision& c) {
  Note("CollisionEnter", c.collider, &c);
  if (onCollisionEnter) onCollisionEnter(c);
}
void ContactLog::OnCollisionExit(const engine::Collision& c) { Note("CollisionExit", c.collider, &c); }

// An empty other matches every object: with TriggerEnter A and TriggerEnter B logged,
// Count("TriggerEnter") gives 2 and Count("TriggerEnter", "A") gives 1.
int ContactLog::Count(const std::string& what, const std::string& other) const {
  int n = 0;
  for (const Entry& e : entries)
    if (e.what == what && (other.empty() || e.other == other)) ++n;
  return n;
}

std::vector<std::string> ContactLog::Lines() const {
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(e.what + " " + e.other);
  return out;
}

engine::GameObject* PhysicsTest::Object(const std::string& name, const glm::vec3& position, engine::Transform* parent) {
  engine::GameObject* go = world().CreateObject(name, parent);
  // Set after parenting and in world space; a test that wants an offset from the parent sets the
  // local position afterwards.
  go->transform()->setPosition(position);
  return go;
}

engine::BoxCollider* PhysicsTest::Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                      bool trigger, engine::Transform* parent) {
  auto* box = Object(name, position, parent)->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

engine::SphereCollider* PhysicsTest::Ball(const std::string& name, const glm::vec3& position, float radius,
                                          bool trigger, engine::Transform* parent) {
  auto* ball = Object(name, position, parent)->AddComponent<engine::SphereCollider>();
  ball->radius = radius;
  ball->isTrigger = trigger;
  return ball;
}

engine::Rigidbody* PhysicsTest::Body(engine::GameObject* go, bool gravity) {
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->useGravity = gravity;
  return body;
}

}  // namespace physics_test
