/*
 * Fills the pixels no object covered with a three-colour gradient and a sun halo. The vertex
 * shader gives each corner of one oversized triangle a view direction, and the fragment shader
 * turns that into colour. Draw reads colours and sun from the view's lighting and relies on the
 * depth the opaque objects left.
 */
#include "engine/render/SkyPainter.h"

#include <epoxy/gl.h>

namespace engine {
namespace {
// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the screen without a
// vertex buffer. In the orthographic case the direction's y runs from -0.6 at the bottom to 1.0 at
// the top.
const char* kVertexShader = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform int uOrtho;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  if (uOrtho == 1) {
    vDir = vec3(0.0, p.y * 0.8 + 0.2, 1.0);  // every pixel looks the same way: grade by height
  } else {
    // Points of the far plane are linear in screen position, so their direction from the eye
    // interpolates exactly across the triangle.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCameraPos;
  }
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only pixels no object covered pass
}
)";

// uSunDir is the way the light travels, hence the minus. The halo adds a wide sun^24 term and a
// tight sun^700 one: 5 degrees off the sun the first keeps about 91% of its strength, the second
// about 7%.
const char* kFragmentShader = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uGlow;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.55)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
  if (uGlow > 0.0) {
    float sun = max(dot(dir, -uSunDir), 0.0);
    float s2 = sun * sun, s8 = s2 * s2 * s2 * s2;
    c += uSunColor * uGlow * (s8 * s8 * s8 * 0.6 + pow(sun, 700.0) * 1.5);
  }
  fragColor = vec4(c, 1.0);
}
)";
}  // namespace

SkyPainter::SkyPainter() : _program("sky", kVertexShader, kFragmentShader) {
  // The core profile needs a vertex array bound to draw, even one without attributes.
  glGenVertexArrays(1, &_vao);
  _uInvViewProj = _program.uniform("uInvViewProj");
  _uOrtho = _program.uniform("uOrtho");
  _uCameraPos = _program.uniform("uCameraPos");
  _uTop = _program.uniform("uTop");
  _uHorizon = _program.uniform("uHorizon");
  _uGround = _program.uniform("uGround");
  _uSunDir = _program.uniform("uSunDir");
  _uSunColor = _program.uniform("uSunColor");
  _uGlow = _program.uniform("uGlow");
}

SkyPainter::~SkyPainter() { glDeleteVertexArrays(1, &_vao); }

void SkyPainter::Draw(const RenderView& view, bool orthographic, RenderStats& stats) {
  if (!_program.valid()) return;
  const SceneLighting& l = *view.lighting;
  const glm::mat4 inv = glm::inverse(view.viewProjection);
  _program.use();
  glUniformMatrix4fv(_uInvViewProj, 1, GL_FALSE, &inv[0][0]);
  glUniform1i(_uOrtho, orthographic ? 1 : 0);
  glUniform3fv(_uCameraPos, 1, &view.cameraPosition[0]);
  glUniform3fv(_uTop, 1, &l.skyTop[0]);
  glUniform3fv(_uHorizon, 1, &l.skyHorizon[0]);
  glUniform3fv(_uGround, 1, &l.skyGround[0]);
  glUniform3fv(_uSunDir, 1, &l.sunDirection[0]);
  glUniform3fv(_uSunColor, 1, &l.sunColor[0]);
  glUniform1f(_uGlow, l.sunGlow);
  glEnable(GL_DEPTH_TEST);
  // Where depth was cleared to 1.0 the triangle ties with it, and GL_LESS would reject the tie.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_CLAMP);  // exactly on the far plane must not count as beyond it
  glDisable(GL_CULL_FACE);   // the triangle's winding is whatever the screen corners give
  glBindVertexArray(_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // The depth test, GL_LEQUAL and disabled blending stay set for the next draw.
  glEnable(GL_CULL_FACE);
  glDisable(GL_DEPTH_CLAMP);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

}  // namespace engine
