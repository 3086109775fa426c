/*
 * Draws many mesh objects with few instanced calls. Collect() turns renderers into world-space
 * objects and shadow casters; Prepare() then culls and sorts them for one view, fills the shared
 * instance buffer and cuts it into runs; DrawOpaque() and DrawTransparent() issue those runs. Mesh
 * and material names become slot numbers, which index _meshes and _materialList. Shader variants
 * are built on first use, and _viewSerial tells whether a variant already has the current view's
 * uniforms. A current GL context is needed from construction to destruction.
 */
#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/MeshBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// The mesh program comes in variants, one per surface style and lit or unlit (see Variant()):
// a software rasterizer runs both sides of every branch, so each variant holds only its own
// code. The variant's defines are put after the version line. VERTEX_LIGHT (plain lit surfaces on
// a software rasterizer, which pays for every pixel's instructions) lights each corner and lets
// the pixels blend the result: the same on the flat faces the islands are made of, since the sun
// is a direction, and close on the rest (the highlight and the rim light are gentle on plain
// materials).
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uWobble;
out vec3 vWorld;
out vec4 vColor;
#if VERTEX_LIGHT
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uGloss;
out vec3 vLight;  // what multiplies the surface colour
out vec3 vAdded;  // highlight and rim, added on top
#else
out vec3 vNormal;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  // Sway grows from the shape's foot to its top, like a flag or a jelly (0 for most materials).
  float sway = sin(uTime * 3.0 + world.x * 1.3 + world.z * 0.9) * uWobble * (aPos.y + 0.5);
  world.xz += vec2(sway, sway * 0.6);
#if STYLE == 3
  world.y += (sin(world.x * 0.35 + uTime * 1.4) + sin(world.z * 0.45 + uTime * 1.1)) * 0.03;
#endif
  vWorld = world.xyz;
  vColor = iColor;
#if VERTEX_LIGHT
  // The pixel shader's lighting below, once per corner.
  vec3 N = normalize(n);
  vec3 V = normalize(uCameraPos - world.xyz);
  vec3 L = -uSunDir;
  float ndl = dot(N, L);
  float diffuse = clamp(ndl * 0.55 + 0.45, 0.0, 1.0);
  diffuse = diffuse * diffuse;
  vLight = mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5) * 0.72 + uSunColor * diffuse * 0.54;
  float nh = max(dot(N, normalize(L + V)), 0.0);
  float facing = 1.0 - max(dot(N, V), 0.0);
  vAdded = uSunColor * (pow(nh, mix(8.0, 160.0, uGloss)) * uGloss * 0.5 * step(0.0, ndl)) +
           uSkyAmbient * (facing * facing * facing) * 0.12;
#else
  vNormal = n;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* kFragmentShader = R"(
in vec3 vWorld;
in vec4 vColor;
#if VERTEX_LIGHT
in vec3 vLight;
in vec3 vAdded;
#else
in vec3 vNormal;
#endif
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;          // start, end, on
uniform vec3 uEmissive;
uniform float uGloss;
uniform float uAlpha;       // 1 for opaque materials
uniform float uPulse;
out vec4 fragColor;

#if STYLE == 2 || STYLE == 3
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
#endif

void main() {
  vec3 base = vColor.rgb;
  float alpha = uAlpha * vColor.a;
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
#if UNLIT
  vec3 color = base;
#elif VERTEX_LIGHT
  vec3 color = base * vLight + vAdded;
#else
  vec3 V = toEye / max(dist, 1e-4);
  vec3 N = normalize(vNormal);
  if (!gl_FrontFacing) N = -N;
  vec3 L = -uSunDir;
#if STYLE == 3
  // Water: two drifting swells tint the surface and tilt its normal a little.
  float s1 = sin(vWorld.x * 0.9 + uTime * 1.3) * sin(vWorld.z * 0.7 - uTime * 0.9);
  float s2 = noise(vWorld.xz * 0.5 + vec2(uTime * 0.25, -uTime * 0.18));
  base = mix(base, base * 1.25 + vec3(0.06, 0.08, 0.08), clamp(s1 * 0.35 + s2 * 0.6, 0.0, 1.0));
  N = normalize(N + vec3(s1, 0.0, s2 - 0.5) * 0.12);
#endif
  float ndl = dot(N, L);
  // Wrapped light: faces at right angles to the sun keep a quarter, faces away fall to the
  // hemisphere's ambient, never to black.
  float diffuse = clamp(ndl * 0.55 + 0.45, 0.0, 1.0);
  diffuse = diffuse * diffuse;
  vec3 hemi = mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5);
  vec3 color = base * (hemi * 0.72 + uSunColor * diffuse * 0.54);
  vec3 H = normalize(L + V);
  float nh = max(dot(N, H), 0.0);
  color += uSunColor * (pow(nh, mix(8.0, 160.0, uGloss)) * uGloss * 0.5 * step(0.0, ndl));
  float facing = 1.0 - max(dot(N, V), 0.0);
  color += uSkyAmbient * (facing * facing * facing) * 0.12;
#if STYLE == 1
  // Ice: cold glassy rim, a hard glint, and more opaque at grazing angles.
  float fres = facing * facing;
  color = mix(color, vec3(0.88, 0.97, 1.0), fres * 0.65);
  color += uSunColor * pow(nh, 220.0) * 0.9;
  alpha = mix(alpha, 1.0, fres * 0.7);
#elif STYLE == 3
  float fres = facing * facing * facing;
  color = mix(color, uFogColor, fres * 0.45);
  color += uSunColor * pow(nh, 90.0) * 0.6;
  alpha = mix(alpha, 1.0, fres * 0.6);
#endif
#endif
#if STYLE == 2
  // Lava: a slow breathing glow with hot streaks drifting across.
  float pulse = 0.78 + 0.22 * sin(uTime * 6.2831853 * uPulse);
  float streak = smoothstep(0.45, 0.9, noise(vWorld.xz * 0.8 + vec2(uTime * 0.3, uTime * 0.17)));
  color += uEmissive * (pulse + streak * 0.6);
#else
  color += uEmissive;
#endif
  float fog = uFog.z * smoothstep(uFog.x, uFog.y, dist);
  fragColor = vec4(mix(color, uFogColor, fog), alpha);
}
)";

// Has to agree with the layout numbers in kVertexShader; Upload() enables these eight attributes
// and DrawRuns() points them.
constexpr GLuint kInstanceLocation = 2;  // 2..5 model, 6..8 normal, 9 colour

// glm keeps a matrix as consecutive columns, so the copied floats can be read as iModel0 to
// iModel3 without reordering.
void StoreMat4(float* out, const glm::mat4& m) { std::memcpy(out, &m[0][0], sizeof(float) * 16); }
void StoreMat3(float* out, const glm::mat3& m) { std::memcpy(out, &m[0][0], sizeof(float) * 9); }

}  // namespace

MeshBatcher::MeshBatcher(MaterialLibrary& materials) : _materials(materials) {
  glGenBuffers(1, &_instanceBuffer);
  _objects.reserve(512);
  _casters.reserve(128);
  _items.reserve(512);
  _instances.reserve(512);
  _opaqueRuns.reserve(64);
  _transparentRuns.reserve(16);
  // Has to be the first mesh given a slot, since a slot is the size of _meshes at that moment. The
  // fallback in meshSlot() and the draw in Warm() both count on 0.
  meshSlot("Cube", "");  // slot 0: also what unknown names draw
}

// A mesh is in _meshes or in _preparedMeshes, not in both, because meshSlot() erases the prepared
// entry it takes over. That is why the two loops release nothing twice.
MeshBatcher::~MeshBatcher() {
  for (GpuMesh& m : _meshes) Release(m);
  for (auto& [name, m] : _preparedMeshes) Release(m);
  glDeleteBuffers(1, &_instanceBuffer);
}

void MeshBatcher::Release(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

// Uploads a mesh ahead of need without giving it a slot; meshSlot() adopts it when a renderer
// first asks for the name. On false nothing is logged or remembered.
bool MeshBatcher::PrepareMesh(std::string_view name) {
  if (_meshSlots.contains(name) || _preparedMeshes.contains(name)) return true;
  GpuMesh m;
  if (!Upload(name, m)) return false;
  _preparedMeshes.emplace(std::string(name), m);
  return true;
}

uint32_t MeshBatcher::meshSlot(std::string_view name, std::string_view ownerName) {
  if (auto it = _meshSlots.find(name); it != _meshSlots.end()) return it->second;
  GpuMesh m;
  if (auto prepared = _preparedMeshes.find(name); prepared != _preparedMeshes.end()) {
    m = prepared->second;
    // Only the map entry goes; the GL objects live on through the ids copied into `m`.
    _preparedMeshes.erase(prepared);
  } else if (!Upload(name, m)) {
    Log::Error("MeshRenderer on '" + std::string(ownerName) + "'" + ": unknown mesh '" + std::string(name) +
               "'; drawing a Cube");
    // Remembering the unknown name under slot 0 keeps the error to one message and spares further
    // build attempts.
    _meshSlots.emplace(std::string(name), 0u);
    return 0;
  }
  const uint32_t slot = uint32_t(_meshes.size());
  _meshes.push_back(m);
  _meshSlots.emplace(std::string(name), slot);
  return slot;
}

bool MeshBatcher::Upload(std::string_view name, GpuMesh& m) {
  MeshData data;
  // Building comes before any GL object is created, so a failure leaves nothing to free.
  if (!MeshBuilder::Build(name, data)) return false;
  m.indexCount = int(data.indices.size());
  m.boundsMin = data.boundsMin;
  m.boundsMax = data.boundsMax;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // The index buffer binding is stored in the bound vertex array, so this has to happen before the
  // array is unbound. DrawRuns() then needs to bind only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  // A divisor of 1 advances these attributes once per instance instead of once per vertex. Their
  // pointers are left unset here, because the slice they read changes with each run.
  for (GLuint i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(kInstanceLocation + i);
    glVertexAttribDivisor(kInstanceLocation + i, 1);
  }
  glBindVertexArray(0);
  return true;
}

// Each distinct name gets its own slot, even if two names end up looking alike, so their objects
// land in separate runs. The list borrows the library's pointers, so the library has to outlive
// this object.
uint32_t MeshBatcher::materialSlot(std::string_view name) {
  if (auto it = _materialSlots.find(name); it != _materialSlots.end()) return it->second;
  const uint32_t slot = uint32_t(_materialList.size());
  _materialList.push_back(_materials.Get(name));
  _materialSlots.emplace(std::string(name), slot);
  return slot;
}

// Uses nothing of the camera, so one call can serve several views, each with its own Prepare().
void MeshBatcher::Collect(const std::vector<MeshRenderer*>& renderers) {
  _objects.clear();
  _casters.clear();
  for (MeshRenderer* r : renderers) {
    if (!r->enabled() || !r->visible) continue;
    MeshRenderer::Resolved& res = r->_resolved;
    // The names are compared on each call, so a mesh or material changed at run time is picked up.
    // The owner test catches slots cached by another batcher, whose numbers mean nothing here.
    if (res.owner != this || res.mesh != r->mesh || res.material != r->material) {
      res.owner = this;
      res.mesh = r->mesh;
      res.material = r->material;
      res.meshSlot = meshSlot(r->mesh, r->gameObject()->name());
      res.materialSlot = materialSlot(r->material);
    }
    const GpuMesh& mesh = _meshes[res.meshSlot];
    const Material& mat = *_materialList[res.materialSlot];

    Object o;
    o.model = r->transform()->localToWorldMatrix();
    const glm::mat3 m3(o.model);
    const float det = glm::determinant(m3);
    // The determinant is the volume scale: a uniform scale of 0.001 gives 1e-9 and stays, while 0
    // on one axis gives 0 and goes. The test has to come before the inverse below, which divides
    // by it.
    if (std::abs(det) < 1e-12f) continue;  // scaled to nothing
    // The inverse transpose keeps normals at right angles to a stretched surface. With scale (2,
    // 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0); the shaders normalize it where they light
    // with it.
    o.normal = glm::transpose(glm::inverse(m3));
    // The tint travels with the instance, not in a uniform, so differently tinted objects of one
    // material can share a draw call.
    o.color = glm::vec4(mat.color.r * r->color.r, mat.color.g * r->color.g, mat.color.b * r->color.b,
                        mat.color.a * r->color.a);
    const glm::vec3 localCentre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const glm::vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    o.centre = glm::vec3(o.model * glm::vec4(localCentre, 1));
    // Half extents of the world box around the transformed bounds.
    const glm::vec3 worldHalf = glm::abs(m3[0]) * half.x + glm::abs(m3[1]) * half.y + glm::abs(m3[2]) * half.z;
    // Half the diagonal of the world box, so the sphere around the centre holds the whole box
    // whichever way the object is turned.
    o.radius = glm::length(worldHalf);
    o.mesh = res.meshSlot;
    o.material = res.materialSlot;
    // A negative determinant, as from scale (-1, 1, 1), reverses the triangles' winding, so
    // DrawRuns() has to flip the front face.
    o.mirrored = det < 0;
    o.transparent = mat.transparent;
    _objects.push_back(o);

    // Casters are gathered before any view culls, so an object outside the picture still has its
    // entry. The position is the middle of the world box's underside. An unturned box one unit
    // wide gives a size of 0.5 * 1.15 = 0.575 and a height of 1; a shadowSize of 3 gives 1.5
    // instead.
    if (r->castShadow) {
      const float footprint = std::max(worldHalf.x, worldHalf.z) * 1.15f;
      _casters.push_back({o.centre - glm::vec3(0, worldHalf.y, 0), r->shadowSize > 0 ? r->shadowSize * 0.5f : footprint,
                          worldHalf.y * 2});
    }
  }
}

// Replaces the runs and instance data of the view before, so a view has to be drawn before the
// next one is prepared.
void MeshBatcher::Prepare(const RenderView& view) {
  ++_viewSerial;  // each variant takes this view's uniforms once, when first used
  // Frustum planes from the combined matrix (Gribb and Hartmann), for sphere tests.
  const glm::mat4 m = glm::transpose(view.viewProjection);
  const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  glm::vec4 unit[6];
  // Dividing by the normal's length turns the plane result into a world distance, which can then
  // be compared with a radius. A sphere is dropped only when it lies wholly outside one plane, so
  // a few near the frustum's corners are kept though they are not visible.
  for (int i = 0; i < 6; ++i) unit[i] = planes[i] / glm::length(glm::vec3(planes[i]));

  _items.clear();
  for (uint32_t i = 0; i < _objects.size(); ++i) {
    const Object& o = _objects[i];
    bool inside = true;
    for (const glm::vec4& p : unit)
      if (glm::dot(glm::vec3(p), o.centre) + p.w < -o.radius) {
        inside = false;
        break;
      }
    if (!inside) continue;
    // Opaque: material, mesh and winding make the runs; inside a run the nearest come first so
    // the depth test spares the shading of what they hide. See-through: farthest first.
    const float d = glm::dot(o.centre - view.cameraPosition, view.cameraForward);
    // Depth along the view direction in steps of 1/16 unit: 10 units away gives 160, and centres
    // behind the camera give 0. The upper clamp keeps it within 24 bits, so it cannot spill into
    // the fields above it in the key.
    const uint64_t near = uint64_t(std::clamp(d * 16.0f, 0.0f, float(0xffffffu)));
    uint64_t key;
    if (!o.transparent) {
      // From the top: material in bits 48 to 62, mesh in 33 to 47, winding in 32, depth below. The
      // masks affect only the order; runs are cut by comparing the full slot numbers, so a wrapped
      // number could split runs but not mix them.
      key = (uint64_t(o.material & 0x7fff) << 48) | (uint64_t(o.mesh & 0x7fff) << 33) | (uint64_t(o.mirrored) << 32) |
            near;
    } else {
      // The top bit sorts see-through items after all opaque ones. Depth is inverted and outranks
      // material, since blending order matters more than batching: 20 units away (320) gives
      // 16776895, which sorts before 10 units away (160) with 16777055.
      key = (1ull << 63) | ((0xffffffu - near) << 32) | (uint64_t(o.material & 0xffff) << 16) |
            (uint64_t(o.mesh & 0x7fff) << 1) | uint64_t(o.mirrored);
    }
    _items.push_back({key, i});
  }
  std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

  _instances.resize(_items.size());
  _opaqueRuns.clear();
  _transparentRuns.clear();
  for (uint32_t k = 0; k < _items.size(); ++k) {
    const Object& o = _objects[_items[k].object];
    Instance& inst = _instances[k];
    StoreMat4(inst.model, o.model);
    StoreMat3(inst.normal, o.normal);
    std::memcpy(inst.color, &o.color[0], sizeof inst.color);
    auto& runs = o.transparent ? _transparentRuns : _opaqueRuns;
    // Only neighbours in the sorted order can merge, as a run is one contiguous slice of the
    // buffer. See-through items of materials A, A, B, A make three runs, which keeps their
    // back-to-front order.
    if (!runs.empty() && runs.back().mesh == o.mesh && runs.back().material == o.material &&
        runs.back().mirrored == o.mirrored && runs.back().first + runs.back().count == k)
      ++runs.back().count;
    else
      runs.push_back({k, 1, o.mesh, o.material, o.mirrored});
  }

  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  const size_t bytes = _instances.size() * sizeof(Instance);
  if (bytes > _instanceCapacity) {
    // At least doubles, so a slowly growing scene does not reallocate each time: from 1000 bytes,
    // a need of 1200 gives 2000 and a need of 5000 gives 5000.
    _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _instances.data());
}

MeshBatcher::Variant& MeshBatcher::variant(const Material& m) {
  // Two entries per style, lit then unlit: unlit Lava is 2 * 2 + 1 = 5.
  const size_t index = size_t(m.style) * 2 + (m.unlit ? 1 : 0);
  Variant& v = _variants[index];
  if (v.built) return v;
  // Set before compiling, so a variant that fails is not tried again for each run; DrawRuns()
  // skips it instead.
  v.built = true;
  const bool vertexLight = _vertexLighting && m.style == MaterialStyle::Standard && !m.unlit;
  // GLSL wants the version line ahead of everything else, so the shader texts leave it out and it
  // is put in front here with the defines.
  const std::string defines = "#version 330 core\n#define STYLE " + std::to_string(int(m.style)) + "\n#define UNLIT " +
                              (m.unlit ? "1" : "0") + "\n#define VERTEX_LIGHT " + (vertexLight ? "1" : "0") + "\n";
  v.program = GlProgram("mesh (style " + std::to_string(int(m.style)) + (m.unlit ? ", unlit)" : ")"),
                        (defines + kVertexShader).c_str(), (defines + kFragmentShader).c_str());
  const GLuint id = v.program.id();
  auto u = [id](const char* n) { return id ? glGetUniformLocation(id, n) : -1; };
  // Filled by position, so this order has to match the order of the struct's fields. A uniform
  // that a variant does not use may come back as -1, which GL ignores when set.
  v.u = {u("uViewProj"),   u("uCameraPos"),     u("uTime"),     u("uSunDir"), u("uSunColor"),
         u("uSkyAmbient"), u("uGroundAmbient"), u("uFogColor"), u("uFog"),    u("uEmissive"),
         u("uGloss"),      u("uAlpha"),         u("uWobble"),   u("uPulse")};
  return v;
}

// glUniform writes to the program in use, so the caller has to call use() on this variant first.
void MeshBatcher::SetFrameUniforms(Variant& v, const RenderView& view) {
  const SceneLighting& l = *view.lighting;
  glUniformMatrix4fv(v.u.viewProj, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniform3fv(v.u.cameraPos, 1, &view.cameraPosition[0]);
  glUniform1f(v.u.time, view.time);
  glUniform3fv(v.u.sunDir, 1, &l.sunDirection[0]);
  glUniform3fv(v.u.sunColor, 1, &l.sunColor[0]);
  glUniform3fv(v.u.skyAmbient, 1, &l.skyAmbient[0]);
  glUniform3fv(v.u.groundAmbient, 1, &l.groundAmbient[0]);
  // Fog takes the horizon's sky colour, so distant objects fade into it; the water shader also
  // blends its rim toward this colour.
  glUniform3fv(v.u.fogColor, 1, &l.skyHorizon[0]);
  // smoothstep is undefined unless its first edge is below its second, so the end is kept past the
  // start: start 50 with end 20 is sent as 50 and 50.01.
  glUniform3f(v.u.fog, l.fogStart, std::max(l.fogEnd, l.fogStart + 0.01f), l.fog ? 1.0f : 0.0f);
  v.viewSerial = _viewSerial;
}

void MeshBatcher::DrawRuns(const std::vector<Run>& runs, const RenderView& view, RenderStats& stats) {
  if (runs.empty()) return;
  // glVertexAttribPointer below records whichever array buffer is bound when it is called, so this
  // binding has to hold throughout the loop.
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  uint32_t lastMaterial = ~0u;
  const Variant* current = nullptr;
  for (const Run& run : runs) {
    if (run.material != lastMaterial) {
      const Material& m = *_materialList[run.material];
      Variant& v = variant(m);
      // Skipping leaves lastMaterial and current as they were, which still matches the program in
      // use.
      if (!v.program.valid()) continue;
      if (&v != current) {
        v.program.use();
        // A program keeps its uniforms while others are in use, so a variant used by both opaque
        // and see-through runs needs the view's values only once.
        if (v.viewSerial != _viewSerial) SetFrameUniforms(v, view);
        current = &v;
      }
      glUniform3f(v.u.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
      glUniform1f(v.u.gloss, m.glossiness);
      // The colour's own alpha comes with the instance and is multiplied in by the shader: opacity
      // 0.5 with colour alpha 0.8 shows as 0.4.
      glUniform1f(v.u.alpha, m.transparent ? m.opacity : 1.0f);
      glUniform1f(v.u.wobble, m.wobble);
      glUniform1f(v.u.pulse, m.pulseSpeed);
      lastMaterial = run.material;
    }
    const GpuMesh& mesh = _meshes[run.mesh];
    glBindVertexArray(mesh.vao);
    // Point the per-instance attributes at this run's slice of the shared buffer.
    const size_t base = size_t(run.first) * sizeof(Instance);
    // Moving the pointers stands in for a base-instance draw, which core OpenGL has only from 4.2.
    // A matrix takes one attribute per column, hence steps of 16 bytes here and 12 for the normal
    // matrix.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kInstanceLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(kInstanceLocation + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 12));
    glVertexAttribPointer(kInstanceLocation + 7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    // The view mirrors z, so outward faces wind clockwise on screen; mirrored objects the reverse.
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(run.count));
    ++stats.drawCalls;
    stats.instances += int(run.count);
    // Three indices make a triangle, so 36 indices drawn for 10 instances count as 120.
    stats.triangles += mesh.indexCount / 3 * int(run.count);
  }
  glBindVertexArray(0);
  glFrontFace(GL_CW);
}

// Drops every variant when the setting changes. Assigning an empty one deletes its GL program, so
// the context has to be current.
void MeshBatcher::SetVertexLighting(bool on) {
  if (on == _vertexLighting) return;
  _vertexLighting = on;
  for (Variant& v : _variants) v = Variant{};  // built again, with the new lighting, on first use
}

// Makes GL build and run one shader and blend combination per step, without touching a pixel. It
// overwrites the start of the instance buffer, so runs from an earlier Prepare() cannot be drawn
// until Prepare() is called again.
void MeshBatcher::Warm(int step, const RenderView& view, RenderStats& stats) {
  if (step < 0 || step >= kWarmSteps) return;
  Material m;
  // The step number packs style, unlit and see-through: step 11 gives style 11 / 4 = 2 (Lava),
  // unlit as (11 / 2) % 2 = 1, and see-through as 11 % 2 = 1.
  m.style = MaterialStyle(step / 4);
  m.unlit = (step / 2) % 2 == 1;
  m.transparent = step % 2 == 1;
  m.opacity = m.transparent ? 0.5f : 1.0f;
  const Material* list = &m;
  // One run of one instance whose matrix is all zeros: every corner at the origin.
  _instances.assign(1, Instance{});
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  if (_instanceCapacity < sizeof(Instance)) {
    _instanceCapacity = 64 * sizeof(Instance);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), _instances.data());
  // Lends the list a pointer to the local material; it has to be popped before returning, or the
  // slot would dangle and later slot numbers would shift.
  _materialList.push_back(list);
  const std::vector<Run> runs = {{0, 1, 0, uint32_t(_materialList.size() - 1), false}};
  // A new serial makes the variant take this view's uniforms even if an earlier step already gave
  // it some.
  ++_viewSerial;
  if (m.transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  }
  DrawRuns(runs, view, stats);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  _materialList.pop_back();
  _instances.clear();
}

void MeshBatcher::DrawOpaque(const RenderView& view, RenderStats& stats) { DrawRuns(_opaqueRuns, view, stats); }

// Leaves blending and depth writes as the caller set them; Warm() sets both itself around its
// see-through draw.
void MeshBatcher::DrawTransparent(const RenderView& view, RenderStats& stats) {
  DrawRuns(_transparentRuns, view, stats);
}

}  // namespace engine
