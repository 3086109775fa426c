#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// Where new particles start, around the object's position.
enum class ParticleShape : uint8_t {
  Sphere,  // anywhere within `radius`, flying straight out from the centre
  Cone,    // from a disc of `radius` facing the object's up (+y), within `coneAngle` of it
};

// Which frame the particles live in once emitted.
enum class ParticleSpace : uint8_t {
  World,  // left behind where they were born (smoke, sprays)
  Local,  // carried along with the object (a glow around something moving)
};

// How one particle is painted on its camera-facing quad.
enum class ParticleSprite : uint8_t {
  Soft,   // a soft round puff, brightest in the middle (smoke, glows)
  Ball,   // a solid little ball shaded by the sun (snow chunks, confetti)
  Spark,  // a bright streak stretched along its velocity (fireworks)
};

// A small pool of short-lived sprites: bursts, sprays, puffs and sparks. The pool holds at most
// `maxParticles`, allocated when the component is created; emitting into a full pool drops the
// new particles, so no frame allocates.
//
// Playing: Play() starts a cycle of `duration` seconds that emits `burstCount` at once and
// `rate` per second while it runs; with `loop` cycles repeat, burst and all. The burst of
// Play() (and of playOnAwake, which plays each time the object is enabled, so pooled effects
// replay when they are spawned again) goes out at the next simulation step, after the spawner
// has placed and scaled the object in the same frame.
//
// The particles advance in scaled time at the engine's Animation moment (after LateUpdate, so
// emitters have reached their place for the frame), headless too. Every size, speed, radius and
// gravity is multiplied by the object's world scale (x), so scaling an effect's object scales
// the whole effect. Draws come from a generator of the system's own, seeded from the run's seed
// and the order in which systems were created, so a run replays exactly and effects never
// disturb the game's own random draws.
class ParticleSystem : public Component {
 public:
  // One live particle, as the renderer reads it. Positions are world metres (Local space: the
  // object's local frame, before its scale).
  struct Particle {
    glm::vec3 position{0};
    glm::vec3 velocity{0};
    float age = 0;            // seconds since birth
    float lifetime = 1;       // seconds it lives
    float size = 0.2f;        // metres across at birth, scale applied
    Color color{1, 1, 1, 1};  // at birth; colour over life multiplies it
    float spin = 0;           // radians; turns the sprite on screen
    float spinSpeed = 0;      // radians per second
  };

  // Emission.
  int maxParticles = 64;    // pool size; read when the component is created
  int burstCount = 0;       // emitted at the start of each cycle
  float rate = 0;           // particles per second while a cycle runs
  float duration = 1;       // seconds of one cycle
  bool loop = false;        // cycles repeat until Stop()
  bool playOnAwake = true;  // play each time the object is enabled
  ParticleSpace space = ParticleSpace::World;
  ParticleShape shape = ParticleShape::Sphere;
  float radius = 0;      // metres: sphere radius, or cone base radius
  float coneAngle = 25;  // degrees from the up axis (Cone)

  // Each particle at birth: a uniform draw between the two ends of each range.
  glm::vec2 lifetime{0.6f, 1.0f};   // seconds
  glm::vec2 startSpeed{1, 2};       // metres per second
  glm::vec2 startSize{0.2f, 0.3f};  // metres across
  glm::vec2 startSpin{0, 0};        // degrees per second (either way)
  Color startColor{1, 1, 1, 1};     // birth colour blends between these two
  Color startColor2{1, 1, 1, 1};

  // Over life (from birth to death, linear).
  float gravity = 0;                 // metres per second squared, downward (negative: rises)
  float drag = 0;                    // fraction of the speed lost per second
  glm::vec2 sizeOverLife{1, 1};      // size multiplier at birth and at death
  Color colorOverLife{1, 1, 1, 1};   // colour multiplier at birth ...
  Color colorOverLife2{1, 1, 1, 0};  // ... and at death (fading out by default)

  // Look.
  std::string material;  // colour (and unlit) from assets/materials/; empty: plain
  ParticleSprite sprite = ParticleSprite::Soft;
  bool additive = false;  // adds light instead of covering (sparks, glows)

  static void reflect(Reflector& r);

  // Starts a cycle (again, from its burst) and keeps the particles already flying.
  void Play();
  // Ends emission; live particles finish their lives.
  void Stop();
  // Stops and removes every particle at once.
  void Clear();
  // Emits n particles now, at the object's current pose (beyond the pool's room they are dropped).
  void Emit(int n);
  // One simulation step of `seconds`: ages and moves the particles, then emits what the cycle
  // owes. The simulation module calls it each frame.
  void Simulate(float seconds);

  bool isPlaying() const { return _playing; }
  // Still playing, or particles still alive.
  bool isAlive() const { return _playing || _count > 0; }
  int particleCount() const { return _count; }
  const Particle& particle(int index) const { return _particles[size_t(index)]; }
  // Particle size and colour at its age, after the over-life curves.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  // World position of a particle (resolves Local space).
  glm::vec3 WorldPosition(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulator;
  void EmitOne(const glm::mat4& world, float scale);

  std::vector<Particle> _particles;  // maxParticles slots; the first _count are alive
  int _count = 0;
  bool _playing = false;
  bool _burstPending = false;  // the cycle's burst goes out at the next step
  float _cycleTime = 0;        // seconds into the current cycle
  float _emitCarry = 0;        // fractional particles owed by the rate
  Random _random;
  bool _seeded = false;
  int _simulatorIndex = -1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, "Sphere", "Cone");
ENGINE_ENUM_NAMES(engine::ParticleSpace, "World", "Local");
ENGINE_ENUM_NAMES(engine::ParticleSprite, "Soft", "Ball", "Spark");
