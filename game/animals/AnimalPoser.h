#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationPose.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
}

namespace kelvora {

// Makes an animal model move: sits on the model node beside its Animator and, every frame,
// turns the animator's pose (idle, walk, run, hit, fly) into turns of the model's pivots. The
// legs swing from the hips in diagonal pairs, the torso bobs with the stride and leans, the head
// nods, the tail wags and the ears (or wings) flap; idling it breathes and looks about.
//
// Pivots are found by name anywhere under the model: Torso, Head, Tail, Trunk, EarL, EarR
// (WingL and WingR too), LegFL, LegFR, LegBL, LegBR. Each is an unscaled node whose children
// carry the meshes, so a turn of the pivot swings its meshes about the joint. A model without
// some pivot leaves it out (a chicken has two legs). Authored poses are the rest pose.
class AnimalPoser : public engine::Component {
 public:
  float smoothing = 0.06f;  // seconds: how quickly the parts follow a change of pose

  static void reflect(engine::Reflector& r) { r.field("smoothing", &AnimalPoser::smoothing); }

  enum Role : int { Torso, Head, Tail, Trunk, EarL, EarR, LegFL, LegFR, LegBL, LegBR, kRoles };
  // Angles in degrees per pivot (x pitch, y yaw, z roll) and the torso's lift in metres.
  struct Rig {
    std::array<glm::vec3, kRoles> turn{};
    float lift = 0;
  };
  // The rig for a pose at `time` seconds of the animal's life. Pure: tests and tools call it.
  static Rig Evaluate(const engine::AnimatorPose& pose, float time);

  void Start() override;
  void LateUpdate() override;

 private:
  struct Part {
    engine::Ref<engine::Transform> transform;
    glm::vec3 restPosition{0};
    glm::quat restRotation{1, 0, 0, 0};
  };
  std::array<Part, kRoles> _parts{};
  engine::Ref<engine::Animator> _animator;
  float _time = 0;
};

}  // namespace kelvora
