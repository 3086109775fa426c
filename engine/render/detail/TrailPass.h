#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DynamicVertexBuffer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderPass.h"
#include "engine/render/detail/PassLighting.h"

namespace engine {

class Component;
class MaterialLibrary;
class TrailRenderer;

// Draws every enabled TrailRenderer as a soft ribbon lying on the surface it was left on: a
// furrow a little darker than the snow in its middle, with a lighter lip along its edges, that
// narrows and fades toward its tail. Colour comes from the trail's material times its colour,
// lit and fogged like the meshes around it; the width is the trail's width times its object's
// world scale, so a furrow under a growing ball widens with it.
//
// Each camera's ribbons go into one vertex list, drawn in a single call after the opaque
// objects and before the ground blobs. The list and the GPU buffer keep their size from frame
// to frame: nothing is allocated once they fit the trails.
class TrailPass final : public RenderPass {
 public:
  explicit TrailPass(MaterialLibrary& materials);
  ~TrailPass() override;
  TrailPass(const TrailPass&) = delete;
  TrailPass& operator=(const TrailPass&) = delete;

  int queue() const override { return RenderQueue::Opaque + 500; }
  void Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) override;
  void Warm(const RenderView& view, RenderStats& stats) override;

  // Ribbons drawn in the last frame.
  int trailsDrawn() const { return _trailsDrawn; }

 private:
  struct Vertex {
    float position[3];
    float across;  // -1 at one edge, 1 at the other
    float color[4];
    float normal[3];
    float lit;  // 0 for unlit materials
  };
  void Build(Runtime& runtime);
  void Submit(const RenderView& view, RenderStats& stats);
  void AddRibbon(const TrailRenderer& trail, double now);

  MaterialLibrary& _materials;
  GlProgram _program;
  PassLighting _lighting;
  int _uViewProj = -1, _uCameraPos = -1;
  DynamicVertexBuffer _buffer;
  int _trailsDrawn = 0;
  std::vector<Component*> _components;
  std::vector<glm::vec3> _points;
  std::vector<float> _fade;
  std::vector<Vertex> _vertices;
};

}  // namespace engine
