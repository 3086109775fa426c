#pragma once
#include <array>
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point where two colliders touch.
struct ContactPoint {
  glm::vec3 point{0};    // world position, midway between the two surfaces
  glm::vec3 normal{0};   // unit vector from the other collider toward the receiving one
  float separation = 0;  // metres; negative while the shapes overlap
};

// What OnCollisionEnter and OnCollisionExit receive. The pointers are valid during the call
// only; keep a Ref to hold on to them.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, if any
  Collider* thisCollider = nullptr;  // the receiving side's collider (useful on a body's object)
  // Velocity of the receiving side minus the other side's, both as they were before the step
  // that made (or broke) the contact: a ball landing on the floor sees a downward value.
  glm::vec3 relativeVelocity{0};
  int contactCount = 0;  // 0 on exit
  std::array<ContactPoint, kMaxContacts> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts[size_t(index)]; }
  GameObject* gameObject() const;  // the other collider's object
  Transform* transform() const;    // the other collider's transform
};

}  // namespace engine
