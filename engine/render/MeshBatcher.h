#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderView.h"

namespace engine {

class MaterialLibrary;
class MeshRenderer;
struct Material;

// Something that wants a blob on the ground: the bottom centre of its bounds and a radius.
struct ShadowCaster {
  glm::vec3 base{0};
  float radius = 0.5f;
  float height = 1;  // of the bounds, metres
};

// Draws every visible MeshRenderer of the world. Once per frame it reads the objects (matrices,
// colours, bounds); per camera it culls against the view, sorts by material and mesh, uploads
// one instance buffer and issues one instanced draw per run of equal mesh, material and
// winding. See-through materials are drawn after, farthest first.
class MeshBatcher {
 public:
  explicit MeshBatcher(MaterialLibrary& materials);
  ~MeshBatcher();
  MeshBatcher(const MeshBatcher&) = delete;
  MeshBatcher& operator=(const MeshBatcher&) = delete;

  // Reads this frame's enabled, visible renderers (found by the caller in one sweep of the world).
  void Collect(const std::vector<MeshRenderer*>& renderers);
  void Prepare(const RenderView& view);
  void DrawOpaque(const RenderView& view, RenderStats& stats);
  void DrawTransparent(const RenderView& view, RenderStats& stats);
  // Plain lit surfaces lit per corner instead of per pixel (a software rasterizer's choice).
  void SetVertexLighting(bool on);
  bool vertexLighting() const { return _vertexLighting; }
  // Program variants times opaque and see-through, each a step of the loading screen's warm-up.
  static constexpr int kWarmSteps = 16;
  // Builds variant `step / 2` and draws one cube of no size with it, opaque or see-through
  // (`step % 2`), in that queue's state, so the driver compiles it now (see RenderPass::Warm).
  void Warm(int step, const RenderView& view, RenderStats& stats);

  // Builds and uploads built-in shape `name` ahead of its first draw (the loading screen does
  // this for every shape). Its slot is still given on first use, so what is drawn, and in which
  // order, does not depend on what was prepared. False for an unknown name.
  bool PrepareMesh(std::string_view name);

  const std::vector<ShadowCaster>& shadowCasters() const { return _casters; }
  size_t collectedCount() const { return _objects.size(); }

 private:
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    glm::vec3 boundsMin{0}, boundsMax{0};
  };
  struct Object {  // one mesh renderer this frame
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    glm::vec3 centre;  // world bounding sphere
    float radius;
    uint32_t mesh, material;
    bool mirrored, transparent;
  };
  struct Item {
    uint64_t key;
    uint32_t object;
  };
  struct Run {
    uint32_t first, count, mesh, material;
    bool mirrored;
  };
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
  };

  struct Uniforms {
    int viewProj, cameraPos, time, sunDir, sunColor, skyAmbient, groundAmbient, fogColor, fog, emissive, gloss, alpha,
        wobble, pulse;
  };
  // One compiled program per surface style, lit or unlit; built on first use.
  struct Variant {
    bool built = false;
    GlProgram program;
    Uniforms u{};
    uint64_t viewSerial = 0;  // the view whose uniforms it holds
  };

  uint32_t meshSlot(std::string_view name, std::string_view ownerName);
  static bool Upload(std::string_view name, GpuMesh& out);
  static void Release(GpuMesh& mesh);
  uint32_t materialSlot(std::string_view name);
  Variant& variant(const Material& material);
  void DrawRuns(const std::vector<Run>& runs, const RenderView& view, RenderStats& stats);
  void SetFrameUniforms(Variant& v, const RenderView& view);

  MaterialLibrary& _materials;
  Variant _variants[8];
  uint64_t _viewSerial = 0;
  bool _vertexLighting = false;
  uint32_t _instanceBuffer = 0;
  size_t _instanceCapacity = 0;
  std::vector<GpuMesh> _meshes;
  std::map<std::string, uint32_t, std::less<>> _meshSlots;
  std::map<std::string, GpuMesh, std::less<>> _preparedMeshes;  // uploaded, no slot yet
  std::vector<const Material*> _materialList;
  std::map<std::string, uint32_t, std::less<>> _materialSlots;

  std::vector<Object> _objects;
  std::vector<ShadowCaster> _casters;
  std::vector<Item> _items;
  std::vector<Instance> _instances;
  std::vector<Run> _opaqueRuns, _transparentRuns;
};

}  // namespace engine
