#include "engine/render/EdgeSmoother.h"

#include <epoxy/gl.h>

namespace engine {
namespace {
const char* kVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The classic small FXAA: four diagonal neighbours give the edge direction; two or four taps
// along it give the blend, kept only when it stays within the neighbourhood's brightness.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The neighbourhood by exact texel reads, cheaper than filtered ones. (Reads past the border
  // of the picture only touch its outermost row of pixels.)
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec3 rgbM = texelFetch(uScene, p, 0).rgb;
  float lNW = luma(texelFetchOffset(uScene, p, 0, ivec2(-1, -1)).rgb);
  float lNE = luma(texelFetchOffset(uScene, p, 0, ivec2(1, -1)).rgb);
  float lSW = luma(texelFetchOffset(uScene, p, 0, ivec2(-1, 1)).rgb);
  float lSE = luma(texelFetchOffset(uScene, p, 0, ivec2(1, 1)).rgb);
  float lM = luma(rgbM);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(0.04, lMax * 0.125)) {  // flat: most of the picture stops here
    fragColor = vec4(rgbM, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lB = luma(b);
  fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";
}  // namespace

EdgeSmoother::EdgeSmoother() : _program("edge smoothing", kVertexShader, kFragmentShader) {
  glGenVertexArrays(1, &_vao);
  _uScene = _program.uniform("uScene");
  _uTexel = _program.uniform("uTexel");
}

EdgeSmoother::~EdgeSmoother() { glDeleteVertexArrays(1, &_vao); }

void EdgeSmoother::Draw(uint32_t sceneTexture, int width, int height, RenderStats& stats) {
  if (!_program.valid() || !sceneTexture || width <= 0 || height <= 0) return;
  _program.use();
  glUniform1i(_uScene, 0);
  glUniform2f(_uTexel, 1.0f / float(width), 1.0f / float(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  ++stats.drawCalls;
  ++stats.postDrawCalls;
}

}  // namespace engine
