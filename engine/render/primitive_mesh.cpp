/*
 * Builds the primitive shapes as triangle lists with normals, at four levels of detail. Round
 * shapes give a side outline from bottom to top, which Builder::lathe() turns around the Y axis;
 * cylinder and cone add flat caps, and box and plane are put together from quads. primitiveMesh()
 * builds the whole set on its first call and afterwards only looks up an entry. Vertex order
 * matters throughout: triangles must run counter-clockwise seen from outside.
 */
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Full detail reads as round through a scope; the coarser ones are for shapes a few dozen and a
// few pixels across.
struct Detail {
    int segments;
    // Bands from pole to pole on the sphere and capsule. The counts are even, so one ring lies on
    // the equator, where roundShape() splits a capsule.
    int rings;
};
constexpr Detail kDetails[kMeshDetailLevels] = {{20, 12}, {10, 6}, {6, 4}, {4, 2}};
constexpr Detail kFull = kDetails[0];

class Builder {
  public:
    explicit Builder(Detail d = kFull) : segments(d.segments) {}
    const int segments;
    MeshData mesh;
    std::uint32_t vertex(Vec3 p, Vec3 n) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(glm::normalize(n));
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A grid of rows x (segments + 1) vertices around the Y axis, rows from bottom to top.
    void lathe(const std::vector<std::pair<Vec2, Vec2>>& profile) {  // (radius, y), (normal r, normal y)
        std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
        for (const auto& [pos, nrm] : profile)
            for (int s = 0; s <= segments; ++s) {
                // s runs up to segments inclusive: the last vertex of a row repeats the first
                // one's place, so the faces below can use s + 1 without wrapping round.
                float a = 2 * kPi * static_cast<float>(s) / segments;
                Vec3 dir(std::sin(a), 0, std::cos(a));
                vertex(Vec3(dir.x * pos.x, pos.y, dir.z * pos.x), Vec3(dir.x * nrm.x, nrm.y, dir.z * nrm.x));
            }
        const std::uint32_t row = segments + 1;
        for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
                // a and b lie on the lower row, d and c above them. With a profile listed from top
                // to bottom the triangles would face inwards.
                std::uint32_t a = first + r * row + s, b = a + 1, c = a + row + 1, d = a + row;
                quad(a, b, c, d);
            }
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void cap(float y, float radius, float facing) {
        std::uint32_t centre = vertex(Vec3(0, y, 0), Vec3(0, facing, 0));
        std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / segments;
            vertex(Vec3(std::sin(a) * radius, y, std::cos(a) * radius), Vec3(0, facing, 0));
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // Angles run from +Z towards +X, counter-clockwise seen from above, so a cap facing
            // down needs the reverse order.
            if (facing > 0)
                triangle(centre, first + s, first + s + 1);
            else
                triangle(centre, first + s + 1, first + s);
        }
    }
};

MeshData box() {
    Builder b;
    const std::array<Vec3, 6> normals = {Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                         Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
    // Each face has its own four vertices, 24 in all, so the normals stay flat up to the edges.
    // The Y faces take u from X, because their cross product with Y is zero and cannot be
    // normalised.
    for (Vec3 n : normals) {
        // Two axes spanning the face with u x v = n.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), n));
        Vec3 v = glm::cross(n, u);
        Vec3 c = n * 0.5f;
        std::uint32_t a = b.vertex(c - u * 0.5f - v * 0.5f, n), bb = b.vertex(c + u * 0.5f - v * 0.5f, n),
                      cc = b.vertex(c + u * 0.5f + v * 0.5f, n), d = b.vertex(c - u * 0.5f + v * 0.5f, n);
        b.quad(a, bb, cc, d);
    }
    b.mesh.boundingRadius = std::sqrt(3.0f) / 2;
    return b.mesh;
}

// A sphere of radius r whose two halves are pulled apart by `stretch` along Y: a capsule, or a
// sphere when the stretch is 0.
MeshData roundShape(float r, float stretch, Detail d) {
    const int rings = d.rings;
    std::vector<std::pair<Vec2, Vec2>> profile;
    for (int i = 0; i <= rings; ++i) {
        float phi = -kPi / 2 + kPi * static_cast<float>(i) / rings;
        Vec2 n(std::cos(phi), std::sin(phi));
        // Lower rings move down and upper ones up: with r and stretch both 0.5, the poles land at
        // y -1 and 1.
        float y = n.y * r + (i * 2 < rings ? -stretch : i * 2 > rings ? stretch : 0);
        profile.push_back({Vec2(n.x * r, y), n});
        // A capsule's equator becomes two rings of the same radius, at -stretch and +stretch; the
        // band between them is the straight wall.
        if (i * 2 == rings && stretch > 0) {
            profile.back().first.y = -stretch;
            profile.push_back({Vec2(r, stretch), n});
        }
    }
    Builder b(d);
    b.lathe(profile);
    b.mesh.boundingRadius = r + stretch;
    return b.mesh;
}

MeshData cylinder(Detail d) {
    Builder b(d);
    b.lathe({{Vec2(0.5f, -1), Vec2(1, 0)}, {Vec2(0.5f, 1), Vec2(1, 0)}});
    b.cap(1, 0.5f, 1);
    b.cap(-1, 0.5f, -1);
    b.mesh.boundingRadius = std::sqrt(1.25f);
    return b.mesh;
}

MeshData cone(Detail d) {
    Builder b(d);
    // The side normal leans up by the slope: radius 0.5 over height 1.
    Vec2 n = glm::normalize(Vec2(1, 0.5f));
    // The apex is a tiny ring of vertices, each with the side normal of its own direction; one
    // shared tip could hold only one normal.
    b.lathe({{Vec2(0.5f, -0.5f), n}, {Vec2(0.0001f, 0.5f), n}});
    b.cap(-0.5f, 0.5f, -1);
    // Distance to the rim of the base, 0.5 out and 0.5 down; the apex is only 0.5 away.
    b.mesh.boundingRadius = std::sqrt(0.5f);
    return b.mesh;
}

MeshData plane() {
    Builder b;
    const Vec3 n(0, 1, 0);
    std::uint32_t a = b.vertex(Vec3(-5, 0, -5), n), bb = b.vertex(Vec3(-5, 0, 5), n),
                  c = b.vertex(Vec3(5, 0, 5), n), d = b.vertex(Vec3(5, 0, -5), n);
    b.quad(a, bb, c, d);
    b.mesh.boundingRadius = std::sqrt(50.0f);
    return b.mesh;
}

MeshData build(PrimitiveMesh m, Detail d) {
    switch (m) {
        case PrimitiveMesh::Box:
            return box();
        case PrimitiveMesh::Sphere:
            return roundShape(0.5f, 0, d);
        case PrimitiveMesh::Capsule:
            return roundShape(0.5f, 0.5f, d);
        case PrimitiveMesh::Cylinder:
            return cylinder(d);
        case PrimitiveMesh::Plane:
            return plane();
        case PrimitiveMesh::Cone:
            return cone(d);
    }
    return box();
}

}  // namespace

const MeshData& primitiveMesh(PrimitiveMesh mesh, int detail) {
    // Stored shape by shape, four levels each: the capsule (2) at detail 1 is entry 2 * 4 + 1 = 9.
    // The static is initialised once even if several threads make the first call together.
    static const std::array<MeshData, kPrimitiveMeshCount* kMeshDetailLevels> meshes = [] {
        std::array<MeshData, kPrimitiveMeshCount * kMeshDetailLevels> all;
        for (int i = 0; i < kPrimitiveMeshCount; ++i)
            for (int d = 0; d < kMeshDetailLevels; ++d)
                all[static_cast<size_t>(i * kMeshDetailLevels + d)] =
                    build(static_cast<PrimitiveMesh>(i), kDetails[d]);
        return all;
    }();
    // Only the detail is clamped; mesh goes straight into the index, so it has to be a real
    // enumerator.
    detail = std::clamp(detail, 0, kMeshDetailLevels - 1);
    return meshes[static_cast<size_t>(static_cast<int>(mesh) * kMeshDetailLevels + detail)];
}

}  // namespace engine
