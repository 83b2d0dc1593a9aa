/*
 * Solves the limb as a triangle: the two bone lengths and the clamped distance to the goal give
 * the elbow's place by the law of cosines. The upper bone is then turned to put the elbow there,
 * and the lower one to point the end at the goal.
 */
#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/transform.h"

namespace engine {
namespace {
constexpr float kTiny = 1e-5f;
}

bool solveTwoBoneIK(Transform& upper, Transform& lower, const Transform& end, const Vec3& goal) {
    const Vec3 a = upper.position();
    const Vec3 b = lower.position();
    const Vec3 c = end.position();
    const float upperLength = glm::length(b - a);
    const float lowerLength = glm::length(c - b);
    const Vec3 toGoal = goal - a;
    const float goalDistance = glm::length(toGoal);
    if (upperLength < kTiny || lowerLength < kTiny || goalDistance < kTiny) return false;

    // Out of reach: stretch towards it; too close: fold as far as the bones allow.
    const float reach = std::clamp(goalDistance, std::fabs(upperLength - lowerLength) + kTiny,
                                   upperLength + lowerLength - kTiny);
    const Vec3 u = toGoal / goalDistance;
    // The elbow stays on the side it was bent towards.
    Vec3 bend = (b - a) - glm::dot(b - a, u) * u;
    // A bone already pointing at the goal shows no side, so the end's offset decides, and failing
    // that a perpendicular to u.
    if (glm::length(bend) < kTiny) bend = (c - a) - glm::dot(c - a, u) * u;
    if (glm::length(bend) < kTiny) bend = glm::cross(u, std::fabs(u.y) < 0.9f ? axis::up : axis::right);
    const Vec3 v = glm::normalize(bend);

    const float cosShoulder = std::clamp(
        (upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2 * upperLength * reach),
        -1.0f, 1.0f);
    const float sinShoulder = std::sqrt(1 - cosShoulder * cosShoulder);
    // Bones of 3 and 4 with reach 5 give cosine 0.6 and sine 0.8: the elbow lies 1.8 along u and
    // 2.4 along v.
    const Vec3 elbow = a + upperLength * (cosShoulder * u + sinShoulder * v);

    upper.setRotation(glm::rotation(glm::normalize(b - a), glm::normalize(elbow - a)) * upper.rotation());
    // Read again because turning the upper bone moved everything below it.
    const Vec3 newElbow = lower.position();
    const Vec3 hand = end.position();
    const Vec3 target = a + u * reach;
    if (glm::length(hand - newElbow) < kTiny || glm::length(target - newElbow) < kTiny) return true;
    lower.setRotation(glm::rotation(glm::normalize(hand - newElbow), glm::normalize(target - newElbow)) *
                      lower.rotation());
    return true;
}

}  // namespace engine
