#pragma once
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
class Animator;
}

namespace kelvora {
class CharacterEvent;

// Makes a skin model move: sits on the skin template's root beside its Animator and, every
// frame, turns the animator's current pose (name, phase, swing, lean, bob, squash) into local
// rotations and positions of the model's parts. Legs and arms swing from hip and shoulder in
// step with the clip, the body leans from the hips, bobs with each stride and squashes at the
// low point of one, the head nods; the knocked-down pose lays the racer on its back, the kick winds up,
// whips the right leg and crouches, the slides sit, surf or lie flat by the pose's variant, and
// a racer standing on its ball over lava balances with its arms out while its feet paddle.
//
// Parts are the direct children of the skin root, found by name: LegL, LegR, ArmL, ArmR, Body
// and Head. Every other child rides with the head when it sits near head height (eyes, hats,
// the emote anchor), else with the body. Their local poses as authored are the rest pose, read
// at Start; a skin without some part simply leaves it out.
//
// Timing: the animators advance after LateUpdate, so the pose read here in LateUpdate is the
// one they reached at the end of the previous frame, one frame (1/60 s) behind the clip. That is
// invisible, and it keeps the engine free of a hook for game code after animation. A change of
// pose blends from where the parts were over `blendTime`.
class SkinPoser : public engine::Component {
 public:
  float blendTime = 0.18f;  // seconds to blend into a new pose

  static void reflect(engine::Reflector& r) { r.field("blendTime", &SkinPoser::blendTime); }

  // What a pose asks of the rig at one moment; angles in degrees, lengths in metres.
  // Pitch > 0 tips a part's lower end backward (a limb) or its top forward (the body); roll > 0
  // swings a limb's lower end toward +x.
  struct Rig {
    float lift = 0;                              // the whole model up
    float tilt = 0;                              // the whole model pitched about its feet (lying down, belly slide)
    float lean = 0;                              // the upper body pitched about the hips
    float bob = 0;                               // the whole model up, with a stride (added to lift)
    float squash = 0;                            // the upper body squashed toward the hips (fraction)
    float nod = 0;                               // the head pitched about the neck
    float turn = 0;                              // the upper body yawed about the spine
    std::array<float, 2> legPitch{}, legRoll{};  // [left, right]
    std::array<float, 2> armPitch{}, armRoll{};
  };
  // The rig for a pose, `onLava` when the racer stands on its ball over lava. Pure: tests and
  // tools can call it.
  static Rig Evaluate(const engine::AnimatorPose& pose, bool onLava, float time);

  void Start() override;
  void LateUpdate() override;

 private:
  enum class Role : uint8_t { LegL, LegR, ArmL, ArmR, Body, Head, BodyPart, HeadPart };
  struct Part {
    engine::Ref<engine::Transform> transform;
    Role role = Role::BodyPart;
    glm::vec3 restPosition{0};
    glm::quat restRotation{1, 0, 0, 0};
    glm::vec3 restScale{1};
    glm::vec3 hinge{0};         // where a limb turns (its top), or the neck for the head group
    glm::vec3 fromPosition{0};  // where the blend into the current pose started
    glm::quat fromRotation{1, 0, 0, 0};
    glm::vec3 fromScale{1};
  };
  void FindParts();
  void Apply(const Rig& rig, float blend);
  bool OnLava() const;

  engine::Ref<engine::Animator> _animator;
  mutable engine::Ref<CharacterEvent> _relay;  // found on first use, looked for again if it goes
  std::vector<Part> _parts;
  float _hipY = 0.32f;
  float _neckY = 0.9f;
  std::string _poseKey;  // pose name (and lava) of the pose being blended into
  float _blend = 1;      // 0..1 through the blend into the current pose
  float _time = 0;       // seconds of scaled time since Start, for motions beyond the clip
};

}  // namespace kelvora
