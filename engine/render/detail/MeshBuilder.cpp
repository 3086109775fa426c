/*
 * Generates the engine's basic shapes by name as indexed triangles with normals, all centred on
 * the origin and fitting a box one unit wide. Build clears the output, picks a shape function,
 * drops triangles without area, optionally splits the mesh into flat-shaded triangles and measures
 * the bounds last. The shape functions append through Builder, which holds a reference to the
 * caller's mesh; they take the current vertex count as their base index, so several pieces can
 * share one mesh. Triangles wind counter-clockwise seen from outside, and each helper relies on
 * its caller's corner order for that.
 */
#include "engine/render/detail/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/PortableMath.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Build compares against its own literals, so a new shape needs an entry here and a branch there.
// The "Flat" variants are not listed.
constexpr std::array<const char*, 10> kNames = {"Cube", "RoundedCube", "Sphere", "Cylinder", "Capsule",
                                                "Ramp", "Plane",       "Quad",   "Cone",     "Torus"};

class Builder {
 public:
  explicit Builder(MeshData& out) : _out(out) {}

  // Returns the index of the new vertex for use in triangles. The normal may have any length
  // except zero, which cannot be normalized.
  uint32_t vertex(glm::vec3 p, glm::vec3 n) {
    _out.vertices.push_back({p, glm::normalize(n)});
    return uint32_t(_out.vertices.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) { _out.indices.insert(_out.indices.end(), {a, b, c}); }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d counter-clockwise
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // A flat polygon with its own normal (fan from the first corner).
  void flatFace(std::initializer_list<glm::vec3> corners) {
    const glm::vec3* c = corners.begin();
    // The first three corners set the normal by the right-hand rule, so they must not lie on one
    // line, and the order must be counter-clockwise from outside. The fan also needs the polygon
    // to be flat and convex.
    glm::vec3 n = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
    uint32_t first = uint32_t(_out.vertices.size());
    for (const glm::vec3& p : corners) vertex(p, n);
    // Four corners give triangles 0 1 2 and 0 2 3; three give just one.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) triangle(first, first + i, first + i + 1);
  }

  // A surface of revolution around y: `profile` holds (radius, y, normal radial, normal y) rows
  // from bottom to top; rows with radius 0 close the shape at a pole.
  void lathe(const std::vector<glm::vec4>& profile, int segments) {
    uint32_t base = uint32_t(_out.vertices.size());
    // Each row has segments + 1 vertices, the last at the same place as the first, so the index s
    // + 1 below never has to wrap round.
    for (const glm::vec4& row : profile)
      for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        glm::vec3 dir(PortableMath::Cos(a), 0, PortableMath::Sin(a));
        vertex(dir * row.x + glm::vec3(0, row.y, 0), dir * row.z + glm::vec3(0, row.w, 0));
      }
    const uint32_t stride = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
      for (uint32_t s = 0; s < uint32_t(segments); ++s) {
        uint32_t a = base + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
        // The angle runs from +x toward +z, which is clockwise seen from above. Going up the side
        // first (a, d) and then along it (c, b) therefore makes the face point outward.
        quad(a, d, c, b);
      }
  }

  // A flat disc at height y facing up (+1) or down (-1).
  void cap(float radius, float y, float facing, int segments) {
    // The disc has its own rim vertices instead of sharing the side's, because their normals point
    // along y; that keeps the edge sharp.
    uint32_t centre = vertex({0, y, 0}, {0, facing, 0});
    uint32_t first = uint32_t(_out.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      vertex({PortableMath::Cos(a) * radius, y, PortableMath::Sin(a) * radius}, {0, facing, 0});
    }
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      // Seen from above, rising angles run clockwise, so the upward disc takes its rim points in
      // reverse.
      if (facing > 0)
        triangle(centre, first + s + 1, first + s);
      else
        triangle(centre, first + s, first + s + 1);
    }
  }

 private:
  MeshData& _out;
};

void BuildCube(Builder& b) {
  const float h = 0.5f;
  // Each face brings its own four corners, 24 vertices in all, so normals are not shared across
  // the edges.
  b.flatFace({{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}});  // -z
  b.flatFace({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});      // +z
  b.flatFace({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});  // -x
  b.flatFace({{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}});      // +x
  b.flatFace({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});  // -y
  b.flatFace({{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}});      // +y
}

// A cube whose faces are grids pushed out onto a box with rounded edges: the grid lines are
// spaced so the edge bands get even steps of angle.
void BuildRoundedCube(Builder& b, MeshData& out) {
  const float r = 0.1f, inner = 0.5f - r;
  const int steps = 2;
  std::vector<float> coords;
  // Tangents of 45, 22.5 and 0 degrees give -0.5, about -0.441 and -0.4; the next loop mirrors
  // them. Seen from the inner box's edge, 0.1 below the face, these points lie at equal angles.
  // The single wide cell from -0.4 to 0.4 is the flat part.
  for (int k = steps; k >= 0; --k) coords.push_back(-inner - r * PortableMath::Tan(float(k) * kPi / 4 / float(steps)));
  for (int k = 0; k <= steps; ++k) coords.push_back(inner + r * PortableMath::Tan(float(k) * kPi / 4 / float(steps)));
  const uint32_t n = uint32_t(coords.size());
  // Each face: its normal axis and two in-plane axes chosen so (u x v) points outward.
  struct Face {
    glm::vec3 normal, u, v;
  };
  const Face faces[6] = {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                         {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                         {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
  for (const Face& f : faces) {
    uint32_t base = uint32_t(out.vertices.size());
    for (uint32_t j = 0; j < n; ++j)
      for (uint32_t i = 0; i < n; ++i) {
        // p lies on the sharp cube, core is the nearest point of the inner box, and the vertex
        // sits r from core toward p. On the +z face, p = (0.5, 0.4, 0.5) has core (0.4, 0.4, 0.4)
        // and lands at about (0.471, 0.4, 0.471). In the flat middle the direction is just the
        // face normal.
        glm::vec3 p = f.normal * 0.5f + f.u * coords[i] + f.v * coords[j];
        glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
        // Never a zero vector: along the face normal p is at 0.5 and core at 0.4 at most.
        glm::vec3 dir = glm::normalize(p - core);
        b.vertex(core + dir * r, dir);
      }
    for (uint32_t j = 0; j + 1 < n; ++j)
      for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = base + j * n + i;
        // Steps along u first, then v, so the outward u x v of the face table becomes the winding.
        b.quad(a, a + 1, a + n + 1, a + n);
      }
  }
}

void BuildSphere(Builder& b, float radius, int segments, int rings) {
  std::vector<glm::vec4> profile;
  for (int r = 0; r <= rings; ++r) {
    // Latitude from the bottom pole to the top one. Its cosine and sine serve as both the scaled
    // position and the unit normal.
    float t = -kPi / 2 + kPi * float(r) / float(rings);
    profile.push_back(
        {PortableMath::Cos(t) * radius, PortableMath::Sin(t) * radius, PortableMath::Cos(t), PortableMath::Sin(t)});
  }
  b.lathe(profile, segments);
}

void BuildCylinder(Builder& b) {
  const int segments = 20;
  // Both rows have a purely radial normal, so the side shades smoothly around while the caps stay
  // flat.
  b.lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
  b.cap(0.5f, 0.5f, 1, segments);
  b.cap(0.5f, -0.5f, -1, segments);
}

void BuildCapsule(Builder& b) {
  const float radius = 0.25f, half = 0.25f;  // hemisphere centres at +-0.25
  const int segments = 16, ringsPerEnd = 4;
  std::vector<glm::vec4> profile;
  for (int r = 0; r <= ringsPerEnd; ++r) {
    float t = -kPi / 2 + kPi / 2 * float(r) / float(ringsPerEnd);
    profile.push_back({PortableMath::Cos(t) * radius, -half + PortableMath::Sin(t) * radius, PortableMath::Cos(t),
                       PortableMath::Sin(t)});
  }
  // This half starts again at the equator, so the profile has two rows of full radius, at -0.25
  // and 0.25. The band that lathe puts between them is the straight wall.
  for (int r = 0; r <= ringsPerEnd; ++r) {
    float t = kPi / 2 * float(r) / float(ringsPerEnd);
    profile.push_back({PortableMath::Cos(t) * radius, half + PortableMath::Sin(t) * radius, PortableMath::Cos(t),
                       PortableMath::Sin(t)});
  }
  b.lathe(profile, segments);
}

void BuildCone(Builder& b) {
  const int segments = 20;
  // Side normal leans up by the slope: rise 1 over run 0.5.
  glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  // The side runs along (-0.5, 1) and the normal along (1, 0.5), whose dot product is 0. The tip
  // is a whole row of vertices at one point, so each keeps the normal of its own direction.
  b.lathe({{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, segments);
  b.cap(0.5f, -0.5f, -1, segments);
}

void BuildTorus(Builder& b, MeshData& out) {
  const float major = 0.35f, minor = 0.15f;
  const int segments = 24, sides = 8;
  uint32_t base = uint32_t(out.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    glm::vec3 dir(PortableMath::Cos(a), 0, PortableMath::Sin(a));
    // Both loops include their end value, repeating the first ring and the first side, so the
    // index steps below need no wrap. The outer radius is 0.35 + 0.15 = 0.5.
    for (int k = 0; k <= sides; ++k) {
      float t = 2 * kPi * float(k) / float(sides);
      glm::vec3 n = dir * PortableMath::Cos(t) + glm::vec3(0, PortableMath::Sin(t), 0);
      b.vertex(dir * major + n * minor, n);
    }
  }
  const uint32_t stride = uint32_t(sides + 1);
  for (uint32_t s = 0; s < uint32_t(segments); ++s)
    for (uint32_t k = 0; k < uint32_t(sides); ++k) {
      uint32_t a = base + s * stride + k;
      b.quad(a, a + 1, a + stride + 1, a + stride);
    }
}

void BuildRamp(Builder& b) {
  const float h = 0.5f;
  b.flatFace({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});  // floor
  b.flatFace({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});      // back wall at +z
  // Climbs from the bottom edge at -z to the top edge at +z; its normal points up and toward -z.
  b.flatFace({{-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}});    // slope
  b.flatFace({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}});               // -x side
  b.flatFace({{h, -h, -h}, {h, h, h}, {h, -h, h}});                  // +x side
}

void BuildPlane(Builder& b, MeshData& out) {
  const int cells = 8;
  uint32_t base = uint32_t(out.vertices.size());
  // 9 x 9 shared vertices for 8 x 8 cells, all at y = 0.
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) b.vertex({-0.5f + float(i) / cells, 0, -0.5f + float(j) / cells}, {0, 1, 0});
  const uint32_t stride = cells + 1;
  for (uint32_t j = 0; j < uint32_t(cells); ++j)
    for (uint32_t i = 0; i < uint32_t(cells); ++i) {
      uint32_t a = base + j * stride + i;
      // Steps along z before x, since z x x is +y: the plane faces up.
      b.quad(a, a + stride, a + stride + 1, a + 1);
    }
}

// One-sided, with its normal along -z.
void BuildQuad(Builder& b) { b.flatFace({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}); }

// Every triangle gets its own three vertices carrying the face normal.
void MakeFlat(MeshData& m) {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  vertices.reserve(m.indices.size());
  indices.reserve(m.indices.size());
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
              c = m.vertices[m.indices[t + 2]].position;
    glm::vec3 n = glm::cross(b - a, c - a);
    // The cross product is twice the triangle's area long; normalizing one near zero would give a
    // meaningless normal.
    if (glm::dot(n, n) < 1e-14f) continue;  // pole slivers of a lathe have no area
    n = glm::normalize(n);
    for (glm::vec3 p : {a, b, c}) {
      indices.push_back(uint32_t(vertices.size()));
      vertices.push_back({p, n});
    }
  }
  // Replaced only now, because the loop still reads the old vertices through the old indices.
  m.vertices = std::move(vertices);
  m.indices = std::move(indices);
}

// Drops zero-area triangles (the closed rows at a lathe's poles).
void DropDegenerate(MeshData& m) {
  size_t kept = 0;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
              c = m.vertices[m.indices[t + 2]].position;
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-14f) continue;
    // Compacts in place: kept never runs ahead of t, so no index is overwritten before it is read.
    // Vertices stay where they are, which keeps the remaining indices valid.
    for (int k = 0; k < 3; ++k) m.indices[kept++] = m.indices[t + size_t(k)];
  }
  m.indices.resize(kept);
}
}  // namespace

std::span<const char* const> MeshBuilder::Names() { return kNames; }

bool MeshBuilder::Build(std::string_view name, MeshData& out) {
  // Clears whatever a reused mesh held, so an unknown name returns false with an empty mesh.
  out = MeshData{};
  bool flat = false;
  std::string_view base = name;
  // "CubeFlat" becomes "Cube" with flat shading. The length test leaves a bare "Flat" whole, and
  // it then matches no shape.
  if (base.size() > 4 && base.ends_with("Flat")) {
    flat = true;
    base.remove_suffix(4);
  }
  Builder b(out);
  if (base == "Cube")
    BuildCube(b);
  else if (base == "RoundedCube")
    BuildRoundedCube(b, out);
  else if (base == "Sphere")
    BuildSphere(b, 0.5f, 20, 12);
  else if (base == "Cylinder")
    BuildCylinder(b);
  else if (base == "Capsule")
    BuildCapsule(b);
  else if (base == "Ramp")
    BuildRamp(b);
  else if (base == "Plane")
    BuildPlane(b, out);
  else if (base == "Quad")
    BuildQuad(b);
  else if (base == "Cone")
    BuildCone(b);
  else if (base == "Torus")
    BuildTorus(b, out);
  else
    return false;
  DropDegenerate(out);
  if (flat) MakeFlat(out);
  // Starts inside out so that the first vertex replaces both corners. This comes after flattening,
  // which rebuilds the vertex list.
  out.boundsMin = glm::vec3(1e9f);
  out.boundsMax = glm::vec3(-1e9f);
  for (const MeshVertex& v : out.vertices) {
    out.boundsMin = glm::min(out.boundsMin, v.position);
    out.boundsMax = glm::max(out.boundsMax, v.position);
  }
  return true;
}

}  // namespace engine
