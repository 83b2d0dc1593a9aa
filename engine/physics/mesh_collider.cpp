/*
 * Turns a named primitive mesh into a Bullet shape: a convex hull for a part of a body, otherwise
 * a scaled view of the mesh's shared triangles.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/native_objects.h"

namespace engine {
namespace {
// Hulls grow by their margin; keep it small so the hull stays the mesh's size.
constexpr float kHullMargin = 0.01f;
}  // namespace

bool MeshCollider::setMesh(const std::string& name) {
    // An empty name is accepted and clears the mesh; an unknown one is refused before anything
    // changes.
    if (!name.empty() && !CollisionMesh::find(name)) return false;
    mesh_ = name;
    shapeChanged();
    return true;
}

BuiltShape MeshCollider::buildShape(const Vec3& scale, bool partOfBody) const {
    BuiltShape out;
    const CollisionMesh* mesh = CollisionMesh::find(mesh_);
    if (!mesh) return out;
    if (partOfBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update for each point, so recalcLocalAabb() must follow
        // the loop.
        for (const Vec3& v : mesh->vertices()) hull->addPoint(bt::vec(v), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kHullMargin);
        hull->setLocalScaling(bt::vec(glm::abs(scale)));
        out.shape = std::move(hull);
    } else {
        // Only the scaled wrapper belongs to this collider. The triangle shape it refers to stays
        // owned by the CollisionMesh, which outlives it in the static list, so out.data is left
        // empty. A scale of -2 counts as 2.
        out.shape =
            std::make_unique<btScaledBvhTriangleMeshShape>(&mesh->triangleShape(), bt::vec(glm::abs(scale)));
    }
    return out;
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
    t.base<Collider>();
    t.checkedProperty<std::string>(
        "mesh", [](const MeshCollider& c) { return c.mesh(); },
        [](MeshCollider& c, std::string v, std::string& error) {
            if (c.setMesh(v)) return true;
            error = "expected a primitive mesh: " + CollisionMesh::namesForMessages() + ", got \"" + v + "\"";
            return false;
        });
}

}  // namespace engine
