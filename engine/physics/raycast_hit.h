#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// One collider struck by a ray or a sweep.
struct RaycastHit {
    Vec3 point{0};
    // The surface normal at `point`, facing the ray.
    Vec3 normal{0};
    // From the query's origin to `point`.
    float distance = 0;
    Collider* collider = nullptr;
    // The object of the body the collider belongs to, else the collider's own object.
    SceneObject* object = nullptr;
    RigidBody* body = nullptr;
};

}  // namespace engine
