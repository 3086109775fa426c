/*
 * Keeps a fixed pool of particles, the live ones packed into its first _count slots, and emits,
 * moves and retires them. Awake sizes the pool and seeds the generator; OnEnable empties it and
 * joins the simulator's list. The simulator then calls Simulate, which ages the living before it
 * emits new ones. Play and Stop only set state that Simulate reads, so a burst appears at the next
 * step. SizeOf, ColorOf and WorldPosition derive current values from a stored particle without
 * changing it.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/fx/ParticleSimulator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

namespace {
// Larger pools are almost surely a typo; they would also cost every frame.
constexpr int kMaxPool = 4096;
constexpr float kTwoPi = 6.28318530718f;

// Takes the ends in either order. Equal ends consume no draw, so fixing a range shifts the
// generator's later results.
float Draw(Random& random, glm::vec2 range) {
  const float lo = std::min(range.x, range.y), hi = std::max(range.x, range.y);
  return lo == hi ? lo : random.Range(lo, hi);
}

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::reflect(Reflector& r) {
  r.field("maxParticles", &ParticleSystem::maxParticles)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("rate", &ParticleSystem::rate)
      .field("duration", &ParticleSystem::duration)
      .field("loop", &ParticleSystem::loop)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("space", &ParticleSystem::space)
      .field("shape", &ParticleSystem::shape)
      .field("radius", &ParticleSystem::radius)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startSpin", &ParticleSystem::startSpin)
      .field("startColor", &ParticleSystem::startColor)
      .field("startColor2", &ParticleSystem::startColor2)
      .field("gravity", &ParticleSystem::gravity)
      .field("drag", &ParticleSystem::drag)
      .field("sizeOverLife", &ParticleSystem::sizeOverLife)
      .field("colorOverLife", &ParticleSystem::colorOverLife)
      .field("colorOverLife2", &ParticleSystem::colorOverLife2)
      .field("material", &ParticleSystem::material)
      .field("sprite", &ParticleSystem::sprite)
      .field("additive", &ParticleSystem::additive);
}

void ParticleSystem::Awake() {
  int size = maxParticles;
  if (size < 0 || size > kMaxPool) {
    Log::Error("ParticleSystem on '" + gameObject()->name() + "': field 'maxParticles' is " + std::to_string(size) +
               ", outside 0.." + std::to_string(kMaxPool) + "; using " + std::to_string(std::clamp(size, 0, kMaxPool)));
    size = std::clamp(size, 0, kMaxPool);
  }
  _particles.resize(size_t(size));
  if (ParticleSimulator* sim = ParticleSimulator::Current()) _random.Seed(sim->NextSeed());
}

void ParticleSystem::OnEnable() {
  Clear();
  if (ParticleSimulator* sim = ParticleSimulator::Current()) sim->Register(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (ParticleSimulator* sim = ParticleSimulator::Current()) sim->Unregister(this);
}

void ParticleSystem::Play() {
  _playing = true;
  _burstPending = true;
  _cycleTime = 0;
  _emitCarry = 0;
}

// Particles already alive keep moving and ageing until their lifetime ends; Clear removes them
// too.
void ParticleSystem::Stop() {
  _playing = false;
  _burstPending = false;
}

void ParticleSystem::Clear() {
  Stop();
  _count = 0;
}

void ParticleSystem::Emit(int n) {
  const Transform* t = transform();
  const float scale = std::abs(t->lossyScale().x);
  for (int i = 0; i < n && _count < int(_particles.size()); ++i) EmitOne(t->localToWorldMatrix(), scale);
}

// The caller must have checked that _count is below the pool size. Reordering the draws changes
// every later particle of the same seed.
void ParticleSystem::EmitOne(const glm::mat4& world, float scale) {
  Particle& p = _particles[size_t(_count++)];
  const float speed = Draw(_random, startSpeed) * scale;
  glm::vec3 offset{0}, dir{0, 1, 0};
  if (shape == ParticleShape::Cone) {
    const float a = _random.Range(0.0f, kTwoPi);
    // The square root spreads particles evenly over the disc's area: a draw of 0.25 lands at half
    // the radius, which encloses a quarter of the area.
    const float r = radius * scale * std::sqrt(_random.Value());
    float sinA, cosA;
    PortableMath::SinCos(a, &sinA, &cosA);
    offset = {r * cosA, 0, r * sinA};
    // Tilted toward a direction of its own, so a cone of radius 0 still fans out.
    const float theta = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * std::sqrt(_random.Value());
    const float phi = _random.Range(0.0f, kTwoPi);
    float sinTheta, cosTheta, sinPhi, cosPhi;
    PortableMath::SinCos(theta, &sinTheta, &cosTheta);
    PortableMath::SinCos(phi, &sinPhi, &cosPhi);
    dir = {sinTheta * cosPhi, cosTheta, sinTheta * sinPhi};
  } else {
    dir = _random.OnUnitSphere();
    offset = dir * (radius * scale * _random.Value());
  }
  // Directions follow the object's rotation, not its (possibly uneven) scale.
  const glm::quat rotation = glm::quat_cast(glm::mat3(
      glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])), glm::normalize(glm::vec3(world[2]))));
  if (space == ParticleSpace::World) {
    p.position = glm::vec3(world[3]) + rotation * offset;
    p.velocity = rotation * dir * speed;
  } else {
    // A local offset is already scaled but not rotated; WorldPosition adds only rotation and
    // translation, so scale is not applied twice.
    p.position = offset;
    p.velocity = dir * speed;
  }
  p.age = 0;
  // The lower bound keeps the division by lifetime in SizeOf and ColorOf defined.
  p.lifetime = std::max(0.01f, Draw(_random, lifetime));
  p.size = std::max(0.0f, Draw(_random, startSize)) * scale;
  p.color = Lerp(startColor, startColor2, _random.Value());
  p.spin = _random.Range(0.0f, kTwoPi);
  // Two draws, in this order on every compiler (the operands of * are not sequenced).
  const float spinSpeed = glm::radians(Draw(_random, startSpin));
  p.spinSpeed = spinSpeed * (_random.Value() < 0.5f ? -1.0f : 1.0f);
}

void ParticleSystem::Simulate(float seconds) {
  const Transform* t = transform();
  const float scale = std::abs(t->lossyScale().x);
  if (seconds > 0) {
    glm::vec3 down{0, -gravity * scale, 0};
    // Local velocities live in the object's frame, so world down is turned into it by the inverse
    // rotation.
    if (space == ParticleSpace::Local) down = glm::inverse(t->rotation()) * down;
    // Floored at zero so a long step cannot reverse the velocity: drag 2 keeps 0.8 of it over 0.1
    // s and nothing over 1 s.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (int i = 0; i < _count;) {
      Particle& p = _particles[size_t(i)];
      p.age += seconds;
      if (p.age >= p.lifetime) {  // swap-remove: order among particles does not matter
        p = _particles[size_t(--_count)];
        continue;
      }
      p.velocity = (p.velocity + down * seconds) * keep;
      p.position += p.velocity * seconds;
      p.spin += p.spinSpeed * seconds;
      ++i;
    }
  }
  if (!_playing) return;
  const glm::mat4& world = t->localToWorldMatrix();
  const int room = int(_particles.size());
  // Comes before the zero-time return below, so a pending burst still appears while scaled time
  // stands still.
  if (_burstPending) {
    _burstPending = false;
    for (int i = 0; i < burstCount && _count < room; ++i) EmitOne(world, scale);
  }
  if (seconds <= 0) return;
  const float cycle = std::max(duration, 0.01f);
  // A system that does not loop emits only for the part of the step inside its duration: with 0.1
  // s left, a 0.25 s step counts as 0.1 s.
  const float running = std::min(seconds, std::max(0.0f, cycle - _cycleTime));
  _emitCarry += std::max(0.0f, rate) * (loop ? seconds : running);
  // The fraction waits for the next step: rate 10 over 0.25 s adds 2.5, so two are emitted and 0.5
  // stays. A full pool still spends the carry, so no backlog pours out once room returns.
  while (_emitCarry >= 1) {
    _emitCarry -= 1;
    if (_count < room) EmitOne(world, scale);
  }
  _cycleTime += seconds;
  if (_cycleTime >= cycle) {
    if (loop) {
      // Keeping the overshoot holds the cycles in phase. A step spanning several cycles arms a
      // single burst, fired by the next Simulate.
      _cycleTime = std::fmod(_cycleTime, cycle);
      _burstPending = burstCount > 0;
    } else {
      _playing = false;
    }
  }
}

// Linear between birth and death: size 2 with sizeOverLife (1, 0) gives 1 at half the lifetime.
float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  const Color m = Lerp(colorOverLife, colorOverLife2, t);
  return {p.color.r * m.r, p.color.g * m.g, p.color.b * m.b, p.color.a * m.a};
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (space == ParticleSpace::World) return p.position;
  const Transform* t = transform();
  return t->position() + t->rotation() * p.position;
}

}  // namespace engine
