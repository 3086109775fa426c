#include "engine/render/BlobShadows.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {
namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;
layout(location = 2) in float iStrength;
uniform mat4 uViewProj;
out vec2 vUv;
out float vStrength;
void main() {
  vec3 p = iBlob.xyz + vec3(aCorner.x * iBlob.w, 0.03, aCorner.y * iBlob.w);
  vUv = aCorner;
  vStrength = iStrength;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in float vStrength;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
  float d = length(vUv);
  float a = (1.0 - smoothstep(0.3, 1.0, d)) * 0.42 * vStrength;
  fragColor = vec4(uColor, a);
}
)";

constexpr float kProbeHeight = 6.0f;  // how far below its base a blob may still land
}  // namespace

BlobShadows::BlobShadows() : _program("blob shadow", kVertexShader, kFragmentShader) {
  _uViewProj = _program.uniform("uViewProj");
  _uColor = _program.uniform("uColor");
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_quad);
  glGenBuffers(1, &_instances);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _quad);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, _instances);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Blob), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Blob), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  _blobs.reserve(128);
}

BlobShadows::~BlobShadows() {
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_quad);
  glDeleteBuffers(1, &_instances);
}

void BlobShadows::Place(const std::vector<ShadowCaster>& casters) {
  _blobs.clear();
  for (const ShadowCaster& c : casters) {
    float groundY = c.base.y, strength = 1;
    if (_probe) {
      // Cast from a little above the base, so a foot sunk into the ground still finds it.
      const float lift = std::min(0.4f, c.height * 0.5f);
      if (!_probe(c.base + glm::vec3(0, lift, 0), kProbeHeight + lift, groundY)) continue;
      strength = 1.0f - std::clamp((c.base.y - groundY) / kProbeHeight, 0.0f, 1.0f);
    }
    _blobs.push_back({c.base.x, groundY, c.base.z, c.radius, strength});
  }
  if (_blobs.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, _instances);
  const size_t bytes = _blobs.size() * sizeof(Blob);
  if (bytes > _capacity) {
    _capacity = std::max(bytes, _capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _blobs.data());
}

void BlobShadows::Draw(const RenderView& view, RenderStats& stats) {
  if (_blobs.empty() || !_program.valid()) return;
  _program.use();
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3f(_uColor, 0.10f, 0.14f, 0.30f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);
  glBindVertexArray(_vao);
  glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(_blobs.size()));
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats.drawCalls;
  stats.shadowBlobs += int(_blobs.size());
}

}  // namespace engine
