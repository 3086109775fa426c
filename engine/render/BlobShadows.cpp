/*
 * Turns the frame's shadow casters into a list of flat quads on the ground and draws them with one
 * instanced call. Place fills and uploads the list, and Draw only reads it, so one Place serves
 * every camera of the frame. Warm borrows the same list and empties it afterwards, so running it
 * between Place and Draw would lose that frame's shadows.
 */
#include "engine/render/BlobShadows.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

#include "engine/render/detail/GroundDecalState.h"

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
  _instances.AttachCornerQuad(0);
  // Four floats starting at x feed iBlob as x, y, z and radius, so those members of Blob must stay
  // adjacent and in this order.
  _instances.Attribute(1, 4, sizeof(Blob), offsetof(Blob, x), true);
  _instances.Attribute(2, 1, sizeof(Blob), offsetof(Blob, strength), true);
  _blobs.reserve(128);
}

BlobShadows::~BlobShadows() = default;

void BlobShadows::Place(const std::vector<ShadowCaster>& casters) {
  _blobs.clear();
  for (const ShadowCaster& c : casters) {
    float groundY = c.base.y, strength = 1;
    if (_probe) {
      // Cast from a little above the base, so a foot sunk into the ground still finds it.
      const float lift = std::min(0.4f, c.height * 0.5f);
      // The ray is lengthened by the lift, so it still reaches 6 m below the base. A caster with
      // no ground in reach gets no blob.
      if (!_probe(c.base + glm::vec3(0, lift, 0), kProbeHeight + lift, groundY)) continue;
      // A base 1.5 m above the ground gives 1 - 1.5 / 6 = 0.75. Ground found above the base gives
      // a negative height, which the clamp turns into full strength.
      strength = 1.0f - std::clamp((c.base.y - groundY) / kProbeHeight, 0.0f, 1.0f);
    }
    _blobs.push_back({c.base.x, groundY, c.base.z, c.radius, strength});
  }
  if (_blobs.empty()) return;
  _instances.Upload(_blobs);
}

void BlobShadows::Warm(const RenderView& view, RenderStats& stats) {
  // A zeroed blob has radius 0, so its four corners coincide and no pixel is covered, yet the draw
  // call is still issued.
  _blobs.assign(1, Blob{});
  _instances.Upload(_blobs);
  Draw(view, stats);
  _blobs.clear();
}

void BlobShadows::Draw(const RenderView& view, RenderStats& stats) {
  if (_blobs.empty() || !_program.valid()) return;
  _program.use();
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3f(_uColor, 0.10f, 0.14f, 0.30f);
  {
    const GroundDecalState decal;
    _instances.BindArray();
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(_blobs.size()));
    glBindVertexArray(0);
  }
  ++stats.drawCalls;
  stats.shadowBlobs += int(_blobs.size());
}

}  // namespace engine
