/*
 * Runs particle effects in a headless Runtime and checks what they emit, how particles move and
 * fade, and that seeded runs repeat. An effect starts as a JSON fragment, which becomes a template
 * in the world and then an object whose ParticleSystem the test holds. Bursts and rates emit only
 * as frames run, so a test can place or turn an object after spawning it and still affect its
 * first burst. Results are read from the system itself or, across all systems, from
 * ParticleSimulator::Current().
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSimulator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// An effect template with the given ParticleSystem fields (a JSON fragment).
std::string Effect(const std::string& fields) {
  // The fragment follows a comma inside the component's object, so it must hold at least one field
  // and have no outer braces or trailing comma.
  return R"({"name": "Fx", "components": [{"type": "ParticleSystem", )" + fields + "}]}";
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystem* Spawn(const std::string& fields, glm::vec3 at = {0, 0, 0}) {
    // The counter gives each template its own name, since one test may spawn several effects into
    // the same world.
    const Template* t = rt.world().AddTemplate("Fx" + std::to_string(count++), Effect(fields), "fx.json");
    GameObject* go = rt.world().Instantiate(*t);
    // The object is placed after it is instantiated but before any frame runs, so its first burst
    // already comes from here.
    go->transform()->setPosition(at);
    return go->GetComponent<ParticleSystem>();
  }
  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  int count = 0;
};

TEST_F(ParticleSystemTest, BurstsWhereAndAsLargeAsTheSpawnerLeftItThatFrame) {
  ParticleSystem* fx = Spawn(R"("burstCount": 10, "startSpeed": [0, 0], "startSize": [0.5, 0.5], "lifetime": [2, 2])");
  // A pool hands the effect out at the origin, then places and scales it, all in one frame.
  fx->transform()->setPosition({5, 1, -2});
  fx->transform()->setLocalScale(glm::vec3(3));
  EXPECT_EQ(fx->particleCount(), 0) << "nothing flies before the simulation step";
  rt.Frame();
  ASSERT_EQ(fx->particleCount(), 10);
  for (int i = 0; i < 10; ++i) {
    // With a start speed of zero the particles still sit where they were born, so this shows the
    // place the burst used.
    EXPECT_NEAR(glm::distance(fx->WorldPosition(fx->particle(i)), glm::vec3(5, 1, -2)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(fx->SizeOf(fx->particle(i)), 1.5f) << "start size times the object's scale";
  }
  // The simulator's count covers its systems together; this effect is the only one in the world.
  EXPECT_EQ(ParticleSimulator::Current()->particleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetimeAndFadeOverIt) {
  ParticleSystem* fx = Spawn(R"("burstCount": 5, "duration": 0.1, "lifetime": [0.5, 0.5], "startSize": [1, 1],
                                "sizeOverLife": [1, 0], "colorOverLife": [1, 1, 1, 1], "colorOverLife2": [1, 1, 1, 0])");
  rt.RunFor(0.25);
  ASSERT_EQ(fx->particleCount(), 5);
  const ParticleSystem::Particle& p = fx->particle(0);
  // Size runs from 1 to 0 over the 0.5 s lifetime, so at an age of 0.25 it is 0.5, and alpha does
  // the same. The particle's own age is used because it depends on how the run was cut into steps.
  EXPECT_NEAR(fx->SizeOf(p), 1 - p.age / 0.5f, 1e-5f);
  EXPECT_NEAR(fx->ColorOf(p).a, 1 - p.age / 0.5f, 1e-5f);
  EXPECT_FALSE(fx->isPlaying()) << "its 0.1 s cycle is over";
  EXPECT_TRUE(fx->isAlive()) << "its particles are not";
  // Brings the total to 0.55 s, past the 0.5 s lifetime of the burst.
  rt.RunFor(0.3);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isAlive());
}

TEST_F(ParticleSystemTest, RateBurstAndLoopEmitWhatTheirCycleOwes) {
  struct Case {
    const char* fields;
    double seconds;
    int expected;
    bool playing;
  };
  const Case cases[] = {
      {R"("rate": 50, "duration": 1)", 2.0, 50, false},                                     // one cycle's worth
      {R"("rate": 50, "duration": 1, "loop": true, "maxParticles": 200)", 2.0, 100, true},  // on and on
      {R"("burstCount": 3, "duration": 0.5, "loop": true)", 1.05, 9, true},                 // bursts at 0, 0.5, 1
      {R"("burstCount": 3, "rate": 10, "duration": 0.5)", 1.0, 8, false},                   // burst plus half a second
      {R"("burstCount": 20, "maxParticles": 8, "duration": 0.05)", 0.1, 8, false},  // a full pool drops the rest
      {R"("burstCount": 5, "playOnAwake": false)", 0.5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // A lifetime of 10 s outlasts the longest case, so no particle dies during it and the count
    // equals what was emitted.
    ParticleSystem* fx = Spawn(std::string(c.fields) + R"(, "lifetime": [10, 10])");
    rt.RunFor(c.seconds);
    // One particle of tolerance covers where the frame steps fall against the end of the cycle.
    EXPECT_NEAR(fx->particleCount(), c.expected, 1);
    EXPECT_EQ(fx->isPlaying(), c.playing);
    fx->Stop();
    const int stopped = fx->particleCount();
    rt.RunFor(0.5);
    EXPECT_EQ(fx->particleCount(), stopped) << "Stop ends emission, the particles live on";
    fx->Emit(2);
    // With a pool of 8 already full, min(8 + 2, 8) leaves 8. The effect that never played goes
    // from 0 to 2, so Emit works without playing.
    EXPECT_EQ(fx->particleCount(), std::min(stopped + 2, fx->maxParticles)) << "Emit adds at once";
    fx->Clear();
    EXPECT_EQ(fx->particleCount(), 0);
  }
}

TEST_F(ParticleSystemTest, GravityPullsDownAndLocalParticlesRideWithTheirObject) {
  ParticleSystem* world = Spawn(R"("burstCount": 4, "startSpeed": [0, 0], "gravity": 10, "lifetime": [5, 5])");
  ParticleSystem* local = Spawn(R"("burstCount": 4, "startSpeed": [0, 0], "space": "Local", "lifetime": [5, 5])");
  rt.RunFor(1.0);
  ASSERT_EQ(world->particleCount(), 4);
  // Half of 10 times 1 squared is 5; the tolerance allows for integrating in steps.
  EXPECT_NEAR(world->particle(0).position.y, -5, 0.2f) << "half g t squared";
  EXPECT_LT(world->particle(0).velocity.y, -9.5f);

  world->transform()->setPosition({3, 0, 0});
  local->transform()->setPosition({3, 0, 0});
  rt.Frame();
  // Gravity acts along y only, so x stays at the 0 where the particles were born.
  EXPECT_NEAR(world->WorldPosition(world->particle(0)).x, 0, 1e-4f) << "world particles stay behind";
  EXPECT_NEAR(local->WorldPosition(local->particle(0)).x, 3, 1e-4f) << "local ones come along";
}

TEST_F(ParticleSystemTest, ConeSprayFollowsTheObjectsUpAndSphereFliesOut) {
  // Tipped 90 degrees forward, the cone's up points along +z.
  ParticleSystem* cone = Spawn(R"("burstCount": 30, "shape": "Cone", "coneAngle": 20, "startSpeed": [2, 2])");
  // Must come before the first frame, because the burst takes its directions from the rotation the
  // object has then.
  cone->transform()->setLocalEulerAngles({90, 0, 0});
  ParticleSystem* sphere = Spawn(R"("burstCount": 30, "radius": 1, "startSpeed": [2, 2])", {10, 0, 0});
  rt.Frame();
  const glm::vec3 up = cone->transform()->up();
  for (int i = 0; i < cone->particleCount(); ++i) {
    const glm::vec3 v = cone->particle(i).velocity;
    EXPECT_NEAR(glm::length(v), 2, 1e-4f);
    // The cone angle is measured from the axis to the edge, so the dot product with up may not
    // fall below cos 20 degrees, about 0.94.
    EXPECT_GE(glm::dot(glm::normalize(v), up), std::cos(glm::radians(20.0f)) - 1e-4f);
  }
  for (int i = 0; i < sphere->particleCount(); ++i) {
    const ParticleSystem::Particle& p = sphere->particle(i);
    const glm::vec3 out = p.position - glm::vec3(10, 0, 0);
    // Particles start within radius 1 and may already have flown for the frame; at speed 2 the
    // extra 0.1 covers 0.05 s.
    EXPECT_LE(glm::length(out), 1 + 0.1f);
    // Close to the centre the offset is too short to give a reliable direction, and a zero offset
    // cannot be normalized.
    if (glm::length(out) > 0.05f) {
      EXPECT_GT(glm::dot(glm::normalize(out), glm::normalize(p.velocity)), 0.99f);
    }
  }
}

// What one run of a fixed scene produces: particle positions and the game's next random draw.
struct RunResult {
  std::vector<glm::vec3> positions;
  uint64_t nextGameDraw = 0;
};
// Each call builds its own Runtime and copies the results out before that Runtime is destroyed, so
// runs can be compared afterwards.
RunResult RunEffect(uint64_t seed, bool withEffect) {
  Runtime rt({.headless = true, .seed = seed, .assetsDir = DefaultAssetsDir()});
  RunResult out;
  if (withEffect) {
    const Template* t = rt.world().AddTemplate(
        "Spray", Effect(R"("rate": 40, "burstCount": 8, "loop": true, "radius": 0.5, "startSpeed": [1, 3],
                           "gravity": 4, "shape": "Cone", "coneAngle": 40)"),
        "spray.json");
    rt.world().Instantiate(*t);
    rt.world().Instantiate(*t)->transform()->setPosition({2, 0, 0});
  }
  rt.RunFrames(30);
  for (ParticleSystem* s : ParticleSimulator::Current()->systems())
    for (int i = 0; i < s->particleCount(); ++i) out.positions.push_back(s->particle(i).position);
  // Drawn after all 30 frames: had an effect taken even one number from the global generator, this
  // value would come from a later place in the sequence.
  out.nextGameDraw = Random::Global().Next();
  return out;
}

TEST(ParticleSystemRunTest, ASeededRunReplaysExactlyAndLeavesTheGamesDrawsAlone) {
  const RunResult a = RunEffect(7, true), b = RunEffect(7, true), c = RunEffect(8, true);
  ASSERT_FALSE(a.positions.empty());
  // Compared without tolerance, so a replay must match in every coordinate, in the number of
  // particles and in the order of the systems.
  EXPECT_EQ(a.positions, b.positions) << "same seed, same sprays";
  EXPECT_NE(a.positions, c.positions) << "another seed, other sprays";
  EXPECT_EQ(a.nextGameDraw, RunEffect(7, false).nextGameDraw) << "effects draw from their own generators";
}

TEST_F(ParticleSystemTest, AnOversizedPoolIsNamedAndClamped) {
  Log::SetEcho(false);
  Log::Capture log;
  ParticleSystem* fx = Spawn(R"("maxParticles": -3, "burstCount": 4)");
  rt.Frame();
  Log::SetEcho(true);
  // The quote is left open after the name's start, so the check holds whatever follows "Fx" in the
  // object's name.
  EXPECT_TRUE(log.contains("ParticleSystem on 'Fx")) << log.text();
  EXPECT_TRUE(log.contains("'maxParticles'")) << log.text();
  // The negative size is clamped to 0, so all 4 particles of the burst are dropped.
  EXPECT_EQ(fx->particleCount(), 0) << "an empty pool emits nothing, and nothing breaks";
}

}  // namespace
}  // namespace engine
