#pragma once
// Reaching with a two-bone limb (upper arm, forearm, hand): turns the two bones so that the end
// of the chain lands on a goal, or as close as the limb reaches, keeping the elbow bent the way
// it was.

#include "engine/core/math.h"

namespace engine {

class Transform;

// `lower` is below `upper` in the hierarchy and `end` below `lower`. Returns false (and moves
// nothing) when the chain has a bone of no length or the goal sits on the shoulder.
bool solveTwoBoneIK(Transform& upper, Transform& lower, const Transform& end, const Vec3& goal);

}  // namespace engine
