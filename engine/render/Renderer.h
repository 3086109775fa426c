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
  // size, so text and shapes stay crisp. What the interface's solid rectangles hide is not
  // drawn: rows under a full-width banner, the whole scene under a full-screen panel.
  // With `throughCover`, a scene a full-screen panel hides is drawn all the same, under the
  // panel: a frame that costs what a frame of that scene costs, for measuring it.
  void RenderFrame(Runtime& runtime, RenderTarget& target, bool smoothEdges, bool throughCover = false);
  // The parts, into the bound framebuffer of width x height pixels. RenderScene starts the
  // frame's statistics and draws only rows [fromRow, toRow) (counted from the bottom);
  // RenderInterface adds to them.
  void RenderScene(Runtime& runtime, int width, int height, int fromRow = 0, int toRow = 1 << 30);
  void RenderInterface(Runtime& runtime, int width, int height);

  // One step of warming the programs and states the scene draws with (see RenderPass::Warm),
  // drawn into a corner of `target`'s scene buffer before a frame; then, one step a frame, of
  // preparing what a level meets first: every material file read, every built-in shape built
  // and uploaded, and the glyphs queued with Font::Prepare rasterized a few at a time (their
  // atlases uploaded). The window takes a step a frame while the loading screen shows. False
  // when there was nothing left to do.
  bool WarmStep(RenderTarget& target);
  bool warm() const { return _warmStep >= warmSteps(); }
  // Once, on the loading screen: the edge smoothing into the output and into the scaled scene's
  // picture (two pixel formats when the output is the window's own buffer) and the stretch's
  // copies, one pixel each, so the first frame drawn at a scale under 1 compiles nothing.
  void WarmOutput(RenderTarget& target, bool smoothEdges);
  // Warm, and every material file and built-in shape prepared (queued glyphs aside).
  bool prepared() const;
  // Glyphs rasterized per preparation step (about 0.4 ms each at the atlas's 48 px on a loaded
  // machine), so a loading-screen frame stays well inside its budget.
  static constexpr int kGlyphsPerStep = 4;

  // Cheaper shading where a software rasterizer pays most: plain surfaces lit per corner.
  void SetSoftwareRasterizer(bool software) { _batcher.SetVertexLighting(software); }

  // Whether the last frame's interface covered the whole screen (its scene was not drawn).
  bool sceneCovered() const { return _uiCover.screen; }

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
  // Builds every interface source's list for the frame and finds what they hide.
  void BuildInterface(Runtime& runtime, int width, int height);
  void DrawInterface(int width, int height);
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
  std::vector<const UiDrawList*> _uiLists;  // this frame's, in module order
  size_t _uiFirstList = 0;                  // lists before it are hidden by a later one
  UiRenderer::Cover _uiCover;               // of all lists together
  int _rowsFrom = 0, _rowsTo = 1 << 30;     // the scene rows drawn this frame
  const Light* _light = nullptr;
  const Sky* _skyComponent = nullptr;
  int _warmStep = 0;
  int _prepareStep = 0;
  std::vector<const Font*> _preparedFonts;  // whose atlas the last step grew
};

}  // namespace engine
