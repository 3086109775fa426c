#pragma once
// A small world for physics tests: a headless runtime whose frames hold exactly one fixed step,
// helpers that build boxes and balls, and a component that writes down the contact events its
// object receives.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace physics_test {

// Every contact event its object receives, in order, with the frame it came in.
struct ContactLog : engine::Component {
  struct Entry {
    std::string what;   // "TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"
    std::string other;  // the other collider's object
    uint64_t frame = 0;
    glm::vec3 position{0};  // this object's position when the event came
    engine::Collision collision;
  };
  std::vector<Entry> entries;
  // Optional reactions, run after the entry is written.
  std::function<void(engine::Collider*)> onTriggerEnter;
  std::function<void(const engine::Collision&)> onCollisionEnter;

  void Note(const char* what, engine::Collider* other, const engine::Collision* c = nullptr);
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

  int Count(const std::string& what, const std::string& other = "") const;
  std::vector<std::string> Lines() const;  // "what other" per entry
};

class PhysicsTest : public ::testing::Test {
 protected:
  explicit PhysicsTest(uint64_t seed = 1)
      : rt({.headless = true, .fixedFrameSeconds = 1.0 / 50.0, .seed = seed, .assetsDir = engine::DefaultAssetsDir()}) {
  }

  engine::World& world() { return rt.world(); }
  engine::PhysicsWorld& physics() { return *rt.module<engine::PhysicsWorld>(); }
  void Frames(int n) { rt.RunFrames(n); }

  engine::GameObject* Object(const std::string& name, const glm::vec3& position, engine::Transform* parent = nullptr);
  engine::BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                           bool trigger = false, engine::Transform* parent = nullptr);
  engine::SphereCollider* Ball(const std::string& name, const glm::vec3& position, float radius, bool trigger = false,
                               engine::Transform* parent = nullptr);
  engine::Rigidbody* Body(engine::GameObject* go, bool gravity = true);
  ContactLog* Log(engine::GameObject* go) { return go->AddComponent<ContactLog>(); }

  engine::Runtime rt;
};

}  // namespace physics_test
