#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sky.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/detail/LabelPass.h"
#include "engine/render/detail/MeshBuilder.h"
#include "engine/render/detail/ParticlePass.h"
#include "engine/render/detail/TrailPass.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Font.h"

namespace engine {
namespace {
glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
}  // namespace

Renderer::Renderer(std::string assetsDir)
    : _materials(assetsDir), _textures(std::move(assetsDir)), _batcher(_materials), _ui(_textures) {
  // The scene's effects: furrows in the snow, particles, then names and bubbles over it all.
  AddPass(std::make_unique<TrailPass>(_materials));
  AddPass(std::make_unique<ParticlePass>(_materials));
  AddPass(std::make_unique<LabelPass>(_textures));
  // Blobs land on whatever collider is below; Physics answers false when there is no world.
  _shadows.SetGroundProbe([](const glm::vec3& from, float maxDistance, float& groundY) {
    RaycastHit hit;
    if (!Physics::Raycast(from, glm::vec3(0, -1, 0), hit, maxDistance)) return false;
    groundY = hit.point.y;
    return true;
  });
  _components.reserve(2048);
  _cameras.reserve(8);
  _meshRenderers.reserve(512);
  _uiLists.reserve(4);
  _preparedFonts.reserve(8);
}

Renderer::~Renderer() = default;

// WarmStep picks passes by their position in this list, so passes should be added before warming
// starts; a later insertion shifts the ones behind it.
void Renderer::AddPass(std::unique_ptr<RenderPass> pass) {
  // Stable by queue: passes of one queue keep the order they came in.
  auto at = std::upper_bound(_passes.begin(), _passes.end(), pass->queue(),
                             [](int q, const std::unique_ptr<RenderPass>& p) { return q < p->queue(); });
  _passes.insert(at, std::move(pass));
}

void Renderer::Gather(Runtime& runtime) {
  static const TypeInfo* const kCamera = TypeRegistry::Find<Camera>();
  static const TypeInfo* const kMesh = TypeRegistry::Find<MeshRenderer>();
  static const TypeInfo* const kLight = TypeRegistry::Find<Light>();
  static const TypeInfo* const kSky = TypeRegistry::Find<Sky>();

  _components.clear();
  _cameras.clear();
  _meshRenderers.clear();
  _light = nullptr;
  _skyComponent = nullptr;
  // One sweep over the live, active components, sorted by their registered type.
  runtime.world().FindObjectsOfType(_components);
  for (Component* c : _components) {
    if (!c->enabled()) continue;
    const TypeInfo* type = c->typeInfo();
    if (type == kMesh)
      _meshRenderers.push_back(static_cast<MeshRenderer*>(c));
    else if (type == kCamera)
      _cameras.push_back(static_cast<Camera*>(c));
    else if (type == kLight && !_light)
      _light = static_cast<const Light*>(c);
    else if (type == kSky && !_skyComponent)
      _skyComponent = static_cast<const Sky*>(c);
  }
  // Insertion sort: stable like stable_sort, without its scratch allocation, and cameras are few.
  for (size_t i = 1; i < _cameras.size(); ++i)
    for (size_t j = i; j > 0 && _cameras[j]->depth < _cameras[j - 1]->depth; --j)
      std::swap(_cameras[j], _cameras[j - 1]);
}

// Starts from the defaults each time, so nothing lingers from a light or sky that has gone. The
// order sets precedence: the sky component's colours replace the defaults, and a sky material's
// colours replace those. Ambient light comes from the Light, not from the Sky.
void Renderer::ResolveLighting() {
  _lighting = SceneLighting{};
  if (_light) {
    _lighting.sunDirection = glm::normalize(_light->transform()->forward());
    _lighting.sunColor = Rgb(_light->color) * _light->intensity;
    _lighting.skyAmbient = Rgb(_light->ambient);
    _lighting.groundAmbient = Rgb(_light->groundAmbient);
  }
  if (_skyComponent) {
    const Sky& s = *_skyComponent;
    _lighting.skyTop = Rgb(s.topColor);
    _lighting.skyHorizon = Rgb(s.horizonColor);
    _lighting.skyGround = Rgb(s.groundColor);
    if (!s.material.empty()) {
      const Material* m = _materials.Get(s.material);
      if (m->hasSky) {
        _lighting.skyTop = Rgb(m->skyTop);
        _lighting.skyHorizon = Rgb(m->skyHorizon);
        _lighting.skyGround = Rgb(m->skyGround);
      }
    }
    _lighting.fog = s.fog;
    _lighting.fogStart = s.fogStart;
    _lighting.fogEnd = s.fogEnd;
    _lighting.sunGlow = s.sunGlow;
  }
}

// The range is half open, so a pass at queue 2500 runs in DrawCamera's second call and not also in
// its first. The three calls together cover 1000 upwards.
void Renderer::RunPasses(int fromQueue, int toQueue, const RenderView& view, Runtime& runtime) {
  for (auto& pass : _passes) {
    const int q = pass->queue();
    if (q >= fromQueue && q < toQueue) pass->Draw(view, runtime, _stats);
  }
}

void Renderer::DrawCamera(const Camera& camera, Runtime& runtime, int width, int height) {
  const glm::vec4 vp = glm::clamp(camera.viewport, glm::vec4(0), glm::vec4(1));
  const int x = int(vp.x * float(width) + 0.5f), y = int(vp.y * float(height) + 0.5f);
  const int w = std::min(int(vp.z * float(width) + 0.5f), width - x);
  const int h = std::min(int(vp.w * float(height) + 0.5f), height - y);
  if (w <= 0 || h <= 0) return;
  ++_stats.cameras;

  RenderView view;
  view.camera = &camera;
  view.view = camera.viewMatrix();
  view.projection = camera.projectionMatrix(float(w) / float(h));
  view.viewProjection = view.projection * view.view;
  view.cameraPosition = camera.transform()->position();
  view.cameraForward = camera.transform()->forward();
  view.viewport = {x, y, w, h};
  view.time = float(runtime.time().unscaledTime);
  view.lighting = &_lighting;

  glViewport(x, y, w, h);
  // The camera's rectangle, less the rows the interface hides; kept for the whole camera, so
  // hidden pixels are neither cleared nor shaded.
  const int y0 = std::max(y, _rowsFrom), y1 = std::min(y + h, _rowsTo);
  if (y1 <= y0) return;
  glScissor(x, y0, w, y1 - y0);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClear::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;  // painted after the opaque objects
    case CameraClear::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  _batcher.Prepare(view);
  _batcher.DrawOpaque(view, _stats);
  if (camera.clearFlags == CameraClear::Sky) _sky.Draw(view, camera.orthographic, _stats);
  RunPasses(RenderQueue::Opaque, RenderQueue::Shadows, view, runtime);
  _shadows.Draw(view, _stats);
  RunPasses(RenderQueue::Shadows, RenderQueue::Transparent, view, runtime);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  _batcher.DrawTransparent(view, _stats);
  glDepthMask(GL_TRUE);
  RunPasses(RenderQueue::Transparent, std::numeric_limits<int>::max(), view, runtime);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// Does one piece of work per call and returns false once nothing is left. Warming comes first: the
// batcher's steps, sky, blobs, interface, then one pass per step. After that, calls go to
// PrepareStep.
bool Renderer::WarmStep(RenderTarget& target) {
  if (warm()) return PrepareStep();
  RenderStats scratch;  // warming is not part of any frame's figures
  RenderView view;
  view.lighting = &_lighting;
  view.viewport = {0, 0, 1, 1};
  target.BindScene();
  glViewport(0, 0, 1, 1);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  const int step = _warmStep++;
  if (step < MeshBatcher::kWarmSteps) {
    _batcher.Warm(step, view, scratch);
  } else if (step == MeshBatcher::kWarmSteps) {
    _sky.Draw(view, false, scratch);
  } else if (step == MeshBatcher::kWarmSteps + 1) {
    _shadows.Warm(view, scratch);
  } else if (step == MeshBatcher::kWarmSteps + 2) {
    target.BindOutput();  // where the interface draws
    _ui.Warm(scratch);
  } else {
    // The three steps after the batcher's are sky, blobs and interface, so step kWarmSteps + 3 is
    // pass 0.
    RenderPass& pass = *_passes[size_t(step - MeshBatcher::kWarmSteps - 3)];
    // In the state of the pass's queue, as DrawCamera gives it.
    if (pass.queue() >= RenderQueue::Transparent) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    pass.Warm(view, scratch);
    glDisable(GL_BLEND);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (warm()) _textures.ReleaseWarmTextures();
  return true;
}

// Step 0 loads the materials and steps 1 to 2n build n shapes in two forms, so with 10 shapes this
// turns true at step 21. Queued glyphs are not waited for.
bool Renderer::prepared() const { return warm() && _prepareStep > int(MeshBuilder::Names().size()) * 2; }

bool Renderer::PrepareStep() {
  // The material files in one step (a few dozen small files), the shapes a few a step, then
  // whatever glyphs are queued.
  constexpr int kShapesPerStep = 4;
  const auto shapes = MeshBuilder::Names();
  const int shapeSteps = int(shapes.size()) * 2;  // each plain and faceted
  if (_prepareStep == 0) {
    _materials.LoadAll();
    ++_prepareStep;
    return true;
  }
  if (_prepareStep <= shapeSteps) {
    for (int i = 0; i < kShapesPerStep && _prepareStep <= shapeSteps; ++i, ++_prepareStep) {
      // Even k is the plain shape and odd k its faceted form: k = 5 gives shape 2 with "Flat"
      // added.
      const int k = _prepareStep - 1;
      std::string name = shapes[size_t(k / 2)];
      if (k % 2 == 1) name += "Flat";
      _batcher.PrepareMesh(name);
    }
    return true;
  }
  // Glyphs have no step number, so a call made after this returned false does work again if more
  // have been queued.
  if (Font::queuedGlyphs() == 0) return false;
  _preparedFonts.clear();
  Font::RasterizeQueued(kGlyphsPerStep, _preparedFonts);
  // Uploaded now, not on the frame that first draws them.
  for (const Font* font : _preparedFonts) _textures.fontAtlas(*font);
  return true;
}

void Renderer::WarmOutput(RenderTarget& target, bool smoothEdges) {
  RenderStats scratch;  // not part of any frame's figures
  const uint32_t scene = target.sceneTexture();
  if (smoothEdges && scene) {
    target.BindOutput();
    _smoother.Draw(scene, 1, 1, target.width(), target.height(), scratch);
    if (target.BindPostPicture()) _smoother.Draw(scene, 1, 1, target.width(), target.height(), scratch);
  }
  target.WarmStretch();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::RenderFrame(Runtime& runtime, RenderTarget& target, bool smoothEdges, bool throughCover) {
  const int w = target.width(), h = target.height();
  const int sw = target.sceneWidth(), sh = target.sceneHeight();
  // The interface first, to know what of the scene it leaves to be seen.
  BuildInterface(runtime, w, h);
  if (_uiCover.screen && !throughCover) {
    _stats.reset();
    target.BindOutput();
    DrawInterface(w, h);
    return;
  }
  // The scene rows left to be seen, bottom-up; the scene is drawn a margin beyond them, which
  // the smoothing reads into, and smoothed half that margin beyond, which the stretch reads into.
  constexpr int kMargin = 8;
  const float toScene = float(sh) / float(std::max(1, h));
  // Drawn through a full-screen panel: the whole scene, which the panel then covers.
  const int seenFrom = _uiCover.screen ? 0 : int(std::floor(float(_uiCover.bottom) * toScene));
  const int seenTo = _uiCover.screen ? sh : int(std::ceil(float(h - _uiCover.top) * toScene));
  target.BindScene();
  RenderScene(runtime, sw, sh, seenFrom - kMargin, seenTo + kMargin);
  if (smoothEdges && target.sceneTexture()) {
    // Smoothed at the scene's own size (cheaper when it is scaled), then stretched.
    target.BindPostOutput();
    _smoother.Draw(target.sceneTexture(), sw, sh, w, h, _stats, seenFrom - kMargin / 2, seenTo + kMargin / 2);
    target.FinishPost();
  } else {
    target.ResolveScene();
  }
  target.BindOutput();
  DrawInterface(w, h);
}

void Renderer::RenderScene(Runtime& runtime, int width, int height, int fromRow, int toRow) {
  _stats.reset();
  _rowsFrom = std::max(0, fromRow);
  _rowsTo = std::min(height, toRow);
  if (width <= 0 || height <= 0 || _rowsTo <= _rowsFrom) return;
  Gather(runtime);
  ResolveLighting();
  _batcher.Collect(_meshRenderers);
  _shadows.Place(_batcher.shadowCasters());

  // Whatever no camera covers shows the horizon colour, not last frame's pixels.
  glViewport(0, 0, width, height);
  glScissor(0, _rowsFrom, width, _rowsTo - _rowsFrom);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(_lighting.skyHorizon.r, _lighting.skyHorizon.g, _lighting.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  for (const Camera* camera : _cameras) DrawCamera(*camera, runtime, width, height);
  glViewport(0, 0, width, height);
}

void Renderer::RenderInterface(Runtime& runtime, int width, int height) {
  BuildInterface(runtime, width, height);
  DrawInterface(width, height);
}

void Renderer::BuildInterface(Runtime& runtime, int width, int height) {
  // Every interface source draws, in module order (normally there is one: the UI system).
  _uiLists.clear();
  _uiFirstList = 0;
  _uiCover = {};
  for (const auto& module : runtime.modules())
    if (auto* source = dynamic_cast<UiDrawSource*>(module.get()))
      if (const UiDrawList* list = source->BuildUiDrawList(width, height)) {
        const UiRenderer::Cover cover = UiRenderer::FindCover(*list, width, height);
        if (cover.screen) {
          _uiFirstList = _uiLists.size();  // earlier lists and the scene are out of sight
          _uiCover = cover;
        } else if (!_uiCover.screen) {
          _uiCover.top = std::max(_uiCover.top, cover.top);
          _uiCover.bottom = std::max(_uiCover.bottom, cover.bottom);
        }
        _uiLists.push_back(list);
      }
}

void Renderer::DrawInterface(int width, int height) {
  for (size_t i = _uiFirstList; i < _uiLists.size(); ++i)
    _ui.Draw(*_uiLists[i], width, height, _stats, i == _uiFirstList ? _uiCover.firstShown : 0);
  glViewport(0, 0, width, height);
}

}  // namespace engine
