// The primitive shapes: the sizes the physics colliders share, and faces that point outwards
// (a face wound the wrong way is culled and the shape shows holes).

#include <gtest/gtest.h>

#include "engine/render/primitive_mesh.h"

using namespace engine;

namespace {

struct ShapeCase {
    PrimitiveMesh mesh;
    Vec3 min, max;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << enumName(c.mesh);
}

class Shapes : public ::testing::TestWithParam<ShapeCase> {
  protected:
    // Coarser levels may fall short of the round sides but never stick out.
    void check(const MeshData& m, bool reachesBounds);
};

TEST_P(Shapes, HaveTheirSizesAndOutwardFacesAtEveryLevelOfDetail) {
    for (int level = 0; level < kMeshDetailLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        check(primitiveMesh(GetParam().mesh, level), level == 0);
    }
}

void Shapes::check(const MeshData& m, bool reachesBounds) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        EXPECT_LE(glm::length(p), m.boundingRadius + 1e-4f);
    }
    for (int i = 0; i < 3; ++i) {
        if (reachesBounds) {
            EXPECT_NEAR(lo[i], GetParam().min[i], 1e-3f) << "axis " << i;
            EXPECT_NEAR(hi[i], GetParam().max[i], 1e-3f) << "axis " << i;
        } else {
            EXPECT_GE(lo[i], GetParam().min[i] - 1e-3f) << "axis " << i;
            EXPECT_LE(hi[i], GetParam().max[i] + 1e-3f) << "axis " << i;
            EXPECT_NEAR(hi[1] - lo[1], GetParam().max[1] - GetParam().min[1], 1e-3f) << "height";
        }
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) < 1e-7f) continue;  // the degenerate slivers at a pole
        // Every face of these convex shapes faces away from the centre (the flat plane's lie in it).
        ASSERT_GE(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << t / 3;
        ASSERT_GT(glm::dot(n, m.normals[m.indices[t]]), 0) << "triangle " << t / 3 << " against its normal";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PrimitiveMesh, Shapes,
    ::testing::Values(ShapeCase{PrimitiveMesh::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}},
                      ShapeCase{PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(enumName(info.param.mesh)); });

}  // namespace
