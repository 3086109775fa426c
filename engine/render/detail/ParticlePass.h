#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DynamicVertexBuffer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderPass.h"
#include "engine/render/detail/PassLighting.h"

namespace engine {

class MaterialLibrary;
struct Material;

// Draws the live particles of every enabled ParticleSystem as camera-facing quads, after the
// see-through meshes: soft puffs and sun-shaded balls lit and fogged like the scene, sparks
// stretched along their flight. Particles are sorted far to near and drawn with one instanced
// call per material; additive and covering particles share that call (premultiplied blending).
// Instance list and GPU buffer keep their size from frame to frame.
class ParticlePass final : public RenderPass {
 public:
  explicit ParticlePass(MaterialLibrary& materials);
  ~ParticlePass() override;
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  int queue() const override { return RenderQueue::Transparent + 100; }
  void Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) override;
  void Warm(const RenderView& view, RenderStats& stats) override;

 private:
  struct Instance {
    float position[3];
    float size;
    float color[4];  // straight alpha
    float velocity[3];
    float spin;
    float sprite;  // ParticleSprite
    float additive;
    float pad[2];
  };
  struct Item {
    float depth;
    uint32_t material;
    uint32_t instance;
  };
  struct Run {
    uint32_t first, count, material;
  };

  void Submit(const RenderView& view, RenderStats& stats);

  MaterialLibrary& _materials;
  GlProgram _program;
  PassLighting _lighting;
  int _uViewProj = -1, _uCameraPos = -1, _uRight = -1, _uUp = -1, _uMatColor = -1, _uUnlit = -1;
  DynamicVertexBuffer _buffer;
  std::vector<const Material*> _frameMaterials;
  std::vector<Instance> _unsorted;
  std::vector<Item> _items;
  std::vector<Instance> _instances;
  std::vector<Run> _runs;
};

}  // namespace engine
