/*
 * Turns simulated particles into instanced, camera-facing quads blended over the scene. Draw
 * gathers visible particles into _unsorted with a small sort key each in _items, sorts the keys,
 * then copies the instances in that order and cuts them into one run per material. Submit uploads
 * the instances and draws the runs; Warm hands it a single made-up instance, so both take the same
 * GL path. The lists are members reused between calls, so _frameMaterials, _instances and _runs
 * must agree before Submit reads them.
 */
#include "engine/render/detail/ParticlePass.h"

#include <algorithm>
#include <cstddef>
#include <epoxy/gl.h>

#include "engine/fx/ParticleSimulator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iVelSpin;
layout(location = 4) in vec2 iLook;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
flat out int vSprite;
flat out float vAdditive;
void main() {
  float halfSize = iPosSize.w * 0.5;
  vec2 offset;
  int sprite = int(iLook.x + 0.5);
  vec2 v = vec2(dot(iVelSpin.xyz, uRight), dot(iVelSpin.xyz, uUp));
  float speed = length(v);
  if (sprite == 2 && speed > 1e-3) {
    // A spark: long along its flight on screen, thin across it.
    vec2 along = v / speed;
    vec2 across = vec2(-along.y, along.x);
    offset = along * aCorner.x * (halfSize + speed * 0.06) + across * aCorner.y * halfSize * 0.6;
  } else {
    float c = cos(iVelSpin.w), s = sin(iVelSpin.w);
    offset = mat2(c, s, -s, c) * aCorner * halfSize;
  }
  vec3 world = iPosSize.xyz + uRight * offset.x + uUp * offset.y;
  vCorner = aCorner;
  vColor = iColor;
  vWorld = world;
  vSprite = sprite;
  vAdditive = iLook.y;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Relies on sceneLight, sceneFogAmount and uFogColor from the lighting text placed before it. The
// flat quad gets a ball's normal from its corner position: at r 0.6 the part facing the eye is
// 0.8. Fog dims an additive particle toward black, since blending it toward the fog colour would
// add that colour to the picture.
const char* kFragmentBody = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
flat in int vSprite;
flat in float vAdditive;
uniform vec3 uCameraPos;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uMatColor;
uniform float uUnlit;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r >= 1.0) discard;
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 back = toEye / max(dist, 1e-4);
  vec3 sphere = normalize(uRight * vCorner.x + uUp * vCorner.y + back * sqrt(max(1.0 - r * r, 0.0)));
  vec3 base = vColor.rgb * uMatColor.rgb;
  float alpha = vColor.a * uMatColor.a;
  vec3 color;
  if (vSprite == 1) {
    // A solid ball: sharp antialiased rim, shaded as a sphere.
    float w = max(fwidth(r), 1e-3);
    alpha *= 1.0 - smoothstep(1.0 - w * 1.5, 1.0, r);
    // Small things read brighter than big ones: keep some of the flat colour in the shade.
    color = mix(mix(sceneLight(base, sphere), base, 0.3), base, uUnlit);
  } else if (vSprite == 2) {
    float core = exp(-r * r * 5.0);
    alpha *= core;
    // Glowing sparks burn white in the middle; painted ones keep their colour to stand out on snow.
    color = base * (1.0 + core * 0.6 * vAdditive);
  } else {
    // A soft puff: dense in the middle, thinning out; lit mostly from above, like the ground.
    float puff = 1.0 - smoothstep(0.15, 1.0, r);
    alpha *= puff * puff;
    color = mix(mix(sceneLight(base, normalize(vec3(0.0, 1.0, 0.0) + sphere * 0.4)), base, 0.3), base, uUnlit);
  }
  float fog = sceneFogAmount(dist);
  if (vAdditive > 0.5) {
    color *= 1.0 - fog;
  } else {
    color = mix(color, uFogColor, fog);
  }
  if (alpha <= 0.003) discard;
  // Premultiplied: an additive particle writes no coverage, so it only adds light.
  fragColor = vec4(color * alpha, alpha * (1.0 - vAdditive));
}
)";

// GLSL wants the version line first, and the lighting functions must be declared before the body
// calls them.
std::string FragmentSource() { return std::string("#version 330 core\n") + PassLighting::kGlsl + kFragmentBody; }
}  // namespace

ParticlePass::ParticlePass(MaterialLibrary& materials)
    : _materials(materials), _program("particles", kVertexShader, FragmentSource().c_str()) {
  _uViewProj = _program.uniform("uViewProj");
  _uCameraPos = _program.uniform("uCameraPos");
  _uRight = _program.uniform("uRight");
  _uUp = _program.uniform("uUp");
  _uMatColor = _program.uniform("uMatColor");
  _uUnlit = _program.uniform("uUnlit");
  _lighting.Bind(_program);

  // Locations match the vertex shader's layout. Attributes 1, 3 and 4 each read across
  // neighbouring members (position with size, velocity with spin, sprite with additive), so those
  // members must stay adjacent in Instance.
  _buffer.AttachCornerQuad(0);
  _buffer.Attribute(1, 4, sizeof(Instance), offsetof(Instance, position), true);
  _buffer.Attribute(2, 4, sizeof(Instance), offsetof(Instance, color), true);
  _buffer.Attribute(3, 4, sizeof(Instance), offsetof(Instance, velocity), true);
  _buffer.Attribute(4, 2, sizeof(Instance), offsetof(Instance, sprite), true);
  _frameMaterials.reserve(16);
  _unsorted.reserve(512);
  _items.reserve(512);
  _instances.reserve(512);
  _runs.reserve(16);
}

ParticlePass::~ParticlePass() = default;

void ParticlePass::Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) {
  const ParticleSimulator* sim = runtime.module<ParticleSimulator>();
  if (!sim || !_program.valid()) return;

  _frameMaterials.clear();
  _unsorted.clear();
  _items.clear();
  for (const ParticleSystem* system : sim->systems()) {
    if (system->particleCount() == 0) continue;
    const Material* m = _materials.Get(system->material);
    auto found = std::find(_frameMaterials.begin(), _frameMaterials.end(), m);
    // For a material not seen yet, find returns end, so the slot equals the current size, which is
    // the index push_back then fills. Systems with the same material get the same slot and so
    // share a run.
    const uint32_t slot = uint32_t(found - _frameMaterials.begin());
    if (found == _frameMaterials.end()) _frameMaterials.push_back(m);
    const bool local = system->space == ParticleSpace::Local;
    const glm::quat rotation = system->transform()->rotation();
    for (int i = 0; i < system->particleCount(); ++i) {
      const ParticleSystem::Particle& p = system->particle(i);
      const glm::vec3 at = system->WorldPosition(p);
      // The shader projects velocity onto world-space axes, so local velocities are turned into
      // world space first.
      const glm::vec3 velocity = local ? rotation * p.velocity : p.velocity;
      const Color c = system->ColorOf(p);
      const float size = system->SizeOf(p);
      if (size <= 0 || c.a <= 0) continue;
      // Distance along the view direction, negative behind the camera. A particle of size 1 at
      // depth -0.5 is kept, as its quad may still reach into view; at -1.2 it is dropped.
      const float depth = glm::dot(at - view.cameraPosition, view.cameraForward);
      if (depth < -size) continue;  // behind the camera
      // The index is read before the push below, so it names the instance about to be added.
      _items.push_back({depth, slot, uint32_t(_unsorted.size())});
      _unsorted.push_back({{at.x, at.y, at.z},
                           size,
                           {c.r, c.g, c.b, c.a},
                           {velocity.x, velocity.y, velocity.z},
                           p.spin,
                           float(system->sprite),
                           system->additive ? 1.0f : 0.0f,
                           {0, 0}});
    }
  }
  if (_items.empty()) return;

  // By material, then far to near so nearer puffs cover farther ones.
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    // Slot comes first to keep each material's particles together for one draw; depth order
    // therefore holds only within a material.
    return a.material != b.material ? a.material < b.material : a.depth > b.depth;
  });
  _instances.clear();
  _runs.clear();
  for (const Item& item : _items) {
    // Slots 0, 0, 1 give the runs {0, 2, 0} and {2, 1, 1}: first, count, slot.
    if (_runs.empty() || _runs.back().material != item.material)
      _runs.push_back({uint32_t(_instances.size()), 0, item.material});
    ++_runs.back().count;
    _instances.push_back(_unsorted[item.instance]);
  }
  Submit(view, stats);
}

void ParticlePass::Warm(const RenderView& view, RenderStats& stats) {
  if (!_program.valid()) return;
  _frameMaterials.assign(1, &_materials.defaultMaterial());
  // Size 0 collapses the quad to a point, so the draw covers no pixels, though it still counts in
  // the stats.
  _instances.assign(1, Instance{});  // a puff of size 0
  _runs.assign(1, Run{0, 1, 0});
  Submit(view, stats);
  _frameMaterials.clear();
  _instances.clear();
  _runs.clear();
}

void ParticlePass::Submit(const RenderView& view, RenderStats& stats) {
  _buffer.Upload(_instances);

  const glm::mat4& v = view.view;
  // glm indexes by column, so these pick the first two rows of the view rotation: the camera's
  // right and up in world space.
  const glm::vec3 right{v[0][0], v[1][0], v[2][0]}, up{v[0][1], v[1][1], v[2][1]};
  _program.use();
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3fv(_uCameraPos, 1, &view.cameraPosition[0]);
  glUniform3fv(_uRight, 1, &right[0]);
  glUniform3fv(_uUp, 1, &up[0]);
  _lighting.Set(view);
  glEnable(GL_BLEND);
  // Colour arrives already multiplied by alpha, so it is added as is. An additive particle outputs
  // alpha 0, which leaves the background whole under the added light.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  _buffer.BindArray();
  for (const Run& run : _runs) {
    const Material& m = *_frameMaterials[run.material];
    glUniform4f(_uMatColor, m.color.r, m.color.g, m.color.b, m.alpha());
    glUniform1f(_uUnlit, m.unlit ? 1.0f : 0.0f);
    // Point the per-instance attributes at this run's slice of the buffer.
    const size_t base = size_t(run.first) * sizeof(Instance);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must
    // come first. The draw below has no first-instance argument; the byte offset stands in for it.
    // An Instance is 64 bytes, so a run starting at 100 begins at byte 6400.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.buffer());
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, position)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, velocity)));
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, sprite)));
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(run.count));
    ++stats.drawCalls;
    stats.particles += int(run.count);
    stats.triangles += int(run.count) * 2;
  }
  glBindVertexArray(0);
  // Culling, depth writes and straight-alpha blending are set again for later drawing; GL_BLEND
  // stays enabled.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
