#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/DynamicVertexBuffer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshBatcher.h"

namespace engine {

// Finds the ground below a point: the height of the first surface hit by a ray straight down
// from `from` within `maxDistance`, or false when nothing is there.
using GroundProbe = std::function<bool(const glm::vec3& from, float maxDistance, float& groundY)>;

// Soft dark discs on the ground under objects that cast a shadow, all in one instanced draw.
// With a ground probe the disc sits on what is below and fades as the object rises; without
// one it sits at the object's own base.
class BlobShadows {
 public:
  BlobShadows();
  ~BlobShadows();
  BlobShadows(const BlobShadows&) = delete;
  BlobShadows& operator=(const BlobShadows&) = delete;

  void SetGroundProbe(GroundProbe probe) { _probe = std::move(probe); }
  // Places the blobs of this frame's casters (once per frame, before the cameras draw).
  void Place(const std::vector<ShadowCaster>& casters);
  void Draw(const RenderView& view, RenderStats& stats);
  // One blob of no size, drawn for the driver's first-use compile (see RenderPass::Warm).
  void Warm(const RenderView& view, RenderStats& stats);

 private:
  struct Blob {
    float x, y, z, radius, strength;
  };
  GlProgram _program;
  DynamicVertexBuffer _instances;
  int _uViewProj = -1, _uColor = -1;
  GroundProbe _probe;
  std::vector<Blob> _blobs;
};

}  // namespace engine
