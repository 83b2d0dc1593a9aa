/*
 * Builds the primitive collision meshes in code and hands them out by name. A MeshBuilder gathers
 * vertices and index triples, mostly by turning a profile about Y, fixes the winding and moves its
 * arrays into a CollisionMesh. The first lookup builds the whole set, which then lives in one
 * static list, so pointers from find() stay valid until the program's statics are destroyed. The
 * Bullet shape of a mesh is made later, on the first call of triangleShape().
 */
#include "engine/physics/collision_mesh.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Every ring has this many vertices, so a ring of size 1 can only be a pole; lathe() relies on
// that to tell the two apart.
constexpr int kSegments = 24;

struct MeshBuilder {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    int vertex(const Vec3& p) {
        vertices.push_back(p);
        return static_cast<int>(vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // Splits along the a-c diagonal, so the corners must be given in order around the edge; a
    // crossed order would make overlapping triangles.
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Turns a profile of (radius, height) points, top to bottom, about the Y axis. A point of
    // radius 0 is a single pole vertex.
    void lathe(const std::vector<Vec2>& profile) {
        std::vector<std::vector<int>> rings;
        for (const Vec2& p : profile) {
            std::vector<int> ring;
            if (p.x <= 0) {
                ring.push_back(vertex({0, p.y, 0}));
            } else {
                for (int s = 0; s < kSegments; ++s) {
                    float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
                    ring.push_back(vertex({p.x * std::cos(a), p.y, p.x * std::sin(a)}));
                }
            }
            rings.push_back(std::move(ring));
        }
        // Joins each ring to the one below it. Ring to ring gives 48 triangles and pole to ring
        // 24, so the sphere's 13 profile points, two of them poles, make 2 x 24 + 10 x 48 = 528.
        for (size_t k = 0; k + 1 < rings.size(); ++k) {
            const auto& a = rings[k];
            const auto& b = rings[k + 1];
            // Two poles in a row span no surface, and indexing either by segment would run past
            // its single vertex.
            if (a.size() == 1 && b.size() == 1) continue;
            for (int s = 0; s < kSegments; ++s) {
                // Wraps the last segment, 23, back to vertex 0, so the seam shares its vertices
                // and leaves no gap.
                int n = (s + 1) % kSegments;
                if (a.size() == 1)
                    triangle(a[0], b[static_cast<size_t>(n)], b[static_cast<size_t>(s)]);
                else if (b.size() == 1)
                    triangle(a[static_cast<size_t>(s)], a[static_cast<size_t>(n)], b[0]);
                else
                    quad(a[static_cast<size_t>(s)], a[static_cast<size_t>(n)], b[static_cast<size_t>(n)],
                         b[static_cast<size_t>(s)]);
            }
        }
    }

    // Every primitive but the plane is convex around the origin: each triangle is turned to face
    // away from it, whatever order the builder produced.
    void faceOutwards() {
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vec3& a = vertices[static_cast<size_t>(indices[t])];
            const Vec3& b = vertices[static_cast<size_t>(indices[t + 1])];
            const Vec3& c = vertices[static_cast<size_t>(indices[t + 2])];
            // a + b + c is three times the centroid, and only the sign counts. Box triangle 1, 3,
            // 7 has normal (1, 0, 0) and sum (1.5, 0.5, -0.5), giving 1.5, so it stays; a negative
            // result swaps two corners, which reverses the winding.
            if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(indices[t + 1], indices[t + 2]);
        }
    }

    // Moves the arrays out, so a builder serves for one mesh only.
    std::unique_ptr<CollisionMesh> finish(std::string name) {
        return std::make_unique<CollisionMesh>(std::move(name), std::move(vertices), std::move(indices));
    }
};

// Samples an arc with angles measured from +Y, both ends included, so it returns steps + 1 points;
// steps must be above 0. Angles 0 to pi give a whole sphere profile, and lift shifts the heights.
std::vector<Vec2> hemisphere(float radius, float fromAngle, float toAngle, float lift, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        float t = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        float r = radius * std::sin(t);
        // The sine of a float pi is not exactly 0; without the snap, a tiny positive radius would
        // become a ring of 24 nearly equal vertices instead of a pole.
        out.push_back({std::abs(r) < 1e-6f ? 0.0f : r, radius * std::cos(t) + lift});
    }
    return out;
}

std::vector<std::unique_ptr<CollisionMesh>> buildAll() {
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<std::unique_ptr<CollisionMesh>> all;
    {
        MeshBuilder m;
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5). The
        // quads below depend on this numbering.
        for (int i = 0; i < 8; ++i)
            m.vertex({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        m.quad(1, 3, 7, 5);  // +X
        m.quad(0, 4, 6, 2);  // -X
        m.quad(2, 6, 7, 3);  // +Y
        m.quad(0, 1, 5, 4);  // -Y
        m.quad(4, 5, 7, 6);  // +Z
        m.quad(0, 2, 3, 1);  // -Z
        m.faceOutwards();
        all.push_back(m.finish("box"));
    }
    {
        MeshBuilder m;
        m.lathe(hemisphere(0.5f, 0, pi, 0, 12));
        m.faceOutwards();
        all.push_back(m.finish("sphere"));
    }
    {
        MeshBuilder m;
        auto top = hemisphere(0.5f, 0, pi / 2, 0.5f, 6);
        auto bottom = hemisphere(0.5f, pi / 2, pi, -0.5f, 6);
        // The top half ends at radius 0.5, height 0.5 and the bottom half starts at radius 0.5,
        // height -0.5, so lathe() joins these two rings into the straight wall.
        top.insert(top.end(), bottom.begin(), bottom.end());
        m.lathe(top);
        m.faceOutwards();
        all.push_back(m.finish("capsule"));
    }
    {
        MeshBuilder m;
        m.lathe({{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}});
        m.faceOutwards();
        all.push_back(m.finish("cylinder"));
    }
    {
        // No faceOutwards() here: the plane passes through the origin, so its test would give 0
        // and decide nothing. The corner order alone sets the facing.
        MeshBuilder m;
        int a = m.vertex({-5, 0, -5}), b = m.vertex({5, 0, -5}), c = m.vertex({5, 0, 5}),
            d = m.vertex({-5, 0, 5});
        m.quad(a, d, c, b);  // counter-clockwise seen from above
        all.push_back(m.finish("plane"));
    }
    {
        MeshBuilder m;
        m.lathe({{0, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}});
        m.faceOutwards();
        all.push_back(m.finish("cone"));
    }
    return all;
}

const std::vector<std::unique_ptr<CollisionMesh>>& meshes() {
    static const std::vector<std::unique_ptr<CollisionMesh>> all = buildAll();
    return all;
}

}  // namespace

CollisionMesh::CollisionMesh(std::string name, std::vector<Vec3> vertices, std::vector<int> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {}

// Defined here, where the Bullet types are complete, because the unique_ptr members cannot delete
// types the header only declares.
CollisionMesh::~CollisionMesh() = default;

const CollisionMesh* CollisionMesh::find(std::string_view name) {
    for (const auto& m : meshes())
        if (m->name() == name) return m.get();
    return nullptr;
}

std::string CollisionMesh::namesForMessages() {
    std::string out;
    const auto& all = meshes();
    for (size_t i = 0; i < all.size(); ++i) {
        if (i > 0) out += i + 1 == all.size() ? " or " : ", ";
        out += all[i]->name();
    }
    return out;
}

// The shape points to array_, which points into packed_ and indices_ without copying them, so
// these must stay unchanged once it is built. The members' declaration order destroys the shape
// first and the data last.
btBvhTriangleMeshShape& CollisionMesh::triangleShape() const {
    if (!shape_) {
        packed_.clear();
        for (const Vec3& v : vertices_) packed_.insert(packed_.end(), {v.x, v.y, v.z});
        array_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices_.size() / 3), const_cast<int*>(indices_.data()),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(vertices_.size()), packed_.data(),
            3 * static_cast<int>(sizeof(float)));
        shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
    }
    return *shape_;
}

}  // namespace engine
