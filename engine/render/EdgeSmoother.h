#pragma once
#include <cstdint>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"

namespace engine {

// Fast approximate antialiasing as a post pass: finds high-contrast edges in the finished scene
// picture by their brightness and blends along them. One full-screen pass, so a software
// rasterizer, which pays for every sample of multisampling, still gets smooth silhouettes.
// Draws the lower left width x height of `sceneTexture` (textureWidth x textureHeight) into the
// bound framebuffer's same rectangle, only rows [fromRow, toRow) (from the bottom) when given.
class EdgeSmoother {
 public:
  EdgeSmoother();
  ~EdgeSmoother();
  EdgeSmoother(const EdgeSmoother&) = delete;
  EdgeSmoother& operator=(const EdgeSmoother&) = delete;

  void Draw(uint32_t sceneTexture, int width, int height, int textureWidth, int textureHeight, RenderStats& stats,
            int fromRow = 0, int toRow = 1 << 30);

 private:
  GlProgram _program;
  uint32_t _vao = 0;
  int _uScene = -1, _uTexel = -1, _uUvMax = -1, _uLast = -1;
};

}  // namespace engine
