#pragma once
// Where a thing is and how big it looks: the sphere around what is drawn of an object and all
// below it, and the whole thing a struck part belongs to (the robot a head is part of), so that
// the bullet camera can frame it.

#include "engine/core/math.h"

namespace engine {
class SceneObject;
}

namespace game {

struct BoundingSphere {
    engine::Vec3 centre{0};
    float radius = 0;
    bool empty = true;

    // The sphere around both (an empty one adds nothing).
    BoundingSphere merged(const BoundingSphere& other) const;
};

// Around every active mesh renderer of `root` and its descendants; empty when nothing is drawn.
BoundingSphere boundsOf(const engine::SceneObject& root);

// The largest object above `part` (or `part` itself) whose drawn bounds stay within `largest`
// metres of radius: a struck head gives its robot, a drum stays a drum, a level's group is never
// taken for a thing.
engine::SceneObject& thingOf(engine::SceneObject& part, float largest);

}  // namespace game
