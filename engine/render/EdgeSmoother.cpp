/*
 * Smooths jagged edges by redrawing the scene texture through one screen-covering triangle into
 * the framebuffer bound by the caller. The scene may fill only the lower-left part of its texture,
 * so Draw tells the shader both the covered share and the last valid texel. A call can be limited
 * to a band of rows, and each band drawn counts as a draw call of its own.
 */
#include "engine/render/EdgeSmoother.h"

#include <epoxy/gl.h>

namespace engine {
namespace {
// The corners come from gl_VertexID alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle
// that covers the whole viewport without an inner diagonal.
const char* kVertexShader = R"(#version 330 core
uniform vec2 uUvMax;  // the share of the texture the scene covers
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vUv = (p * 0.5 + 0.5) * uUvMax;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The classic small FXAA: four diagonal neighbours give the edge direction; two or four taps
// along it give the blend, kept only when it stays within the neighbourhood's brightness.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform vec2 uUvMax;
uniform ivec2 uLast;  // the scene's last texel: a scaled scene has stale pixels beyond it
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The neighbourhood by exact texel reads, cheaper than filtered ones, kept inside the scene.
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 lo = max(p - 1, ivec2(0)), hi = min(p + 1, uLast);
  vec3 rgbM = texelFetch(uScene, p, 0).rgb;
  float lNW = luma(texelFetch(uScene, ivec2(lo.x, lo.y), 0).rgb);
  float lNE = luma(texelFetch(uScene, ivec2(hi.x, lo.y), 0).rgb);
  float lSW = luma(texelFetch(uScene, ivec2(lo.x, hi.y), 0).rgb);
  float lSE = luma(texelFetch(uScene, ivec2(hi.x, hi.y), 0).rgb);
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
  vec2 top = uUvMax - 0.5 * uTexel;
  vec3 a = 0.5 * (texture(uScene, min(vUv + dir * (1.0 / 3.0 - 0.5), top)).rgb +
                  texture(uScene, min(vUv + dir * (2.0 / 3.0 - 0.5), top)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, min(vUv - dir * 0.5, top)).rgb +
                             texture(uScene, min(vUv + dir * 0.5, top)).rgb);
  float lB = luma(b);
  fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";
}  // namespace

EdgeSmoother::EdgeSmoother() : _program("edge smoothing", kVertexShader, kFragmentShader) {
  // It carries no attributes, but a core profile context does not draw without a vertex array
  // bound.
  glGenVertexArrays(1, &_vao);
  _uScene = _program.uniform("uScene");
  _uTexel = _program.uniform("uTexel");
  _uUvMax = _program.uniform("uUvMax");
  _uLast = _program.uniform("uLast");
}

EdgeSmoother::~EdgeSmoother() { glDeleteVertexArrays(1, &_vao); }

void EdgeSmoother::Draw(uint32_t sceneTexture, int width, int height, int textureWidth, int textureHeight,
                        RenderStats& stats, int fromRow, int toRow) {
  if (!_program.valid() || !sceneTexture || width <= 0 || height <= 0 || textureWidth < width || textureHeight < height)
    return;
  // The band is cut to the picture: for a height of 720, rows -5 to 900 become 0 to 720. An empty
  // band draws nothing.
  fromRow = fromRow > 0 ? fromRow : 0;
  toRow = toRow < height ? toRow : height;
  if (toRow <= fromRow) return;
  _program.use();
  glUniform1i(_uScene, 0);
  glUniform2f(_uTexel, 1.0f / float(textureWidth), 1.0f / float(textureHeight));
  // A scene 960 wide in a texture 1280 wide gives a share of 0.75, and its last texel column is
  // 959.
  glUniform2f(_uUvMax, float(width) / float(textureWidth), float(height) / float(textureHeight));
  glUniform2i(_uLast, width - 1, height - 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTexture);
  // The viewport spans the full scene from the origin even for a band, since the shader uses
  // gl_FragCoord directly as a texel position. The scissor alone selects the rows, so bands line
  // up with each other.
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glScissor(0, fromRow, width, toRow - fromRow);
  glEnable(GL_SCISSOR_TEST);
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  // Culling and the depth test are left on whatever they were before, while blending stays off and
  // the viewport stays at the scene's size.
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  ++stats.drawCalls;
  ++stats.postDrawCalls;
}

}  // namespace engine
