/*
 * Keeps a smoothed focus point and an orbit angle, and derives the camera's whole pose from them
 * in place(). afterFrame() moves the focus towards the target, then advances the angle, then
 * places the camera; with no target the focus stays put and the circling goes on. `hasFocus_`
 * separates the first target, taken at once, from later ones, which are glided to.
 */
#include "engine/kit/showcase_camera.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

void ShowcaseCamera::setTarget(SceneObject* object) {
    target = object;
    if (!hasFocus_ && object) {
        focus_ = object->transform().position();
        hasFocus_ = true;
    }
}

void ShowcaseCamera::started() {
    if (SceneObject* t = target.get()) {
        focus_ = t->transform().position();
        hasFocus_ = true;
    }
    place();
}

void ShowcaseCamera::afterFrame() {
    // Real time: the showcase turns the same in a paused or slowed game.
    const float dt = clock().unscaledFrameTime();
    if (SceneObject* t = target.get()) {
        const Vec3 goal = t->transform().position();
        if (!hasFocus_) {
            focus_ = goal;
            hasFocus_ = true;
        } else {
            // The exponential makes the glide independent of frame rate: two half steps cover the
            // same share as one full step. Sharpness 6 over 1/60 s closes about 9.5% of the gap.
            const float k = 1 - std::exp(-followSharpness * dt);
            focus_ += (goal - focus_) * k;
        }
    }
    angle = std::fmod(angle + orbitSpeed * dt, 360.0f);
    // fmod keeps the sign, so turning backwards past 0 gives, say, -5, which becomes 355.
    if (angle < 0) angle += 360;
    place();
}

void ShowcaseCamera::place() {
    const float a = glm::radians(angle);
    const Vec3 at = focus_ + Vec3(std::sin(a) * distance, height, std::cos(a) * distance);
    transform().setPosition(at);
    const Vec3 look = focus_ + Vec3(0, lookHeight, 0);
    // With the camera on the point it looks at there is no direction to face, so the rotation is
    // left alone.
    if (glm::length(look - at) > 1e-4f) transform().lookAt(look);
}

void ShowcaseCamera::reflect(TypeBuilder<ShowcaseCamera>& t) {
    t.field("target", &ShowcaseCamera::target)
        .field("distance", &ShowcaseCamera::distance)
        .field("height", &ShowcaseCamera::height)
        .field("lookHeight", &ShowcaseCamera::lookHeight)
        .field("orbitSpeed", &ShowcaseCamera::orbitSpeed)
        .field("angle", &ShowcaseCamera::angle)
        .field("followSharpness", &ShowcaseCamera::followSharpness)
        .property<Vec3>(
            "focus", [](const ShowcaseCamera& c) { return c.focus(); }, nullptr);
}

void registerShowcaseCameraTypes() {
    Registry::instance().add<ShowcaseCamera>("ShowcaseCamera");
}

}  // namespace engine
