/*
 * Computes pivot rotations from the animator's pose by formula and blends the model towards them.
 * Start finds the pivots and stores their rest transforms; each LateUpdate has Evaluate build a
 * Rig, then eases the pivots it found towards rest plus turn. The parts, the Rig and the name
 * table share the Role index, so their order must stay in step.
 */
#include "game/animals/AnimalPoser.h"

#include <cmath>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/PortableGlm.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalPoser);

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Depth-first: a child is tested, then its whole subtree, before the next sibling, and the first
// match wins. The starting node itself is not tested.
engine::Transform* FindDeep(engine::Transform* node, std::string_view name) {
  for (engine::Transform* child : node->children()) {
    if (child->gameObject()->name() == name) return child;
    if (engine::Transform* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}
}  // namespace

AnimalPoser::Rig AnimalPoser::Evaluate(const engine::AnimatorPose& pose, float time) {
  Rig r;
  const std::string_view name = pose.name;
  const float cycle = kTwoPi * pose.frequency * pose.phase;
  const float s = engine::PortableMath::Sin(cycle);
  // Slow motions beyond the clip, so a long idle does not look like a loop.
  const float look = engine::PortableMath::Sin(kTwoPi * 0.23f * time);
  const float wag = engine::PortableMath::Sin(kTwoPi * 1.7f * time);

  // A name that matches no branch leaves the Rig at zero, which is the rest pose.
  if (name == "idle") {
    // 0.5 + 0.5 * s stays within 0 to 1, so with a positive bob the torso never sinks below rest.
    r.lift = pose.bob * (0.5f + 0.5f * s);
    r.turn[Head] = {3 * engine::PortableMath::Sin(cycle * 0.5f), 18 * look, 0};
    r.turn[Tail] = {0, 20 * wag, 0};
    r.turn[Trunk] = {pose.swing * s, 0, 4 * look};
    r.turn[EarL] = {0, 0, -pose.swing * (0.5f + 0.5f * s)};
    r.turn[EarR] = {0, 0, pose.swing * (0.5f + 0.5f * s)};
  } else if (name == "walk" || name == "run") {
    // Diagonal pairs step together: front left with back right.
    const float swing = pose.swing * s;
    r.turn[LegFL] = {swing, 0, 0};
    r.turn[LegBR] = {swing, 0, 0};
    r.turn[LegFR] = {-swing, 0, 0};
    r.turn[LegBL] = {-swing, 0, 0};
    // The absolute value gives two rises per swing cycle, one for each diagonal pair's step.
    r.lift = pose.bob * std::abs(s);
    r.turn[Torso] = {pose.lean * 0.3f, 0, 2 * s};
    r.turn[Head] = {4 * engine::PortableMath::Sin(2 * cycle), 0, 0};
    r.turn[Tail] = {0, 25 * s, 0};
    r.turn[Trunk] = {12 * s, 0, 0};
    r.turn[EarL] = {0, 0, -8 * (1 + s)};
    r.turn[EarR] = {0, 0, 8 * (1 + s)};
  } else if (name == "hit") {
    // Rears up and kicks its front legs out.
    const float up = engine::PortableMath::Sin(kTwoPi * 0.5f * pose.phase);
    // up is half a sine wave: 0 at phase 0, 1 at 0.5 and 0 again at 1.
    r.turn[Torso] = {pose.lean * up, 0, 0};
    r.turn[LegFL] = {-40 * up, 0, 0};
    r.turn[LegFR] = {-40 * up, 0, 0};
    r.turn[Head] = {-15 * up, 0, 0};
    r.turn[Trunk] = {-50 * up, 0, 0};
    r.turn[EarL] = {0, 0, -35 * up};
    r.turn[EarR] = {0, 0, 35 * up};
  } else if (name == "fly") {
    // Legs flailing in the air.
    const float flail = pose.swing * s;
    r.turn[LegFL] = {flail, 0, 0};
    r.turn[LegBR] = {flail, 0, 0};
    r.turn[LegFR] = {-flail, 0, 0};
    r.turn[LegBL] = {-flail, 0, 0};
    r.turn[EarL] = {0, 0, -pose.swing * std::abs(s)};
    r.turn[EarR] = {0, 0, pose.swing * std::abs(s)};
    r.lift = pose.bob * std::abs(s);
  }
  return r;
}

void AnimalPoser::Start() {
  _animator = GetComponent<engine::Animator>();
  static constexpr std::array<std::string_view, kRoles> kNames{"Torso", "Head",  "Tail",  "Trunk", "EarL",
                                                               "EarR",  "LegFL", "LegFR", "LegBL", "LegBR"};
  for (int i = 0; i < kRoles; ++i) {
    engine::Transform* t = FindDeep(transform(), kNames[size_t(i)]);
    if (!t && i == EarL) t = FindDeep(transform(), "WingL");
    if (!t && i == EarR) t = FindDeep(transform(), "WingR");
    if (!t) continue;
    // Stored before LateUpdate first turns the part; each frame's target is built from this rest,
    // so turns do not accumulate.
    _parts[size_t(i)] = {t, t->localPosition(), t->localRotation()};
  }
}

void AnimalPoser::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  _time += dt;
  const engine::Animator* animator = _animator.get();
  const Rig rig = Evaluate(animator ? animator->pose() : engine::AnimatorPose{}, _time);
  // Follow the pose smoothly, so a change of clip blends instead of snapping.
  const float follow = smoothing > 0 ? 1 - std::exp(-dt / smoothing) : 1;
  for (int i = 0; i < kRoles; ++i) {
    Part& part = _parts[size_t(i)];
    engine::Transform* t = part.transform.get();
    if (!t) continue;
    const glm::quat target = part.restRotation * engine::EulerToQuat(rig.turn[size_t(i)]);
    // follow is the share of the remaining turn closed this frame: with smoothing 0.06, a dt of
    // 0.06 gives 1 - exp(-1), about 0.63. Two frames of 0.03 close the same share of a steady
    // target, so the blend does not depend on frame rate.
    t->setLocalRotation(engine::PortableGlm::Slerp(t->localRotation(), target, follow));
    if (i == Torso) {
      const glm::vec3 to = part.restPosition + glm::vec3(0, rig.lift, 0);
      t->setLocalPosition(glm::mix(t->localPosition(), to, follow));
    }
  }
}

}  // namespace kelvora
