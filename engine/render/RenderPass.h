#pragma once
#include "engine/render/RenderStats.h"
#include "engine/render/RenderView.h"

namespace engine {

class Runtime;

// Where an extra pass draws within each camera: after the opaque meshes (queue below 2500),
// after the ground blobs and before see-through meshes (2500..2999), or after the see-through
// meshes (3000 and up). Passes of the same queue keep the order they were added in.
namespace RenderQueue {
constexpr int Opaque = 1000;
constexpr int Shadows = 2500;
constexpr int Transparent = 3000;
}  // namespace RenderQueue

// An extension of the renderer (trails, particles): called once per camera with the camera's
// view, with depth test on and the framebuffer, viewport and blending state of that queue.
// A pass binds its own program and buffers and counts its draw calls into `stats`.
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  virtual int queue() const = 0;
  virtual void Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) = 0;
  // Draws nothing visible with every program and state the pass uses, so a driver that compiles
  // on first use (llvmpipe builds a variant per state) does it on the loading screen rather than
  // on the frame a level starts.
  virtual void Warm(const RenderView& view, RenderStats& stats) { (void)view, (void)stats; }
};

}  // namespace engine
