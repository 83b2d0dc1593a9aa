/*
 * Folds the world-space spheres of the enabled meshes into one, and climbs from a part through its
 * parents while that sphere stays small enough.
 */
#include "game/ballistics/bounding_sphere.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

using namespace engine;

BoundingSphere BoundingSphere::merged(const BoundingSphere& other) const {
    if (other.empty) return *this;
    if (empty) return other;
    const Vec3 d = other.centre - centre;
    const float between = glm::length(d);
    // These two checks also catch coinciding centres, so the division by `between` below never
    // sees zero.
    if (between + other.radius <= radius) return *this;
    if (between + radius <= other.radius) return other;
    BoundingSphere out;
    out.empty = false;
    // Radii 1 and 2 with centres 5 apart give radius 4, its centre 3 along the way from this one.
    out.radius = (between + radius + other.radius) / 2;
    out.centre = centre + d * ((out.radius - radius) / between);
    return out;
}

BoundingSphere boundsOf(const SceneObject& root) {
    BoundingSphere out;
    for (const MeshRenderer* mr : root.getComponentsInChildren<MeshRenderer>()) {
        if (!mr->isActiveAndEnabled()) continue;
        const MeshData& data = mr->meshData();
        const Mat4 model = mr->transform().localToWorld();
        // The longest axis sets the scale: (1, 3, 2) triples the radius.
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        BoundingSphere s;
        s.empty = false;
        s.centre = Vec3(model * glm::vec4(data.boundingCentre, 1));
        s.radius = data.boundingRadius * scale;
        out = out.merged(s);
    }
    return out;
}

SceneObject& thingOf(SceneObject& part, float largest) {
    SceneObject* thing = &part;
    for (const Transform* up = part.transform().parent(); up; up = up->parent()) {
        const BoundingSphere b = boundsOf(up->object());
        // The climb ends at the first parent that fails; `part` itself is never measured.
        if (b.empty || b.radius > largest) break;
        thing = &up->object();
    }
    return *thing;
}

}  // namespace game
