#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;

// Two colliders that began touching, as seen from one of them.
struct Contact {
    // The collider of the object receiving the event.
    Collider* collider = nullptr;
    Collider* other = nullptr;
    Vec3 point{0};
    // Points from `other` towards `collider`: the way `collider` is pushed.
    Vec3 normal{0};
    // Speed of the two against each other just before they met.
    float relativeSpeed = 0;
};

}  // namespace engine
