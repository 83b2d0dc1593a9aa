/*
 * Places the object behind its target each time afterFrame() runs, easing heading and height
 * separately while the horizontal distance stays fixed. Without a target the object keeps its
 * place.
 */
#include "game/world/smooth_follow_csharp.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"

namespace game {

using namespace engine;

namespace {
// Eases from `a` towards `b` the shorter way round, in degrees.
float lerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference of -340 becomes 20, so the turn runs forward through 360
    // instead of back.
    float delta = wrapDegrees(b - a);
    if (delta > 180) delta -= 360;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void SmoothFollowCSharp::afterFrame() {
    SceneObject* t = target.get();
    if (!t) return;
    const float dt = clock().frameTime();
    const Vec3 targetPos = t->transform().position();
    const float wantedHeading = t->transform().eulerAngles().y;
    const float wantedHeight = targetPos.y + height;
    const float heading = lerpAngle(transform().eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float currentHeight = transform().position().y;
    // With heightDamping 2 and a 0.1 s frame, a fifth of the gap closes; the clamp keeps a long
    // frame from overshooting.
    const float newHeight =
        currentHeight + (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    Vec3 pos = targetPos - angleAxis(heading, axis::up) * axis::forward * distance;
    pos.y = newHeight;
    transform().setPosition(pos);
    transform().lookAt(targetPos);
}

void SmoothFollowCSharp::reflect(TypeBuilder<SmoothFollowCSharp>& t) {
    t.field("target", &SmoothFollowCSharp::target)
        .field("distance", &SmoothFollowCSharp::distance)
        .field("height", &SmoothFollowCSharp::height)
        .field("heightDamping", &SmoothFollowCSharp::heightDamping)
        .field("rotationDamping", &SmoothFollowCSharp::rotationDamping);
}

}  // namespace game
