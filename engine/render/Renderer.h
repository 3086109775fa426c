#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlobShadows.h"
#include "engine/render/EdgeSmoother.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SkyPainter.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"

namespace engine {

class Runtime;
class Component;
class Camera;
class Light;
class Sky;
class RenderTarget;
class Font;

// The forward renderer: draws a runtime's world through each enabled camera (in depth order,
// into its viewport), then the interface of every UiDrawSource module on top, in module order. Needs a
// current OpenGL 3.3 core context for its whole life; the window module owns one.
class Renderer {
 public:
  explicit Renderer(std::string assetsDir);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A whole frame into `target`: the scene (at the target's scene size, which a render scale
  // may make smaller than the output), then (when multisampled) its resolve or (when
  // `smoothEdges`) the edge-smoothing pass into the output, then the interface over it at full
  // size, so text and shapes stay crisp.
  void RenderFrame(Runtime& runtime, RenderTarget& target, bool smoothEdges);
  // The parts, into the bound framebuffer of width x height pixels. RenderScene starts the
  // frame's statistics; RenderInterface adds to them.
  void RenderScene(Runtime& runtime, int width, int height);
  void RenderInterface(Runtime& runtime, int width, int height);

  // One step of warming the programs and states the scene draws with (see RenderPass::Warm),
  // drawn into a corner of `target`'s scene buffer before a frame; then, one step a frame, of
  // preparing what a level meets first: every material file read, every built-in shape built
  // and uploaded, and the glyphs queued with Font::Prepare rasterized a few at a time (their
  // atlases uploaded). The window takes a step a frame while the loading screen shows. False
  // when there was nothing left to do.
  bool WarmStep(RenderTarget& target);
  bool warm() const { return _warmStep >= warmSteps(); }
  // Warm, and every material file and built-in shape prepared (queued glyphs aside).
  bool prepared() const;
  // Glyphs rasterized per preparation step (about 0.4 ms each at the atlas's 48 px on a loaded
  // machine), so a loading-screen frame stays well inside its budget.
  static constexpr int kGlyphsPerStep = 4;

  // Cheaper shading where a software rasterizer pays most: plain surfaces lit per corner.
  void SetSoftwareRasterizer(bool software) { _batcher.SetVertexLighting(software); }

  const RenderStats& stats() const { return _stats; }
  size_t objectsSeen() const { return _meshRenderers.size(); }
  MaterialLibrary& materials() { return _materials; }
  const SceneLighting& lighting() const { return _lighting; }

  // Extension passes (trails, particles), drawn in each camera at their queue.
  void AddPass(std::unique_ptr<RenderPass> pass);
  // Where blob shadows land: by default a ray down through the physics world (no collider
  // below, no blob); an empty probe puts every blob at its object's base.
  void SetGroundProbe(GroundProbe probe) { _shadows.SetGroundProbe(std::move(probe)); }

 private:
  void Gather(Runtime& runtime);
  void ResolveLighting();
  void DrawCamera(const Camera& camera, Runtime& runtime, int width, int height);
  void RunPasses(int fromQueue, int toQueue, const RenderView& view, Runtime& runtime);
  int warmSteps() const { return MeshBatcher::kWarmSteps + 3 + int(_passes.size()); }
  bool PrepareStep();

  MaterialLibrary _materials;
  // Font atlases and pictures of the interface and the scene's labels: one texture each.
  TextureCache _textures;
  MeshBatcher _batcher;
  SkyPainter _sky;
  BlobShadows _shadows;
  UiRenderer _ui;
  EdgeSmoother _smoother;
  std::vector<std::unique_ptr<RenderPass>> _passes;
  RenderStats _stats;
  SceneLighting _lighting;

  std::vector<Component*> _components;
  std::vector<Camera*> _cameras;
  std::vector<MeshRenderer*> _meshRenderers;
  const Light* _light = nullptr;
  const Sky* _skyComponent = nullptr;
  int _warmStep = 0;
  int _prepareStep = 0;
  std::vector<const Font*> _preparedFonts;  // whose atlas the last step grew
};

}  // namespace engine
