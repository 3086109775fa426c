#include "game/racers/SkinPoser.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/PortableGlm.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include "game/racers/CharacterBase.h"
#include "game/racers/CharacterEvent.h"

namespace kelvora {

ENGINE_COMPONENT(SkinPoser);

namespace {
constexpr float kTwoPi = 6.28318530718f;

float Ease(float t) {  // smoothstep on [0, 1]
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A rotation about a point followed by a move: p -> q * p + t.
struct Rigid {
  glm::quat q{1, 0, 0, 0};
  glm::vec3 t{0};
  glm::vec3 operator()(const glm::vec3& p) const { return q * p + t; }
  Rigid operator*(const Rigid& inner) const { return {q * inner.q, q * inner.t + t}; }
};

Rigid About(const glm::vec3& pivot, const glm::quat& q) { return {q, pivot - q * pivot}; }
Rigid Move(const glm::vec3& by) { return {glm::quat(1, 0, 0, 0), by}; }
glm::quat Pitch(float degrees) { return engine::PortableGlm::AngleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat Yaw(float degrees) { return engine::PortableGlm::AngleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat Roll(float degrees) { return engine::PortableGlm::AngleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// Limb angles are given per side [left, right]; "out" is away from the body: -x for the left.
void ArmsOut(SkinPoser::Rig& r, float degrees) {
  r.armRoll[0] -= degrees;
  r.armRoll[1] += degrees;
}
void LegsOut(SkinPoser::Rig& r, float degrees) {
  r.legRoll[0] -= degrees;
  r.legRoll[1] += degrees;
}
}  // namespace

SkinPoser::Rig SkinPoser::Evaluate(const engine::AnimatorPose& pose, bool onLava, float time) {
  Rig r;
  const std::string_view name = pose.name;
  const float phase = pose.phase;
  const float cycle = kTwoPi * pose.frequency * phase;
  const float s = engine::PortableMath::Sin(cycle), c = engine::PortableMath::Cos(cycle);

  if (onLava) {
    // Balancing on a rolling ball: arms wide and wobbling, feet paddling, the body swaying.
    ArmsOut(r, 70 + 12 * engine::PortableMath::Sin(kTwoPi * 1.3f * time));
    r.armPitch = {-15, -15};
    const float paddle = 22 * engine::PortableMath::Sin(kTwoPi * 1.5f * time);
    r.legPitch = {-paddle, paddle};
    r.lean = 4 + 6 * engine::PortableMath::Sin(kTwoPi * 0.7f * time);
    r.turn = 8 * engine::PortableMath::Sin(kTwoPi * 0.45f * time);
    r.bob = 0.03f * std::abs(engine::PortableMath::Sin(kTwoPi * 1.5f * time));
    r.squash = 0.04f;
    return r;
  }
  if (name.empty()) return r;  // the rest pose

  if (name == "idle" || name == "showcase") {
    // Breathing: a slow rise and settle, arms drifting a little out and back.
    r.bob = pose.bob * (0.5f + 0.5f * s);
    r.squash = pose.squash * (0.5f - 0.5f * s);
    r.armPitch = {pose.swing * 0.5f * s, -pose.swing * 0.5f * s};
    ArmsOut(r, pose.swing * 0.4f * (1 + s));
    r.lean = pose.lean;
    r.nod = 2 * engine::PortableMath::Sin(cycle * 0.5f);
    if (name == "showcase") {
      // A friendly wave with the right hand.
      r.armRoll[1] = 145 + 20 * engine::PortableMath::Sin(kTwoPi * 2.5f * phase);
      r.turn = pose.swing * 0.8f * engine::PortableMath::Sin(cycle * 0.5f);
    }
  } else if (name == "knocked_down") {
    // Thrown on its back: a quick fall with a squish on landing, arms and legs splayed.
    const float fall = Ease(phase / 0.35f);
    r.tilt = pose.lean * fall;
    r.squash = pose.squash * engine::PortableMath::Sin(3.14159265f * std::clamp(phase / 0.5f, 0.0f, 1.0f));
    ArmsOut(r, 75 * fall);
    r.armPitch = {-25 * fall, -25 * fall};
    LegsOut(r, 18 * fall);
    r.nod = 15 * fall;
  } else if (name == "kick") {
    // Wind up (the right leg back, a crouch), whip it through at the kick event, recover.
    float leg;
    if (phase < 0.3f)
      leg = 0.6f * pose.swing * Ease(phase / 0.3f);
    else if (phase < 0.42f)
      leg = 0.6f * pose.swing - 1.6f * pose.swing * Ease((phase - 0.3f) / 0.12f);
    else
      leg = -pose.swing * (1 - Ease((phase - 0.42f) / 0.58f));
    r.legPitch = {8, leg};
    const float crouch = phase < 0.35f ? Ease(phase / 0.3f) : 1 - Ease((phase - 0.35f) / 0.3f);
    r.squash = pose.squash * 2 * crouch;
    r.lean = pose.lean * (1 - crouch) + 10 * crouch;
    r.armPitch = {-35, 30};
    ArmsOut(r, 35);
    r.turn = -12 * crouch;
  } else if (name == "glide") {
    // Skating: feet push out in turn, arms held out for balance.
    const float a = pose.swing * s;
    r.legRoll = {-(6 + std::max(0.0f, a)), 6 + std::max(0.0f, -a)};
    r.legPitch = {-a * 0.3f, a * 0.3f};
    ArmsOut(r, 50 + a * 0.5f);
    r.lean = pose.lean;
    r.bob = pose.bob * std::abs(c);
    r.turn = a * 0.4f;
  } else if (name == "slide" || name == "boost_slide") {
    const float wobble = engine::PortableMath::Sin(cycle);
    if (name == "boost_slide") {
      // Rocketing forward: crouched, arms swept back.
      r.lean = pose.lean;
      r.armPitch = {55, 55};
      ArmsOut(r, 15);
      r.legPitch = {-20, 20};
      r.squash = pose.squash;
      r.bob = pose.bob * std::abs(wobble);
    } else if (pose.variant < 0.25f) {
      // Sitting on the ice, feet first, leaning back.
      r.lean = pose.lean;
      r.legPitch = {-75, -75};
      r.armPitch = {-30, -30};
      ArmsOut(r, 35 + 5 * wobble);
      r.squash = pose.squash;
      r.lift = -0.05f;
    } else if (pose.variant < 0.75f) {
      // Surfing side-on, knees apart, arms out.
      r.turn = 60;
      r.legPitch = {-25, 25};
      LegsOut(r, 10);
      ArmsOut(r, 70 + 8 * wobble);
      r.lean = 10;
      r.squash = pose.squash;
    } else {
      // Face down like a penguin on its belly, arms ahead.
      r.tilt = 75;
      r.lift = 0.22f;
      r.armPitch = {-165, -165};
      r.legPitch = {10, 10};
      r.nod = -50;
      r.squash = pose.squash * 0.5f;
    }
  } else if (name == "jump") {
    const float arc = engine::PortableMath::Sin(3.14159265f * phase);
    r.lift = pose.bob * arc;
    r.legPitch = {-40 * arc, -30 * arc};
    ArmsOut(r, 120 * arc);
    r.lean = pose.lean * arc;
    r.squash = pose.squash * (1 - arc);
  } else if (name == "cheer") {
    // Hopping with both arms up, waving.
    const float hop = std::abs(s);
    r.lift = pose.bob * hop;
    ArmsOut(r, 150);
    r.armRoll[0] -= pose.swing * 0.25f * s;
    r.armRoll[1] += pose.swing * 0.25f * s;
    r.squash = pose.squash * (1 - hop);
    r.legPitch = {-10 * hop, -10 * hop};
    r.nod = -8;
  } else {
    // Running, and any pose this model has no special motion for: legs and arms swing in
    // opposition, the body leans into it, highest as the legs pass, squashed at each landing.
    const float a = pose.swing * s;
    r.legPitch = {-a, a};
    r.armPitch = {a * 0.8f, -a * 0.8f};
    ArmsOut(r, 6);
    r.lean = pose.lean;
    r.bob = pose.bob * std::abs(c);
    r.squash = pose.squash * s * s;
    r.turn = -s * 6;
    r.nod = -pose.lean * 0.35f;
  }
  return r;
}

void SkinPoser::Start() {
  _animator = GetComponent<engine::Animator>();
  FindParts();
}

void SkinPoser::FindParts() {
  _parts.clear();
  const engine::Transform* root = transform();
  const engine::Transform* head = root->Find("Head");
  const float headY = head ? head->localPosition().y : 1.08f;
  float hip = 0;
  for (engine::Transform* child : root->children()) {
    Part p;
    p.transform = child;
    p.restPosition = child->localPosition();
    p.restRotation = child->localRotation();
    p.restScale = child->localScale();
    const std::string& n = child->gameObject()->name();
    if (n == "LegL" || n == "LegR") {
      p.role = n == "LegL" ? Role::LegL : Role::LegR;
      p.hinge = p.restPosition + glm::vec3(0, 0.5f * p.restScale.y, 0);
      hip = std::max(hip, p.hinge.y);
    } else if (n == "ArmL" || n == "ArmR") {
      p.role = n == "ArmL" ? Role::ArmL : Role::ArmR;
      p.hinge = p.restPosition + p.restRotation * glm::vec3(0, 0.4f * p.restScale.y, 0);
    } else if (n == "Body") {
      p.role = Role::Body;
    } else if (n == "Head") {
      p.role = Role::Head;
    } else {
      p.role = p.restPosition.y >= headY - 0.12f ? Role::HeadPart : Role::BodyPart;
    }
    _parts.push_back(p);
  }
  if (hip > 0) _hipY = hip;
  _neckY = head ? headY - 0.4f * head->localScale().y : _hipY + 0.55f;
  for (Part& p : _parts) {
    p.fromPosition = p.restPosition;
    p.fromRotation = p.restRotation;
    p.fromScale = p.restScale;
  }
}

bool SkinPoser::OnLava() const {
  if (!_relay) _relay = GetComponent<CharacterEvent>();
  const CharacterEvent* relay = _relay.get();
  const CharacterBase* racer = relay ? relay->main.get() : nullptr;
  return racer && racer->_stage == CharacterStage::Lava_Move && racer->_isInBridge;
}

void SkinPoser::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  _time += dt;
  engine::AnimatorPose pose;
  if (_animator) pose = _animator->pose();
  const bool lava = OnLava();

  // A new pose (or stepping on or off the ball) blends from wherever the parts are now.
  std::string_view key = lava ? std::string_view("lava") : pose.name;
  if (key != _poseKey) {
    _poseKey.assign(key);
    _blend = 0;
    for (Part& p : _parts)
      if (p.transform) {
        p.fromPosition = p.transform->localPosition();
        p.fromRotation = p.transform->localRotation();
        p.fromScale = p.transform->localScale();
      }
  }
  _blend = blendTime > 0 ? std::min(1.0f, _blend + dt / blendTime) : 1.0f;
  Apply(Evaluate(pose, lava, _time), Ease(_blend));
}

void SkinPoser::Apply(const Rig& rig, float blend) {
  // The bob lifts the whole model, feet too, so the body never parts from the legs.
  const Rigid whole = Move({0, rig.lift + rig.bob, 0}) * About({0, 0, 0}, Pitch(rig.tilt));
  const glm::vec3 hip{0, _hipY, 0};
  const Rigid upper = whole * About(hip, Pitch(rig.lean) * Yaw(rig.turn));
  // Squash pulls everything above the hips down toward them; the trunk itself gets wider.
  const float squash = std::clamp(rig.squash, -0.5f, 0.5f);
  auto squashed = [&](glm::vec3 p) {
    p.y = _hipY + (p.y - _hipY) * (1 - squash);
    return p;
  };
  const Rigid head = upper * About(squashed({0, _neckY, 0}), Pitch(rig.nod));
  // Each limb's turn once a frame, not once for every part that hangs on it.
  const glm::quat legTurn[2] = {Pitch(rig.legPitch[0]) * Roll(rig.legRoll[0]),
                                Pitch(rig.legPitch[1]) * Roll(rig.legRoll[1])};
  const glm::quat armTurn[2] = {Pitch(rig.armPitch[0]) * Roll(rig.armRoll[0]),
                                Pitch(rig.armPitch[1]) * Roll(rig.armRoll[1])};

  for (Part& p : _parts) {
    engine::Transform* t = p.transform.get();
    if (!t) continue;
    Rigid g;
    glm::vec3 at = p.restPosition;
    glm::vec3 scale = p.restScale;
    switch (p.role) {
      case Role::LegL:
      case Role::LegR: {
        const size_t side = p.role == Role::LegL ? 0 : 1;
        g = whole * About(p.hinge, legTurn[side]);
        break;
      }
      case Role::ArmL:
      case Role::ArmR: {
        const size_t side = p.role == Role::ArmL ? 0 : 1;
        g = upper * About(squashed(p.hinge), armTurn[side]);
        at = squashed(at);
        break;
      }
      case Role::Body:
        g = upper;
        at = squashed(at);
        scale *= glm::vec3(1 + squash * 0.5f, 1 - squash, 1 + squash * 0.5f);
        break;
      case Role::BodyPart:
        g = upper;
        at = squashed(at);
        break;
      case Role::Head:
      case Role::HeadPart:
        g = head;
        at = squashed(at);
        break;
    }
    const glm::vec3 position = g(at);
    const glm::quat rotation = g.q * p.restRotation;
    if (blend >= 1)
      t->setLocalPose(position, rotation, scale);
    else
      t->setLocalPose(glm::mix(p.fromPosition, position, blend),
                      engine::PortableGlm::Slerp(p.fromRotation, rotation, blend), glm::mix(p.fromScale, scale, blend));
  }
}

}  // namespace kelvora
