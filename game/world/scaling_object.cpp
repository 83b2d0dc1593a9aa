/*
 * Moves the local scale towards targetScale at a steady rate and picks a new target on arrival.
 * started() records baseScale, which every later target multiplies, so it has to run before
 * frame().
 */
#include "game/world/scaling_object.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"

namespace game {

using namespace engine;

namespace {
// Vectors closer than this count as equal, as the engine's approximate comparison does.
bool nearlyEqual(const Vec3& a, const Vec3& b) {
    // Compares squared lengths, so the limit is a distance of 1e-5.
    return glm::dot(a - b, a - b) < 1e-10f;
}
}  // namespace

void ScalingObject::started() {
    baseScale = transform().localScale();
    transform().setLocalScale(baseScale * startSize);
    currScale = startSize;
    targetScale = baseScale * startSize;
}

void ScalingObject::frame() {
    transform().setLocalScale(
        moveTowards(transform().localScale(), targetScale, speed * clock().frameTime()));
    if (nearlyEqual(transform().localScale(), targetScale)) ChangeSize(false);
    // Must come after the check above. With the defaults, at base size the first call clamps
    // currScale from 0 to 1, then this one takes it from 2 to 1.2, and growth starts.
    if (nearlyEqual(transform().localScale(), baseScale)) ChangeSize(true);
}

void ScalingObject::ChangeSize(bool bigger) {
    currScale += bigger ? 1.0f : -1.0f;
    currScale = std::clamp(currScale, minSize, maxSize);
    targetScale = baseScale * currScale;
}

void ScalingObject::reflect(TypeBuilder<ScalingObject>& t) {
    t.field("startSize", &ScalingObject::startSize)
        .field("minSize", &ScalingObject::minSize)
        .field("maxSize", &ScalingObject::maxSize)
        .field("speed", &ScalingObject::speed)
        .field("targetScale", &ScalingObject::targetScale)
        .field("baseScale", &ScalingObject::baseScale)
        .field("currScale", &ScalingObject::currScale)
        .method("ChangeSize", &ScalingObject::ChangeSize);
}

}  // namespace game
