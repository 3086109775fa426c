// Cost of drawing a race: about 250 objects (islands of boxes, four racers of ten parts, thirty
// coins, crossings of ice and lava, water, trees) seen from behind the player, with the real
// renderer in a hidden window. Reports draw calls and heap allocations per frame; skipped without
// a display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldFrame.h"
#include "engine/text/TextMesh.h"

#include "bench/AllocCounter.h"

namespace {
using namespace engine;

GameObject* Part(World& world, const char* name, const char* mesh, const char* material, Color color,
                 glm::vec3 position, glm::vec3 scale, Transform* parent = nullptr, glm::vec3 euler = {0, 0, 0}) {
  GameObject* go = world.CreateObject(name, parent);
  go->transform()->setLocalPosition(position);
  go->transform()->setLocalEulerAngles(euler);
  go->transform()->setLocalScale(scale);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = material;
  r->color = color;
  return go;
}

struct RaceScene {
  std::vector<Transform*> racers;
  std::vector<Transform*> coins;
  Transform* camera = nullptr;
};

// Lanes run along +z; each island is a slab of snow blocks with rocks, trees and fences.
RaceScene BuildRace(World& world) {
  RaceScene scene;
  GameObject* cam = world.CreateObject("Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>()->fieldOfView = 55;
  scene.camera = cam->transform();
  GameObject* sun = world.CreateObject("Sun");
  sun->transform()->setLocalEulerAngles({50, 35, 0});
  sun->AddComponent<Light>();
  world.CreateObject("Sky")->AddComponent<Sky>()->material = "Sky_Day";

  Part(world, "Water", "Plane", "Water", Color::White(), {0, -1.2f, 60}, {300, 1, 300});
  const Color laneColors[4] = {
      {0.25f, 0.55f, 1.0f, 1}, {1.0f, 0.35f, 0.35f, 1}, {0.35f, 0.85f, 0.4f, 1}, {1.0f, 0.75f, 0.2f, 1}};
  for (int island = 0; island < 4; ++island) {
    const float z = float(island) * 26.0f;
    for (int i = 0; i < 24; ++i)  // slab of blocks
      Part(world, "Block", i % 3 ? "Cube" : "RoundedCube", i % 4 ? "Snow" : "Stone", Color::White(),
           {float(i % 6) * 3.0f - 7.5f, -0.6f, z + float(i / 6) * 3.0f - 4.5f}, {3.0f, 1.2f, 3.0f});
    for (int i = 0; i < 6; ++i) {  // trees: trunk and crown
      const float x = (i % 2 ? 9.5f : -9.5f), tz = z + float(i / 2) * 3.5f - 3.5f;
      Part(world, "Trunk", "Cylinder", "Wood", Color::White(), {x, 0.5f, tz}, {0.4f, 1.0f, 0.4f});
      Part(world, "Crown", "Cone", "Grass", Color::White(), {x, 2.0f, tz}, {1.8f, 2.2f, 1.8f});
    }
    for (int i = 0; i < 4; ++i)
      Part(world, "Rock", "SphereFlat", "Stone", Color::White(), {float(i) * 4.0f - 6.0f, 0.1f, z + 5.5f},
           {0.9f, 0.6f, 0.8f});
    if (island < 3)  // crossings to the next island, one per lane
      for (int lane = 0; lane < 4; ++lane)
        Part(world, "Bridge", "Cube", island == 1 ? "Lava" : "Ice", Color::White(),
             {float(lane) * 3.0f - 4.5f, -0.4f, z + 13.0f}, {2.2f, 0.4f, 17.0f});
  }
  for (int lane = 0; lane < 4; ++lane) {  // racers: ten parts each
    GameObject* root = world.CreateObject("Racer");
    root->transform()->setPosition({float(lane) * 3.0f - 4.5f, 0, 2.0f});
    Transform* t = root->transform();
    const Color c = laneColors[lane];
    auto* body = Part(world, "Body", "Capsule", "Plastic", c, {0, 0.75f, 0}, {1.0f, 0.9f, 1.0f}, t);
    body->GetComponent<MeshRenderer>()->castShadow = true;
    Part(world, "Head", "Sphere", "Plastic", {1, 0.85f, 0.7f, 1}, {0, 1.45f, 0}, {0.5f, 0.5f, 0.5f}, t);
    Part(world, "Hat", "Cone", "Plastic", c, {0, 1.8f, 0}, {0.45f, 0.35f, 0.45f}, t);
    Part(world, "ArmL", "Capsule", "Plastic", c, {-0.32f, 0.85f, 0}, {0.5f, 0.5f, 0.5f}, t, {0, 0, 20});
    Part(world, "ArmR", "Capsule", "Plastic", c, {0.32f, 0.85f, 0}, {0.5f, 0.5f, 0.5f}, t, {0, 0, -20});
    Part(world, "LegL", "Capsule", "Plastic", {0.25f, 0.25f, 0.35f, 1}, {-0.12f, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, t);
    Part(world, "LegR", "Capsule", "Plastic", {0.25f, 0.25f, 0.35f, 1}, {0.12f, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, t);
    Part(world, "Scarf", "Torus", "Plastic", {1, 1, 1, 1}, {0, 1.2f, 0}, {0.5f, 0.6f, 0.5f}, t);
    auto* ball = Part(world, "Snowball", "Sphere", "Snow", Color::White(), {0, 0.6f, 1.1f}, {1.2f, 1.2f, 1.2f}, t);
    ball->GetComponent<MeshRenderer>()->castShadow = true;
    Part(world, "Flag", "Quad", "Flag", c, {0, 2.4f, -0.3f}, {0.5f, 0.35f, 1}, t);
    scene.racers.push_back(t);
  }
  for (int i = 0; i < 30; ++i) {
    auto* coin =
        Part(world, "Coin", "Cylinder", "Coin", Color::White(),
             {float(i % 6) * 2.4f - 6.0f, 0.7f, 8.0f + float(i / 6) * 2.5f}, {0.7f, 0.12f, 0.7f}, nullptr, {90, 0, 0});
    scene.coins.push_back(coin->transform());
  }
  return scene;
}

void Animate(RaceScene& scene, float t) {
  for (size_t i = 0; i < scene.racers.size(); ++i) {
    glm::vec3 p = scene.racers[i]->position();
    p.z = 2.0f + std::fmod(t * (3.0f + float(i) * 0.2f), 30.0f);
    scene.racers[i]->setPosition(p);
  }
  for (Transform* coin : scene.coins) coin->setLocalEulerAngles({90, t * 120.0f, 0});
  const glm::vec3 player = scene.racers[0]->position();
  scene.camera->setPosition({0, 9.0f, player.z - 10.0f});
  scene.camera->setLocalEulerAngles({35, 0, 0});
}

void BM_RenderRace(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  const auto aa = Antialiasing(state.range(2));
  Log::SetEcho(false);
  Runtime rt({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
  Window* window = CreateWindowModule(rt, {.width = width, .height = height, .hidden = true, .antialiasing = aa});
  Log::SetEcho(true);
  if (!window) {
    state.SkipWithError("no display for OpenGL (run under xvfb-run)");
    return;
  }
  window->renderer().SetGroundProbe({});  // no colliders here: blobs at each racer's feet
  RaceScene scene = BuildRace(rt.world());
  Animate(scene, 0);
  rt.Frame();
  // Warm up over one whole lap of the animation, so every mesh, material, buffer and every
  // state the driver compiles code for has been met before the timing starts.
  for (int i = 0; i <= 120; ++i) {
    Animate(scene, float(i) / 12.0f);
    window->RenderNow();
  }
  Animate(scene, 0);
  if (const char* dir = std::getenv("KELVORA_BENCH_PNG")) {
    std::vector<uint8_t> rgba;
    window->Capture(rgba);
    Screenshot::SavePng(std::string(dir) + "/race-" + std::to_string(width) + "x" + std::to_string(height) + "-aa" +
                            std::to_string(int(aa)) + ".png",
                        width, height, rgba);
  }

  bench::AllocCounter allocations;
  int64_t frames = 0;
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    Animate(scene, t);
    window->RenderNow();
    ++frames;
  }
  const uint64_t allocs = allocations.count();  // before the counters below allocate their names
  const RenderStats& stats = window->renderer().stats();
  state.counters["objects"] = double(window->renderer().objectsSeen());
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["allocs_per_frame"] = double(allocs) / double(std::max<int64_t>(frames, 1));
  state.counters["shadow_blobs"] = stats.shadowBlobs;
}
// The race's effects: a furrow behind each racer's ball, a name over each racer, three snow
// sprays and a spark fountain that each keep about 50 particles alive (200 in all, two materials).
void AddEffects(World& world, RaceScene& scene) {
  for (size_t i = 0; i < scene.racers.size(); ++i) {
    GameObject* furrow = world.CreateObject("Trail", scene.racers[i]);
    furrow->transform()->setLocalPosition({0, 0, 1.1f});
    auto* trail = furrow->AddComponent<TrailRenderer>();
    trail->width = 0.9f;
    trail->material = "Snow_Shadow";
    GameObject* name = world.CreateObject("Name", scene.racers[i]);
    name->transform()->setLocalPosition({0, 2.9f, 0});
    auto* label = name->AddComponent<TextMesh>();
    label->text = "Racer " + std::to_string(i + 1);
    label->font = "DejaVuSans-Bold";

    GameObject* spray = world.CreateObject("Spray", scene.racers[i]);
    spray->SetActive(false);  // fields first: the pool is sized when the system wakes
    spray->transform()->setLocalPosition({0, 0.3f, 1.1f});
    auto* ps = spray->AddComponent<ParticleSystem>();
    ps->maxParticles = 50;
    ps->rate = 50;
    ps->loop = true;
    ps->lifetime = {1, 1};
    ps->shape = ParticleShape::Cone;
    ps->coneAngle = 40;
    ps->radius = 0.5f;
    ps->gravity = 6;
    ps->startSpeed = {1.5f, 3};
    ps->startSize = {0.12f, 0.25f};
    const bool sparks = i == 3;
    ps->material = sparks ? "Glow" : "Snow";
    ps->sprite = sparks ? ParticleSprite::Spark : ParticleSprite::Ball;
    spray->SetActive(true);
  }
}

// The race with its effects, as a frame of the game draws it: trails record and particles move
// (the LateUpdate and Animation moments of the frame), then the frame is drawn and finished.
// The last argument switches the effects off, for the difference.
void BM_RenderRaceEffects(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  const bool effects = state.range(2) != 0;
  Log::SetEcho(false);
  Runtime rt({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
  Window* window = CreateWindowModule(rt, {.width = width, .height = height, .hidden = true});
  Log::SetEcho(true);
  if (!window) {
    state.SkipWithError("no display for OpenGL (run under xvfb-run)");
    return;
  }
  window->renderer().SetGroundProbe({});
  RaceScene scene = BuildRace(rt.world());
  if (effects) AddEffects(rt.world(), scene);
  TimeState& time = rt.time();
  float t = 0;
  auto step = [&] {
    t += 1.0f / 60.0f;
    time.deltaTime = 1.0f / 60.0f;
    time.time += 1.0 / 60.0;
    Animate(scene, t);
    engine::WorldFrame::RunLateUpdate(rt.world());
    rt.RunPhase(FramePhase::Animation);
    window->RenderNow();
  };
  rt.Frame();
  for (int i = 0; i <= 120; ++i) step();  // a lap to warm up, and the sprays reach their 200
  if (const char* dir = std::getenv("KELVORA_BENCH_PNG")) {
    std::vector<uint8_t> rgba;
    window->Capture(rgba);
    Screenshot::SavePng(std::string(dir) + "/race-" + std::to_string(width) + "x" + std::to_string(height) +
                            (effects ? "-effects.png" : "-no-effects.png"),
                        width, height, rgba);
  }

  bench::AllocCounter allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  const uint64_t allocs = allocations.count();
  const RenderStats& stats = window->renderer().stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["scene_draw_calls"] = stats.sceneDrawCalls();
  state.counters["trails"] = stats.trails;
  state.counters["particles"] = stats.particles;
  state.counters["labels"] = stats.labels;
  state.counters["allocs_per_frame"] = double(allocs) / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_RenderRaceEffects)
    ->ArgNames({"w", "h", "fx"})
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The last argument is the antialiasing: 1 none, 2 edge smoothing (what a software rasterizer
// gets by default), 3 4x multisampling (what a graphics card gets).
BENCHMARK(BM_RenderRace)
    ->ArgNames({"w", "h", "aa"})
    ->Args({540, 960, int(Antialiasing::SmoothEdges)})
    ->Args({540, 960, int(Antialiasing::None)})
    ->Args({540, 960, int(Antialiasing::Multisample)})
    ->Args({1080, 1920, int(Antialiasing::SmoothEdges)})
    ->Args({1080, 1920, int(Antialiasing::None)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
