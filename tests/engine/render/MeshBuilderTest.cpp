/*
 * Builds the named shapes and checks their geometry without a window or renderer. Each base name
 * is tried plain and with the suffix "Flat", and must give whole triangles that fit a unit cube,
 * have unit normals and wind the right way. The other tests cover the flat normals and the names
 * that must be refused.
 */
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <string>

#include "engine/render/detail/MeshBuilder.h"

namespace engine {
namespace {

// Shapes for which every face must look away from the centre.
bool IsConvex(std::string_view base) { return base != "Torus" && base != "Plane" && base != "Quad"; }

TEST(MeshBuilderTest, EveryShapeIsWellFormedInBothShadings) {
  for (const char* base : MeshBuilder::Names()) {
    for (const std::string& name : {std::string(base), std::string(base) + "Flat"}) {
      SCOPED_TRACE(name);
      MeshData m;
      ASSERT_TRUE(MeshBuilder::Build(name, m));
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(m.boundsMin[axis], -0.5f - 1e-5f) << "axis " << axis;
        EXPECT_LE(m.boundsMax[axis], 0.5f + 1e-5f) << "axis " << axis;
      }

      glm::vec3 centroid(0);
      for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        centroid += v.position;
      }
      // The mean of the vertices lies inside a convex shape, so the way from it to a face's middle
      // points outward.
      centroid /= float(m.vertices.size());

      int againstNormals = 0, inward = 0;
      for (size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.vertices.size());
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1). Its length is twice the area, so a collapsed triangle
        // shows as nearly zero.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "zero-area triangle " << t / 3;
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++againstNormals;
        const glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
        // On a flat shape the middle and the centroid share one plane, so the dot product would be
        // zero and count as inward.
        if (IsConvex(base) && glm::dot(face, middle - centroid) <= 0) ++inward;
      }
      EXPECT_EQ(againstNormals, 0) << "triangles must wind counter-clockwise around their normals";
      EXPECT_EQ(inward, 0) << "faces must point outward";
    }
  }
}

TEST(MeshBuilderTest, FlatShadingGivesEachTriangleItsOwnNormal) {
  MeshData m;
  ASSERT_TRUE(MeshBuilder::Build("SphereFlat", m));
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    EXPECT_EQ(m.vertices[m.indices[t]].normal, m.vertices[m.indices[t + 1]].normal);
    EXPECT_EQ(m.vertices[m.indices[t]].normal, m.vertices[m.indices[t + 2]].normal);
  }
}

TEST(MeshBuilderTest, UnknownNamesAreRefused) {
  MeshData m;
  // Names are case-sensitive, the suffix needs a base before it, and it counts only once.
  for (const char* name : {"", "Flat", "Teapot", "cube", "CubeFlatFlat"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(MeshBuilder::Build(name, m));
  }
}

}  // namespace
}  // namespace engine
