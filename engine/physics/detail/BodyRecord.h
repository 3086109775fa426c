#pragma once
// The physics world's side of one Rigidbody: its btRigidBody (built in place in the record, so
// re-using a record costs no allocation), its shape and the values last applied from the
// component. Private to engine/physics.
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <new>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderRecord.h"

namespace engine::detail {

struct BodyRecord {
  BodyRecord() {
    solids.reserve(8);
    parts.reserve(8);
  }
  ~BodyRecord() { DestroyBody(); }
  BodyRecord(const BodyRecord&) = delete;
  BodyRecord& operator=(const BodyRecord&) = delete;

  Rigidbody* body = nullptr;
  GameObject* object = nullptr;
  uint32_t serial = 0;  // 0 marks a free record
  int slot = -1;

  bool inWorld = false;
  bool placed = false;     // pose taken from the transform at least once
  bool shapeDirty = true;  // colliders came, went, moved relative to the body or resized
  bool poseDirty = false;  // the body frame moved relative to the object (offset changed)
  bool partsDirty = true;  // the collider proxies need placing from the body's pose
  bool massDirty = true;
  bool velocityDirty = true;   // the component's velocities are still to be applied
  bool asleep = false;         // Bullet deactivated it (dynamic bodies only)
  bool drowsy = false;         // asleep, or to fall asleep at the next step unless woken
  bool restedThrough = false;  // asleep before and after the last step: it did not move in it

  // Applied from the component.
  bool kinematic = false;
  float mass = 1;
  float drag = -1;
  float angularDrag = -1;
  float dampingStep = 0;  // step length the damping was converted for
  RigidbodyConstraints constraints;
  bool constraintsApplied = false;
  glm::vec3 appliedVelocity{0};
  glm::vec3 appliedAngularVelocity{0};
  uint32_t writtenVersion = 0;  // the transform's version after physics last wrote or read it
  bool warnedMass = false;
  bool warnedVelocity = false;

  btVector3 preStepVelocity{0, 0, 0};

  // The body frame relative to the object frame: the single solid collider's pose, or identity
  // for a compound or an empty body.
  btTransform offset = btTransform::getIdentity();
  std::vector<ColliderRecord*> solids;  // solid colliders, in compound child order
  std::vector<ColliderRecord*> parts;   // every collider of the body, triggers included
  btCompoundShape compound{false, 8};
  btEmptyShape empty;
  btCollisionShape* shape = nullptr;
  int filterMask = 0;

  btRigidBody* rb = nullptr;

  void MakeBody(btScalar mass, btCollisionShape* s) {
    DestroyBody();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, btVector3(0, 0, 0));
    rb = new (_rbBytes) btRigidBody(info);
  }
  void DestroyBody() {
    if (rb) rb->~btRigidBody();
    rb = nullptr;
  }

 private:
  alignas(16) unsigned char _rbBytes[sizeof(btRigidBody)];
};

}  // namespace engine::detail
