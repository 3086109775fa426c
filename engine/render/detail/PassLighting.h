#pragma once
#include "engine/render/GlProgram.h"
#include "engine/render/RenderView.h"

namespace engine {

// The scene's light and fog for the extension passes (trails, particles), matching the mesh
// shader's look so effects sit in the same weather as the objects around them. The GLSL below
// goes into a fragment shader after its version line; Bind() finds the uniforms, Set() fills
// them from the view's lighting.
class PassLighting {
 public:
  // uniforms uSunDir, uSunColor, uSkyAmbient, uGroundAmbient, uFogColor, uFog (start, end, on);
  // vec3 sceneLight(vec3 base, vec3 normal): wrapped sun plus sky/ground ambient;
  // vec3 sceneFog(vec3 color, float distance).
  static const char* const kGlsl;

  void Bind(const GlProgram& program);
  void Set(const RenderView& view) const;

 private:
  int _sunDir = -1, _sunColor = -1, _skyAmbient = -1, _groundAmbient = -1, _fogColor = -1, _fog = -1;
};

}  // namespace engine
