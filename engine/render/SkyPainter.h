#pragma once
#include <cstdint>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderView.h"

namespace engine {

// Paints the sky gradient and the sun's halo behind a camera's opaque objects: one full-screen
// triangle on the far plane, drawn after them so only uncovered pixels are shaded. Pixels take
// their colour from the direction they look (orthographic cameras, which all look the same way,
// grade from the bottom to the top of the view instead).
class SkyPainter {
 public:
  SkyPainter();
  ~SkyPainter();
  SkyPainter(const SkyPainter&) = delete;
  SkyPainter& operator=(const SkyPainter&) = delete;

  void Draw(const RenderView& view, bool orthographic, RenderStats& stats);

 private:
  GlProgram _program;
  uint32_t _vao = 0;
  int _uInvViewProj = -1, _uOrtho = -1, _uCameraPos = -1, _uTop = -1, _uHorizon = -1, _uGround = -1, _uSunDir = -1,
      _uSunColor = -1, _uGlow = -1;
};

}  // namespace engine
