/*
 * Gives effect passes one shared piece of light and fog GLSL and fills its uniforms. Bind looks up
 * the locations once; Set writes to whichever program is current, so that program must be in use
 * first.
 */
#include "engine/render/detail/PassLighting.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine {

// The sun term wraps past the edge: a surface side-on to the sun gets 0.45, squared to about 0.2,
// and one facing away gets 0.
const char* const PassLighting::kGlsl = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;
vec3 sceneLight(vec3 base, vec3 N) {
  float diffuse = clamp(dot(N, -uSunDir) * 0.55 + 0.45, 0.0, 1.0);
  diffuse = diffuse * diffuse;
  vec3 hemi = mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5);
  return base * (hemi * 0.72 + uSunColor * diffuse * 0.54);
}
float sceneFogAmount(float dist) { return uFog.z * smoothstep(uFog.x, uFog.y, dist); }
vec3 sceneFog(vec3 color, float dist) { return mix(color, uFogColor, sceneFogAmount(dist)); }
)";

void PassLighting::Bind(const GlProgram& program) {
  _sunDir = program.uniform("uSunDir");
  _sunColor = program.uniform("uSunColor");
  _skyAmbient = program.uniform("uSkyAmbient");
  _groundAmbient = program.uniform("uGroundAmbient");
  _fogColor = program.uniform("uFogColor");
  _fog = program.uniform("uFog");
}

void PassLighting::Set(const RenderView& view) const {
  static const SceneLighting kDefault;
  const SceneLighting& l = view.lighting ? *view.lighting : kDefault;
  glUniform3fv(_sunDir, 1, &l.sunDirection[0]);
  glUniform3fv(_sunColor, 1, &l.sunColor[0]);
  glUniform3fv(_skyAmbient, 1, &l.skyAmbient[0]);
  glUniform3fv(_groundAmbient, 1, &l.groundAmbient[0]);
  glUniform3fv(_fogColor, 1, &l.skyHorizon[0]);
  // smoothstep is undefined when its edges meet, so the end stays at least 0.01 past the start.
  glUniform3f(_fog, l.fogStart, std::max(l.fogEnd, l.fogStart + 0.01f), l.fog ? 1.0f : 0.0f);
}

}  // namespace engine
