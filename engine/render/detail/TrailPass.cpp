/*
 * Builds flat ribbons from recorded trail points on the CPU and draws them all in one call. Draw
 * has Build collect the enabled trails, AddRibbon turns each into triangles appended to _vertices,
 * and Submit uploads and draws the list. Positions are already in world space, so one program
 * setup serves every ribbon, and material differences travel in the vertex colour and lit value.
 * Warm skips the building and submits one empty triangle.
 */
#include "engine/render/detail/TrailPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>

#include "engine/fx/TrailRenderer.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/detail/GroundDecalState.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aAcross;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aNormal;
layout(location = 4) in float aLit;
uniform mat4 uViewProj;
out vec3 vWorld;
out float vAcross;
out vec4 vColor;
out vec3 vNormal;
out float vLit;
void main() {
  vWorld = aPos;
  vAcross = aAcross;
  vColor = aColor;
  vNormal = aNormal;
  vLit = aLit;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragmentHead = "#version 330 core\n";
// The profile depends only on the distance from the centre line, u: the trough is deepest at 0,
// the lip peaks at 0.85, and alpha falls from 0.8 to nothing at the edge, which softens the
// ribbon's outline.
const char* kFragmentBody = R"(
in vec3 vWorld;
in float vAcross;
in vec4 vColor;
in vec3 vNormal;
in float vLit;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  float u = abs(vAcross);
  // Pressed snow: a shaded trough with a brighter lip where the snow was pushed aside.
  float trough = 1.0 - u * u;
  float lip = smoothstep(0.55, 0.85, u) * (1.0 - smoothstep(0.85, 1.0, u));
  vec3 base = vColor.rgb * (0.93 - 0.06 * trough) + vec3(0.10) * lip;
  vec3 color = mix(base, sceneLight(base, normalize(vNormal)), vLit);
  float alpha = vColor.a * (1.0 - smoothstep(0.8, 1.0, u));
  if (alpha <= 0.003) discard;
  fragColor = vec4(sceneFog(color, length(uCameraPos - vWorld)), alpha);
}
)";

std::string FragmentSource() { return std::string(kFragmentHead) + PassLighting::kGlsl + kFragmentBody; }

constexpr float kLift = 0.015f;  // metres above the surface the points were recorded on
}  // namespace

TrailPass::TrailPass(MaterialLibrary& materials)
    : _materials(materials), _program("trail", kVertexShader, FragmentSource().c_str()) {
  _uViewProj = _program.uniform("uViewProj");
  _uCameraPos = _program.uniform("uCameraPos");
  _lighting.Bind(_program);
  _buffer.Attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  _buffer.Attribute(1, 1, sizeof(Vertex), offsetof(Vertex, across));
  _buffer.Attribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  _buffer.Attribute(3, 3, sizeof(Vertex), offsetof(Vertex, normal));
  _buffer.Attribute(4, 1, sizeof(Vertex), offsetof(Vertex, lit));
  _components.reserve(2048);
  _points.reserve(TrailRenderer::kMaxPoints + 1);
  _fade.reserve(TrailRenderer::kMaxPoints + 1);
  // Six vertices per segment, with room for eight full trails before the list has to grow.
  _vertices.reserve(size_t(TrailRenderer::kMaxPoints) * 6 * 8);
}

TrailPass::~TrailPass() = default;

void TrailPass::Build(Runtime& runtime) {
  static const TypeInfo* const kTrail = TypeRegistry::Find<TrailRenderer>();
  _vertices.clear();
  _trailsDrawn = 0;
  _components.clear();
  runtime.world().FindObjectsOfType(_components);
  const double now = runtime.time().time;
  // The list holds plain components, so the exact type check is what makes the cast valid.
  for (Component* c : _components)
    if (c->typeInfo() == kTrail && c->enabled()) AddRibbon(*static_cast<const TrailRenderer*>(c), now);
}

void TrailPass::AddRibbon(const TrailRenderer& trail, double now) {
  _points.clear();
  _fade.clear();
  const float life = std::max(trail.time, 1e-3f);
  for (int i = 0; i < trail.pointCount(); ++i) {
    const TrailRenderer::Point& p = trail.GetPoint(i);
    _points.push_back(p.position);
    // With a life of 4 seconds, a point 1 second old gets 0.75; points past their life stay at 0.
    _fade.push_back(std::clamp(1.0f - float(now - p.time) / life, 0.0f, 1.0f));
  }
  // While it draws, the ribbon reaches the object itself, not just the last recorded point.
  const glm::vec3 head = trail.transform()->position();
  // The distance check avoids a zero-length last segment when the object still sits on its newest
  // point.
  if (trail.emitting && (_points.empty() || glm::distance(_points.back(), head) > 1e-3f)) {
    _points.push_back(head);
    _fade.push_back(1.0f);
  }
  const size_t n = _points.size();
  // A ribbon needs two points to have a segment; a shorter trail adds nothing and is not counted.
  if (n < 2) return;

  const Material& m = *_materials.Get(trail.material);
  // A normal too short to normalize is replaced by straight up.
  const glm::vec3 normal = glm::length(trail.normal) > 1e-6f ? glm::normalize(trail.normal) : glm::vec3(0, 1, 0);
  const float halfWidth = 0.5f * trail.width * std::abs(trail.transform()->lossyScale().x);
  const float lit = m.unlit ? 0.0f : 1.0f;
  const float r = m.color.r * trail.color.r, g = m.color.g * trail.color.g, b = m.color.b * trail.color.b;
  const float a = m.alpha() * trail.color.a;

  glm::vec3 side{1, 0, 0};
  auto edge = [&](size_t i, float across, Vertex& v) {
    // Narrower and fainter toward the tail; a smooth fade rather than a hard end.
    const float f = _fade[i];
    // At fade 0.5 the ribbon has 0.775 of its full width and half its alpha; at fade 0 it keeps
    // 0.55 of the width but is fully transparent.
    const glm::vec3 p = _points[i] + side * (across * halfWidth * (0.55f + 0.45f * f)) + normal * kLift;
    v = {{p.x, p.y, p.z}, across, {r, g, b, a * f * f * (3.0f - 2.0f * f)}, {normal.x, normal.y, normal.z}, lit};
  };
  Vertex left{}, right{}, prevLeft{}, prevRight{};
  for (size_t i = 0; i < n; ++i) {
    // The direction at an inner point runs from its previous to its next neighbour, so both
    // segments share one edge and bends have no gaps. The end points use their single segment.
    glm::vec3 along = _points[std::min(i + 1, n - 1)] - _points[i > 0 ? i - 1 : 0];
    along -= normal * glm::dot(along, normal);
    // Where the points coincide or move only along the normal there is no direction across, so the
    // last side is kept rather than normalizing a zero vector.
    if (glm::length(along) > 1e-5f) side = glm::normalize(glm::cross(normal, along));
    edge(i, -1, left);
    edge(i, 1, right);
    // Each point after the first closes a segment of two triangles, so 5 points give 24 vertices.
    if (i > 0) {
      _vertices.push_back(prevLeft);
      _vertices.push_back(prevRight);
      _vertices.push_back(left);
      _vertices.push_back(prevRight);
      _vertices.push_back(right);
      _vertices.push_back(left);
    }
    prevLeft = left;
    prevRight = right;
  }
  ++_trailsDrawn;
}

void TrailPass::Draw(const RenderView& view, Runtime& runtime, RenderStats& stats) {
  if (!_program.valid()) return;
  Build(runtime);
  if (_vertices.empty()) return;
  Submit(view, stats);
}

void TrailPass::Warm(const RenderView& view, RenderStats& stats) {
  if (!_program.valid()) return;
  _vertices.assign(3, Vertex{});  // one triangle of no size
  _trailsDrawn = 0;
  Submit(view, stats);
  _vertices.clear();
}

void TrailPass::Submit(const RenderView& view, RenderStats& stats) {
  _buffer.Upload(_vertices);

  _program.use();
  glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3fv(_uCameraPos, 1, &view.cameraPosition[0]);
  _lighting.Set(view);
  {
    // Needs a name: an unnamed object would be destroyed at the end of this line, before the draw.
    // The braces end its life right after it.
    const GroundDecalState decal;
    _buffer.BindArray();
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    glBindVertexArray(0);
  }
  ++stats.drawCalls;
  stats.triangles += int(_vertices.size() / 3);
  stats.trails += _trailsDrawn;
}

}  // namespace engine
